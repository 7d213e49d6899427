#include "plugins/assistant/board/BoardModel.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The input as the beginner's board file; the expert's cannot be read.
class InputSource : public BoardFileSource {
public:
    InputSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    int Read(int level, const char** text, size_t* length) override
    {
        if (level != 1) return 0;
        *text = reinterpret_cast<const char*>(data_);
        *length = size_;
        return 1;
    }
    void Refused(int, int, int) override {}

private:
    const uint8_t* data_;
    size_t size_;
};

}  // namespace

// Any text as a board: read, filled, every question picked and its page found, then every list
// picked without a selection; nothing may read outside the file or the lists.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryBoardList topics;
    MemoryBoardList subjects;
    MemoryBoardList questions;
    BoardModel model(topics, subjects, questions);
    InputSource source(data, size);
    model.SwitchLevel(1, source);
    for (const char* name : {"Dravik", "Quelm", "Mirrel"}) {
        if (model.SetTopic(name)) model.Refill();
    }
    size_t pageBytes = 0;
    model.VisitQuestions([&](int, int, int, const char* page) {
        if (page != nullptr) pageBytes += strlen(page);
    });
    MemoryBoardList* lists[] = {&topics, &subjects, &questions};
    for (int list = BoardModel::kTopicList; list <= BoardModel::kQuestionList; ++list) {
        lists[list]->Select(-1);
        model.SelectionChanged(list);
        const char* page = model.FindPage();
        if (page != nullptr) pageBytes += strlen(page);
    }
    return pageBytes == static_cast<size_t>(-1);
}
