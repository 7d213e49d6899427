#pragma once

#include <cstddef>
#include <functional>

#include "plugins/assistant/board/BoardFile.h"
#include "plugins/assistant/board/BoardList.h"

// Where the board model gets its files: the board window reads them through the assistant's
// reader of inverted text files and logs a refusal; tests and the content tool give texts of
// their own.
class BoardFileSource {
public:
    virtual ~BoardFileSource() = default;

    // Reads the board file of level 1 or 2 (BoardModel::GetLevelPath); 1 with its text after
    // the bytes are turned back, valid until the next Read, or 0 when it cannot be read.
    virtual int Read(int level, const char** text, size_t* length) = 0;
    // The file of a level was read but refused for failure (BoardFile::Failure) at line.
    virtual void Refused(int level, int failure, int line) = 0;
};

// The consultation board without its window: the board file of the current help level and the
// three cascading lists (topic, subject, question) that narrow a question to its key and page.
// Every item of the subject and question lists carries its code minus 1 as item data.
class BoardModel {
public:
    enum { kTopicList = 0, kSubjectList = 1, kQuestionList = 2 };
    // SwitchLevel's and LoadLevel's results.
    enum { kRequestedLevel = 1, kOtherLevel = 2, kNoLevel = 3 };

    BoardModel(BoardList& topics, BoardList& subjects, BoardList& questions);

    BoardModel(const BoardModel&) = delete;
    BoardModel& operator=(const BoardModel&) = delete;

    // "help\beginner\beginner.dat" for level 1, "help\expert\expert.dat" for level 2, relative
    // to the current folder; null for any other level.
    static const char* GetLevelPath(int level);

    // Reads the level's file (0 or any level but 2 means 1), and when that fails or is refused
    // the other level's: kRequestedLevel, kOtherLevel, or kNoLevel with the file empty. The
    // loaded level becomes the one read, or after two failures the requested one.
    int LoadLevel(int level, BoardFileSource& source);
    // LoadLevel, then the three lists emptied and filled again (empty without a file).
    int SwitchLevel(int level, BoardFileSource& source);

    // "Dravik" topic 1, "Quelm" 2, "Mirrel" 3, compared exactly: 1 with the topic taken. Any
    // other name, null, or a topic the file does not hold: 0 and the topic stays.
    int SetTopic(const char* name);
    int GetTopic() const { return topic_; }
    int GetLoadedLevel() const { return loadedLevel_; }
    const BoardFile& GetFile() const { return file_; }

    // Empties the three lists and fills them: every topic, the current topic selected (the first
    // when the file holds fewer), then its subjects with the first selected, then that
    // subject's questions with the first selected.
    void Refill();
    // The user picked an item of a list (kTopicList ...): a list without a selection selects
    // its last item; a topic refills the subjects and questions, a subject the questions.
    void SelectionChanged(int list);
    // The page of the three selections' key, or null when a list has no selection or the file
    // has no such key.
    const char* FindPage() const;

    // Picks every question of the board as a user can (each topic, each of its subjects, each
    // of their questions, in list order) and gives visit the three selections and the page
    // FindPage finds; returns how many questions it picked. The lists end at the last one.
    int VisitQuestions(
        const std::function<void(int topic, int subject, int question, const char* page)>& visit);

private:
    void FillSubjects(int topic);
    void FillQuestions(int subject);
    int SelectedTopic() const;
    int SelectedCode(const BoardList& list) const;

    BoardList& topics_;
    BoardList& subjects_;
    BoardList& questions_;
    BoardFile file_;
    int topic_ = 1;
    int loadedLevel_ = 1;
};
