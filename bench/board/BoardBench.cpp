// The consultation board over a generated board of 1,000 keys (4 topics of 25 subjects with 10
// questions each): the file read and the three lists filled, as at a level switch; and one
// topic picked, which refills the subject and question lists. The lists are kept in memory, so
// this is the board's own work without the combo boxes'.

#include <benchmark/benchmark.h>

#include <string>

#include "BoardSamples.h"
#include "plugins/assistant/board/BoardModel.h"

namespace {

class GeneratedSource : public BoardFileSource {
public:
    GeneratedSource() : text_(GeneratedBoard(4, 25, 10, 16)) {}

    int Read(int, const char** text, size_t* length) override
    {
        *text = text_.data();
        *length = text_.size();
        return 1;
    }
    void Refused(int, int, int) override {}

    size_t Size() const { return text_.size(); }

private:
    std::string text_;
};

void LoadAndFill(benchmark::State& state)
{
    GeneratedSource source;
    MemoryBoardList topics, subjects, questions;
    BoardModel model(topics, subjects, questions);
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.SwitchLevel(1, source));
    }
    state.counters["keys"] = model.GetFile().GetKeyCount();
    state.counters["bytes"] = static_cast<double>(source.Size());
}
BENCHMARK(LoadAndFill)->Unit(benchmark::kMicrosecond);

void TopicPick(benchmark::State& state)
{
    GeneratedSource source;
    MemoryBoardList topics, subjects, questions;
    BoardModel model(topics, subjects, questions);
    model.SwitchLevel(1, source);
    int topic = 0;
    for (auto _ : state) {
        topic = (topic + 1) % topics.GetCount();
        topics.Select(topic);
        model.SelectionChanged(BoardModel::kTopicList);
        benchmark::DoNotOptimize(model.FindPage());
    }
    state.counters["subjects"] = subjects.GetCount();
    state.counters["questions"] = questions.GetCount();
}
BENCHMARK(TopicPick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
