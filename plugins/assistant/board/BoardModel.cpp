/*
 * Drives three dependent lists from one parsed board file: the topic decides the subjects, topic
 * and subject decide the questions, and all three codes together form the key number that finds a
 * page. Item data holds a code minus 1, so reading a selection adds 1 and 0 means nothing is
 * selected. Lists are filled from the topic down, because each fill depends on the selection above
 * it. LoadLevel and SetTopic leave the lists as they are until Refill runs.
 */
#include "plugins/assistant/board/BoardModel.h"

#include <cstring>
#include <string>

#include "foundation/ShiftJisCut.h"

namespace {

// The plug-ins whose topics the board knows, topic 1 first.
const char* const kTopicPlugins[] = {"Dravik", "Quelm", "Mirrel"};

// These limits match the two and three digits a key has for each code. A larger code would spill
// into its neighbour: topic 1, subject 2, question 1015 would add up to 103015, the key of subject
// 3, question 15.
const int kLargestSubject = 99;
const int kLargestQuestion = 999;

unsigned char FoldCase(unsigned char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

// Whether text begins with prefix, ASCII letters compared without case. The second byte of a
// double-byte character can look like a letter, so whole characters are stepped over.
bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size()) return false;
    size_t i = 0;
    while (i < prefix.size()) {
        const unsigned char a = static_cast<unsigned char>(text[i]);
        const unsigned char b = static_cast<unsigned char>(prefix[i]);
        if (!ShiftJisCut::IsLeadByte(b)) {
            if (FoldCase(a) != FoldCase(b)) return false;
            ++i;
            continue;
        }
        // A double-byte character must match exactly: 0x83 0x41 and 0x83 0x61 are different
        // characters although 0x41 and 0x61 are 'A' and 'a'. A lead byte that ends the prefix is
        // compared alone, and the step of 2 then ends the loop.
        if (a != b || (i + 1 < prefix.size() && text[i + 1] != prefix[i + 1])) return false;
        i += 2;
    }
    return true;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

// Adds the text of code to the list, with the code minus 1 as item data, unless the text of an
// item listed already matches it. An item that cannot be added is left out; the others keep
// their codes.
void AddUnlisted(BoardList& list, int code, int codeCount,
                 const std::function<const std::string&(int)>& textOf,
                 bool (*matches)(const std::string& listed, const std::string& text))
{
    // This reference is used throughout the loop, so textOf has to return the file's own string.
    // The lambdas passed in spell out their reference return type for that; a deduced one would
    // return a temporary copy.
    const std::string& text = textOf(code);
    for (int i = 0; i < list.GetCount(); ++i) {
        const int other = list.GetItemData(i) + 1;
        // The order of the arguments matters for a prefix match: a listed "Abc" keeps out a later
        // "ab", but a listed "ab" does not keep out a later "Abc".
        if (other >= 1 && other <= codeCount && matches(textOf(other), text)) return;
    }
    list.Add(text.c_str(), code - 1);
}

void SelectLastWhenNone(BoardList& list)
{
    // On an empty list this passes -1, which selects none.
    if (list.GetSelection() < 0) list.Select(list.GetCount() - 1);
}

void SelectFirst(BoardList& list)
{
    if (list.GetCount() > 0) list.Select(0);
}

}  // namespace

BoardModel::BoardModel(BoardList& topics, BoardList& subjects, BoardList& questions)
    : topics_(topics), subjects_(subjects), questions_(questions)
{
}

const char* BoardModel::GetLevelPath(int level)
{
    switch (level) {
    case 1: return "help\\beginner\\beginner.dat";
    case 2: return "help\\expert\\expert.dat";
    default: return nullptr;
    }
}

int BoardModel::LoadLevel(int level, BoardFileSource& source)
{
    const int requested = level == 2 ? 2 : 1;
    // Level 2 gives the order 2, 1; any other level counts as 1 and gives 1, 2.
    const int attempts[2] = {requested, 3 - requested};
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int tried = attempts[attempt];
        const char* text = nullptr;
        size_t length = 0;
        if (source.Read(tried, &text, &length)) {
            if (file_.Parse(text, length)) {
                loadedLevel_ = tried;
                return attempt == 0 ? kRequestedLevel : kOtherLevel;
            }
            source.Refused(tried, file_.GetFailure(), file_.GetFailureLine());
        }
        // Needed when the source could not be read: Parse has not run then, and the file would
        // still hold the previous level.
        file_.Clear();
    }
    loadedLevel_ = requested;
    return kNoLevel;
}

int BoardModel::SwitchLevel(int level, BoardFileSource& source)
{
    const int result = LoadLevel(level, source);
    // Runs after a failed load too, so that the lists become empty along with the file.
    Refill();
    return result;
}

int BoardModel::SetTopic(const char* name)
{
    if (name == nullptr) return 0;
    for (int i = 0; i < static_cast<int>(sizeof kTopicPlugins / sizeof kTopicPlugins[0]); ++i) {
        if (strcmp(name, kTopicPlugins[i]) != 0) continue;
        // Compares with the loaded file, so a file has to be loaded first; a refused name leaves
        // the earlier topic in place.
        if (i + 1 > file_.GetTopicCount()) return 0;
        topic_ = i + 1;
        return 1;
    }
    return 0;
}

void BoardModel::Refill()
{
    topics_.Clear();
    subjects_.Clear();
    questions_.Clear();
    const int count = file_.GetTopicCount();
    for (int topic = 1; topic <= count; ++topic) {
        topics_.Add(file_.GetTopic(topic).c_str(), topic - 1);
    }
    // Falls back to topic 1 without changing topic_, so a later file with enough topics shows the
    // chosen one again.
    const int shown = topic_ <= count ? topic_ : 1;
    for (int i = 0; i < topics_.GetCount(); ++i) {
        if (topics_.GetItemData(i) == shown - 1) topics_.Select(i);
    }
    FillSubjects(SelectedTopic());
    FillQuestions(SelectedCode(subjects_));
}

void BoardModel::SelectionChanged(int list)
{
    switch (list) {
    case kTopicList:
        SelectLastWhenNone(topics_);
        FillSubjects(SelectedTopic());
        FillQuestions(SelectedCode(subjects_));
        break;
    case kSubjectList:
        SelectLastWhenNone(subjects_);
        FillQuestions(SelectedCode(subjects_));
        break;
    case kQuestionList: SelectLastWhenNone(questions_); break;
    default: break;
    }
}

const char* BoardModel::FindPage() const
{
    const int topic = SelectedTopic();
    const int subject = SelectedCode(subjects_);
    const int question = SelectedCode(questions_);
    if (topic < 1 || topic > BoardFile::kMaxTopics || subject < 1 || subject > kLargestSubject ||
        question < 1 || question > kLargestQuestion) {
        return nullptr;
    }
    // Topic 2, subject 3 and question 17 give 203017. The returned pointer leads into the file's
    // own text and is good only until the next load.
    const int index = file_.FindKey(topic * 100000 + subject * 1000 + question);
    return index >= 0 ? file_.GetPage(index).c_str() : nullptr;
}

int BoardModel::VisitQuestions(
    const std::function<void(int topic, int subject, int question, const char* page)>& visit)
{
    int visited = 0;
    for (int t = 0; t < topics_.GetCount(); ++t) {
        topics_.Select(t);
        // Selecting in code does not rebuild the lists below, so each step calls SelectionChanged
        // itself. The walk moves the real selections and leaves them where it ended; entries that
        // AddUnlisted left out are not visited.
        SelectionChanged(kTopicList);
        for (int s = 0; s < subjects_.GetCount(); ++s) {
            subjects_.Select(s);
            SelectionChanged(kSubjectList);
            for (int q = 0; q < questions_.GetCount(); ++q) {
                questions_.Select(q);
                visit(SelectedTopic(), SelectedCode(subjects_), SelectedCode(questions_),
                      FindPage());
                ++visited;
            }
        }
    }
    return visited;
}

void BoardModel::FillSubjects(int topic)
{
    subjects_.Clear();
    int first = 0;
    int last = -1;
    // GetRange leaves first and last untouched when the topic has no keys, so the preset 0 and -1
    // make the loop run zero times.
    file_.GetRange(topic, &first, &last);
    for (int k = first; k <= last; ++k) {
        AddUnlisted(
            subjects_, file_.GetKey(k).subject, file_.GetSubjectCount(),
            [this](int code) -> const std::string& { return file_.GetSubject(code); },
            SameIgnoringCase);
    }
    SelectFirst(subjects_);
}

void BoardModel::FillQuestions(int subject)
{
    questions_.Clear();
    int first = 0;
    int last = -1;
    file_.GetRange(SelectedTopic(), &first, &last);
    // The range's subject codes ascend: the first key with the subject, then those after it.
    int low = first;
    // The search covers low up to but not including high. With subjects 1, 1, 2, 2, 5 at keys 0 to
    // 4 and subject 2 wanted, high drops to 2, low rises to 2, and the loop below takes keys 2 and
    // 3. Without a range both start at 0 and nothing is listed.
    int high = last + 1;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (file_.GetKey(middle).subject < subject) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    for (int k = low; k <= last && file_.GetKey(k).subject == subject; ++k) {
        AddUnlisted(
            questions_, file_.GetKey(k).question, file_.GetQuestionCount(),
            [this](int code) -> const std::string& { return file_.GetQuestion(code); },
            StartsWithIgnoringCase);
    }
    SelectFirst(questions_);
}

int BoardModel::SelectedTopic() const
{
    const int selection = topics_.GetSelection();
    return selection >= 0 ? topics_.GetItemData(selection) + 1 : 0;
}

int BoardModel::SelectedCode(const BoardList& list) const
{
    const int selection = list.GetSelection();
    // Goes by item data, not by position, since left-out entries make the two differ.
    return selection >= 0 ? list.GetItemData(selection) + 1 : 0;
}
