/*
 * Cuts a character's speech text into four lists and hands the texts out one at a time. Load reads
 * the file and passes its bytes to LoadText, which fills either the live or the staged set, and
 * CommitStaged moves the staged lists over the live ones. SelectList picks the list that GetText
 * reads, and Advance moves one of two positions: one for the chatter of list 0, one shared by
 * lists 1 to 3. GetText reads the live set and moves nothing, so a caller alternates it with
 * Advance.
 */
#include "plugins/assistant/model/Tobrin_List.h"

#include "plugins/assistant/model/AssistantLog.h"
#include "plugins/assistant/model/HelpTextFile.h"

namespace {

const char kModule[] = "Tobrin_List";

// Length of the text from start to a separator at end, without the CR LF in front of it.
size_t EntryLength(const char* text, size_t start, size_t end)
{
    // Only the last line end goes; those between the lines of an entry stay in its text. For "A",
    // CR, LF, "," the separator is at 3, so the length drops from 3 to 1.
    size_t length = end - start;
    if (length >= 2 && text[end - 2] == '\r' && text[end - 1] == '\n') {
        length -= 2;
    }
    return length;
}

// Past the line end at position, when there is one.
size_t SkipLineEnd(const char* text, size_t length, size_t position)
{
    if (position < length && text[position] == '\r') {
        ++position;
    }
    if (position < length && text[position] == '\n') {
        ++position;
    }
    return position;
}

}  // namespace

const char* Tobrin_List::SpeechPath(int character)
{
    static const char* const kPaths[3] = {
        "help\\text\\Nokrispeech.dat",
        "help\\text\\manspeech.dat",
        "help\\text\\womanspeech.dat",
    };
    return character >= 0 && character <= 2 ? kPaths[character] : nullptr;
}

int Tobrin_List::Load(int character, int set)
{
    const char* path = SpeechPath(character);
    if (path == nullptr || (set != kLive && set != kStaged)) {
        LogTobrin(kModule, 1);
        return 0;
    }
    chatter_ = 0;
    HelpTextFile file;
    if (!file.Read(path, kModule)) {
        return 0;
    }
    return LoadText(file.Text(), file.Length(), set);
}

int Tobrin_List::LoadText(const char* text, size_t length, int set)
{
    if (set != kLive && set != kStaged) {
        LogTobrin(kModule, 1);
        return 0;
    }
    chatter_ = 0;
    std::vector<std::string>* lists = lists_[set];
    for (int list = 0; list < kListCount; ++list) {
        lists[list].clear();
    }
    // start marks where the current entry begins and position scans ahead of it. An entry is
    // stored when its separator is met, so text after the last separator is dropped. The byte-wise
    // scan cannot split a double-byte character, since ',', '#' and '/' are not Shift_JIS trail
    // bytes.
    int list = 0;
    size_t start = 0;
    size_t position = 0;
    while (position < length) {
        const char c = text[position];
        // Both tests are needed: position == start rules out "//" on a later line of an entry, and
        // lineStart rules out "//" that follows a separator on the same line.
        const bool lineStart = position == 0 || text[position - 1] == '\n';
        if (c == '/' && position == start && lineStart && position + 1 < length &&
            text[position + 1] == '/') {
            while (position < length && text[position] != '\r') {
                ++position;
            }
            start = position = SkipLineEnd(text, length, position);
            continue;
        }
        if (c != ',' && c != '#') {
            ++position;
            continue;
        }
        // Adjacent separators, or one at the very start, give an empty text.
        std::string entry(text + start, EntryLength(text, start, position));
        if (c == '#' || list <= 1) {
            lists[list].push_back(std::move(entry));
        }
        if (c == '#') {
            list = (list + 1) % kListCount;
        }
        start = position = SkipLineEnd(text, length, position + 1);
    }
    return 1;
}

void Tobrin_List::CommitStaged()
{
    for (int list = 0; list < kListCount; ++list) {
        lists_[kLive][list] = std::move(lists_[kStaged][list]);
        // A moved-from vector has an unspecified content, so the staged list is emptied
        // explicitly.
        lists_[kStaged][list].clear();
    }
}

int Tobrin_List::SelectList(int list)
{
    if (list < 0 || list >= kListCount) {
        return 0;
    }
    selected_ = list;
    // The chatter position is left alone, so the idle chatter goes on where it stopped after a
    // talk.
    if (list != 0) {
        talk_ = 0;
    }
    return 1;
}

const char* Tobrin_List::GetText(int* status) const
{
    if (status == nullptr) {
        return nullptr;
    }
    const std::vector<std::string>& list = lists_[kLive][selected_];
    // With three texts, positions 0 and 1 give kMore, 2 gives kLast and 3 gives kPastEnd. The
    // chatter position is -1 until a load, which also counts as past the end.
    const int position = selected_ == 0 ? chatter_ : talk_;
    if (position < 0 || position >= static_cast<int>(list.size())) {
        *status = kPastEnd;
        return nullptr;
    }
    *status = position == static_cast<int>(list.size()) - 1 ? kLast : kMore;
    return list[position].c_str();
}

void Tobrin_List::Advance(int which)
{
    if (which == 0) {
        const int count = static_cast<int>(lists_[kLive][0].size());
        chatter_ = chatter_ + 1 < count ? chatter_ + 1 : 0;
        return;
    }
    // The position may reach the size itself, one past the last text; that is how GetText comes to
    // report kPastEnd.
    if (talk_ < static_cast<int>(lists_[kLive][selected_].size())) {
        ++talk_;
    }
}

int Tobrin_List::GetCount(int list, int set) const
{
    if (list < 0 || list >= kListCount || (set != kLive && set != kStaged)) {
        return 0;
    }
    return static_cast<int>(lists_[set][list].size());
}

const std::string& Tobrin_List::GetEntry(int list, int position, int set) const
{
    // Static, because the caller gets a reference that must outlive this call. GetCount is 0 for a
    // bad list or set, so the one range test covers all three arguments.
    static const std::string kNone;
    if (position < 0 || position >= GetCount(list, set)) {
        return kNone;
    }
    return lists_[set][list][position];
}

size_t Tobrin_List::GetHeldBytes(int set) const
{
    size_t bytes = 0;
    if (set != kLive && set != kStaged) {
        return 0;
    }
    for (const auto& list : lists_[set]) {
        for (const std::string& entry : list) {
            // Counts the capacity, not the length, of each string; spare slots of the vectors are
            // left out.
            bytes += sizeof(std::string) + entry.capacity();
        }
    }
    return bytes;
}
