// The help frame's history: pages opened, walked back and forward, cut off by a new page and
// dropped when the frame closes, with the buttons' states and the focus each step leaves.
#include "plugins/assistant/model/PageHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// After each step: the page shown ("-" none), whether it must be loaded, back and forward
// enabled, the focus.
struct Step {
    const char* operation;  // "open X", "back", "forward", "clear"
    const char* shown;
    int load;
    int back;
    int forward;
    int focus;
};

TEST(PageHistory, WalksAndCutsAsTheButtonsSay)
{
    struct Script {
        const char* name;
        std::vector<Step> steps;
    } scripts[] = {
        {"A, B, C, back, back, D leaves A, D",
         {{"open A", "A", 1, 0, 0, 102},
          {"open B", "B", 1, 1, 0, 102},
          {"open C", "C", 1, 1, 0, 102},
          {"back", "B", 1, 1, 1, 0},
          {"back", "A", 1, 0, 1, 100},
          {"open D", "D", 1, 1, 0, 102},
          {"back", "A", 1, 0, 1, 100},
          {"forward", "D", 1, 1, 0, 101},
          {"forward", "D", 0, 1, 0, 0}}},
        {"the page shown is not opened again",
         {{"open A", "A", 1, 0, 0, 102}, {"open A", "A", 0, 0, 0, 102}}},
        {"closing drops the history",
         {{"open A", "A", 1, 0, 0, 102},
          {"open B", "B", 1, 1, 0, 102},
          {"clear", "-", 0, 0, 0, 0},
          {"back", "-", 0, 0, 0, 0},
          {"open C", "C", 1, 0, 0, 102}}},
        {"back at the first page does nothing",
         {{"open A", "A", 1, 0, 0, 102}, {"back", "A", 0, 0, 0, 0}}},
    };
    for (const Script& script : scripts) {
        PageHistory history;
        int n = 0;
        for (const Step& step : script.steps) {
            ++n;
            const std::string op = step.operation;
            int focus = 0;
            int load = 0;
            if (op.rfind("open ", 0) == 0)
                load = history.Open(op.substr(5).c_str(), &focus);
            else if (op == "back")
                load = history.Back(&focus);
            else if (op == "forward")
                load = history.Forward(&focus);
            else
                history.Clear();
            const char* shown = history.Current();
            EXPECT_EQ(step.shown, std::string(shown ? shown : "-")) << script.name << " " << n;
            EXPECT_EQ(step.load, load) << script.name << " " << n;
            EXPECT_EQ(step.back, history.CanGoBack()) << script.name << " " << n;
            EXPECT_EQ(step.forward, history.CanGoForward()) << script.name << " " << n;
            EXPECT_EQ(step.focus, focus) << script.name << " " << n;
        }
    }
    PageHistory history;
    int focus = -1;
    EXPECT_EQ(0, history.Open(nullptr, &focus));
    EXPECT_EQ(0, focus);
    EXPECT_EQ(0, history.GetSize());
}

}  // namespace
