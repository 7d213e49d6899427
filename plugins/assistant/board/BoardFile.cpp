/*
 * Turns board text into checked tables and looks keys up in them. Parse first splits the lines
 * into sections, then checks topic counts, keys and ranges in that order, since the later steps
 * rely on counts and bounds the earlier ones have proved. The first broken rule goes through
 * Refuse, whose 0 ends the chain, and Parse then empties the tables. FindKey depends on the
 * ascending order that ReadKeys enforces.
 */
#include "plugins/assistant/board/BoardFile.h"

#include <algorithm>
#include <new>

#include "plugins/assistant/textlines/TextLines.h"

namespace {

const size_t kKeyDigits = 6;

// Checks nothing itself: ReadKeys has already made sure of six digits, so the value stays at or
// below 999999.
int DigitsValue(const std::string& text, size_t first, size_t count)
{
    int value = 0;
    for (size_t i = first; i < first + count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

int BoardFile::Parse(const char* text, size_t length)
{
    Clear();
    failure_ = kNone;
    failureLine_ = 0;
    try {
        if (Read(text, length) && CheckTopics() && ReadKeys() && ReadRanges()) return 1;
    } catch (const std::bad_alloc&) {
        Refuse(kNoMemory, 0);
    }
    // Drops whatever the failed step had stored; Clear leaves the failure and its line alone, so
    // they can still be read.
    Clear();
    return 0;
}

void BoardFile::Clear()
{
    for (int section = 0; section < kSectionCount; ++section) {
        sections_[section].clear();
        lineNumbers_[section].clear();
    }
    keys_.clear();
    ranges_.clear();
}

int BoardFile::Read(const char* text, size_t length)
{
    TextLines lines(text, length);
    const char* line = nullptr;
    size_t lineLength = 0;
    int section = 0;
    while (lines.Next(&line, &lineLength)) {
        // The first byte is enough to go by: in Shift_JIS a '\' byte can be the second half of a
        // character but cannot start one. An empty line passes both tests and is stored as an
        // entry, so it counts in the section's numbering.
        if (lineLength > 0 && line[0] == '/') {
            if (lineLength > 1 && line[1] == '/') continue;
            return Refuse(kBadSlashLine, lines.GetLineNumber());
        }
        if (lineLength > 0 && line[0] == '\\') {
            ++section;
            continue;
        }
        if (section < kSectionCount) {
            sections_[section].emplace_back(line, lineLength);
            lineNumbers_[section].push_back(lines.GetLineNumber());
        }
    }
    return 1;
}

int BoardFile::CheckTopics()
{
    const size_t topics = sections_[0].size();
    if (topics == 0) return Refuse(kNoTopics, 0);
    if (topics > static_cast<size_t>(kMaxTopics)) {
        return Refuse(kTooManyTopics, lineNumbers_[0][kMaxTopics]);
    }
    if (sections_[3].size() != 2 * topics) return Refuse(kRangeCount, 0);
    return 1;
}

int BoardFile::ReadKeys()
{
    const std::vector<std::string>& lines = sections_[4];
    keys_.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i];
        const int line = lineNumbers_[4][i];
        if (text.size() < kKeyDigits) return Refuse(kBadKey, line);
        for (size_t d = 0; d < kKeyDigits; ++d) {
            if (text[d] < '0' || text[d] > '9') return Refuse(kBadKey, line);
        }
        // For example, "203017" gives number 203017, subject 3 from "03" and question 17 from
        // "017".
        const Key key = {DigitsValue(text, 0, 6), DigitsValue(text, 1, 2), DigitsValue(text, 3, 3)};
        if (!keys_.empty() && key.number <= keys_.back().number) return Refuse(kKeyOrder, line);
        if (key.subject < 1 || key.subject > GetSubjectCount()) {
            return Refuse(kSubjectCode, line);
        }
        if (key.question < 1 || key.question > GetQuestionCount()) {
            return Refuse(kQuestionCode, line);
        }
        keys_.push_back(key);
    }
    if (sections_[5].size() != keys_.size()) return Refuse(kPageCount, 0);
    return 1;
}

int BoardFile::ReadRanges()
{
    const std::vector<std::string>& lines = sections_[3];
    for (int topic = 1; topic <= GetTopicCount(); ++topic) {
        const size_t at = 2 * static_cast<size_t>(topic - 1);
        Range range = {0, -1};
        if (!ReadDecimal(lines[at].data(), lines[at].size(), &range.first)) {
            return Refuse(kBadRange, lineNumbers_[3][at]);
        }
        if (!ReadDecimal(lines[at + 1].data(), lines[at + 1].size(), &range.last)) {
            return Refuse(kBadRange, lineNumbers_[3][at + 1]);
        }
        // Tested before the upper bound, so a range of 5 to 4 is empty even in a file without
        // keys. The placeholder keeps ranges_[topic - 1] in step with its topic.
        if (range.first < 0 || range.first > range.last) {
            ranges_.push_back({0, -1});
            continue;
        }
        if (range.last >= GetKeyCount()) return Refuse(kBadRange, lineNumbers_[3][at + 1]);
        // The digit keeps each range's subject codes ascending, which the lists' search needs.
        for (int k = range.first; k <= range.last; ++k) {
            if (keys_[k].number / 100000 != topic) return Refuse(kKeyTopic, lineNumbers_[4][k]);
        }
        ranges_.push_back(range);
    }
    return 1;
}

int BoardFile::Refuse(Failure failure, int line)
{
    failure_ = failure;
    failureLine_ = line;
    return 0;
}

int BoardFile::GetRange(int topic, int* first, int* last) const
{
    if (topic < 1 || topic > static_cast<int>(ranges_.size())) return 0;
    const Range& range = ranges_[topic - 1];
    if (range.first > range.last) return 0;
    *first = range.first;
    *last = range.last;
    return 1;
}

int BoardFile::FindKey(int number) const
{
    const auto found =
        std::lower_bound(keys_.begin(), keys_.end(), number,
                         [](const Key& key, int value) { return key.number < value; });
    // lower_bound stops at the first key not below the number, which may be a larger one: with
    // keys 101001 and 101005, a search for 101003 lands on 101005 and gives -1.
    if (found == keys_.end() || found->number != number) return -1;
    return static_cast<int>(found - keys_.begin());
}
