#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What a character says in its balloon: four lists of texts from the character's speech file.
//   list 0  the idle chatter, one text per balloon, in turn, starting again after the last
//   list 1  the self-introduction, text after text
//   list 2  the question to a beginner: switch to the expert level?
//   list 3  the question to an expert: switch to the beginner level?
//
// The speech file (turned back from its inverted bytes) is Shift_JIS with CR LF line ends: a
// sequence of entries, each one or more lines of text followed by a line that starts with a
// separator. ',' ends an entry of the same list; '#' ends the entry and the list, so the next
// entry goes to the next list (3 wraps to 0). A half-width ',' or '#' inside a line ends the
// entry there. A line starting with "//" between entries is a comment. In lists 2 and 3 only
// the entry that '#' ends is kept, so each question is one text.
//
// Like the animation, a character change loads the new lists into a staged set first.
class Tobrin_List {
public:
    enum { kLive = 0, kStaged = 1 };
    static const int kListCount = 4;
    // GetText's status.
    enum { kMore = 0, kLast = 1, kPastEnd = 2 };

    Tobrin_List() = default;

    // Reads the speech file of character 0 to 2 into the set; 1, or 0 (logged). The chatter
    // position starts again at 0.
    int Load(int character, int set);
    // The same from a text.
    int LoadText(const char* text, size_t length, int set);
    void CommitStaged();

    // 1, or 0 for a list other than 0 to 3; lists 1 to 3 start at their first text.
    int SelectList(int list);
    int GetSelected() const { return selected_; }
    // The text at the selected list's position, or null (status kPastEnd) for a position
    // outside the list; null status pointer: null.
    const char* GetText(int* status) const;
    // 0: the chatter position moves on, back to 0 after the last text; 1: the talk position
    // moves on, not past the end.
    void Advance(int which);

    int GetCount(int list, int set) const;
    const std::string& GetEntry(int list, int position, int set) const;
    size_t GetHeldBytes(int set) const;

    // The speech file of a character, relative to the current folder; null outside 0 to 2.
    static const char* SpeechPath(int character);

private:
    std::vector<std::string> lists_[2][kListCount];
    int chatter_ = -1;
    int talk_ = 0;
    int selected_ = 0;
};
