#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A board file of the consultation board, read from its text once its bytes are turned back
// (Shift_JIS, CR LF lines). By a line's first character: "//" a comment, any other '/' makes
// the file bad, '\' starts the next section (the file starts in section 0), anything else is an
// entry of the current section; sections after 5 are ignored.
//   0  topic texts, topic 1 first (1 schedule, 2 messages, 3 activity), 1 to 8 of them
//   1  subject texts: entry n (from 1) is subject code n
//   2  question texts: entry n (from 1) is question code n
//   3  two entries per topic, in topic order: the first and last index (from 0, both included)
//      of the topic's keys in section 4, decimal; a first index below 0 or past the last
//      gives the topic no keys
//   4  keys, strictly ascending: six digits T SS QQQ (topic, subject code, question code)
//      and anything after them; the keys of a topic's range all carry that topic's digit
//   5  page names, one per key: entry k belongs to key k
// A file that breaks any of these rules is refused whole, so nothing indexes past a section.
class BoardFile {
public:
    static const int kMaxTopics = 8;
    static const int kSectionCount = 6;

    // Why a file was refused: the step of its log line.
    enum Failure {
        kNone = 0,
        kBadSlashLine = 1,   // a '/' line that is no "//" comment
        kNoTopics = 2,       // section 0 empty
        kTooManyTopics = 3,  // more than kMaxTopics topics
        kRangeCount = 4,     // section 3 not two entries per topic
        kBadRange = 5,       // a range entry no decimal number, or a last index past section 4
        kBadKey = 6,         // a key line shorter than six characters or not six digits
        kKeyOrder = 7,       // a key not above the one before it
        kSubjectCode = 8,    // a subject code outside section 1 (00 included)
        kQuestionCode = 9,   // a question code outside section 2 (000 included)
        kKeyTopic = 10,      // a key in a topic's range with another topic's digit
        kPageCount = 11,     // section 5 not one page name per key
        kNoMemory = 12,
    };

    // One line of section 4.
    struct Key {
        int number;    // the six digits as a number
        int subject;   // SS, from 1
        int question;  // QQQ, from 1
    };

    // Reads the text; 1, or 0 with the failure and its line, the file then empty.
    int Parse(const char* text, size_t length);
    // Empties the file; the failure of the last Parse stays.
    void Clear();

    int GetFailure() const { return failure_; }
    // The number (from 1) of the line that broke the rule, or 0 for a rule of the whole file.
    int GetFailureLine() const { return failureLine_; }

    int GetTopicCount() const { return static_cast<int>(sections_[0].size()); }
    // Texts by their number from 1; the caller keeps within the counts.
    const std::string& GetTopic(int topic) const { return sections_[0][topic - 1]; }
    int GetSubjectCount() const { return static_cast<int>(sections_[1].size()); }
    const std::string& GetSubject(int code) const { return sections_[1][code - 1]; }
    int GetQuestionCount() const { return static_cast<int>(sections_[2].size()); }
    const std::string& GetQuestion(int code) const { return sections_[2][code - 1]; }

    // The key indices of a topic (from 1), first and last included: 1, or 0 for a topic without
    // keys or outside the file (first and last then untouched).
    int GetRange(int topic, int* first, int* last) const;

    int GetKeyCount() const { return static_cast<int>(keys_.size()); }
    const Key& GetKey(int index) const { return keys_[index]; }
    const std::string& GetPage(int index) const { return sections_[5][index]; }
    // The index of the key with that number, or -1.
    int FindKey(int number) const;

private:
    struct Range {
        int first;
        int last;
    };

    int Read(const char* text, size_t length);
    int CheckTopics();
    int ReadKeys();
    int ReadRanges();
    int Refuse(Failure failure, int line);

    std::vector<std::string> sections_[kSectionCount];
    std::vector<int> lineNumbers_[kSectionCount];  // each entry's line in the file
    std::vector<Key> keys_;
    std::vector<Range> ranges_;  // per topic; first > last for a topic without keys
    int failure_ = kNone;
    int failureLine_ = 0;
};
