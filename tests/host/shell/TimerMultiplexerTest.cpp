// Scripted ticks of the timer multiplexer against the timer deliveries they must cause. The
// update interval is 10 s with a second of 100 ms: a registration is due every 10th tick.
#include "host/shell/TimerMultiplexer.h"
#include "host/shell/UpdateFetcher.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Records what the multiplexer does: "T<window>.<key>" a timer tick, "R<window>" a refresh
// request, "F" an update fetch; and whether host timer 1 runs, with which period.
class ScriptHost : public TimerMultiplexer::Host, public UpdateFetcher {
public:
    // Only the last period is kept and no event is logged, so arming the timer again with the same
    // period leaves a step's result unchanged.
    void ArmTimer(unsigned periodMs) override { timer = std::to_string(periodMs); }
    void StopTimer() override { timer = "off"; }
    // Windows count as alive until a "dead" action names them, and no action brings one back; a
    // script that needs a live window afterwards registers another number.
    int IsWindowAlive(uintptr_t window) override { return dead.count(window) ? 0 : 1; }
    void SendTimer(uintptr_t window, unsigned key) override
    {
        Add("T" + std::to_string(window) + "." + std::to_string(key));
    }
    void SendRefresh(uintptr_t window) override { Add("R" + std::to_string(window)); }
    int UserFlagSet() override { return userFlag; }
    int CheckLogonSlot() override { return slotCheck; }

    // The fetch is only logged and leaves newData alone, so a script states with "newdata N" what
    // a fetch is to have found.
    void FetchUpdates(int) override { Add("F"); }
    int HasNewData() override { return newData; }
    // The multiplexer writes its own answer back here. In the last script "newdata 1" lets one
    // "fetchnow" refresh both windows, and the next logs "F" alone because the value has been
    // reset by then.
    void SetNewData(int value) override { newData = value; }

    // Events are joined by single spaces in call order, so the comparison checks the order of
    // deliveries as well as their number.
    void Add(const std::string& event) { events += (events.empty() ? "" : " ") + event; }

    std::string events;
    std::string timer = "off";
    std::set<uintptr_t> dead;
    // With these starting values ticks are delivered; a script changes them only to hold something
    // back.
    int userFlag = 1;
    int slotCheck = 0;
    int newData = 1;
};

struct Step {
    std::string action;    // "reg W", "set K R", "tick", "tick*N", "hold", "resume", "fire F",
                           // "fetchnow", "dead W", "newdata N", "flag N", "slot N"
    std::string expected;  // events, then " | " and the state of host timer 1
};

// The steps of a script share one multiplexer and one host, so each step builds on the countdowns,
// keys and flags left by those before it.
struct Script {
    const char* name;
    int autoCheckOff;
    bool dataService;
    std::vector<Step> steps;
};

// Numbers an action leaves out stay 0. The verbs "dead", "newdata", "flag" and "slot" change only
// the host's answers, which count when the multiplexer next asks for them.
void RunAction(TimerMultiplexer& multiplexer, ScriptHost& host, const std::string& action)
{
    std::istringstream in(action);
    std::string verb;
    unsigned long a = 0;
    unsigned long b = 0;
    in >> verb >> a >> b;
    if (verb == "reg") {
        // The returned key is logged as an event, so a refusal shows too: "reg 0" must give "key
        // 0".
        host.Add("key " + std::to_string(multiplexer.Register(a)));
    } else if (verb == "set") {
        // Set must answer 1 in every script, also for key 9, which was never registered. A run
        // value of 0 gives the key up: after "set 2 0" the next registration receives key 2 again.
        EXPECT_EQ(1, multiplexer.Set(static_cast<unsigned>(a), static_cast<int>(b)));
    } else if (verb.rfind("tick", 0) == 0) {
        // The stream reads "tick*30" as one word, and skipping the five characters of "tick*"
        // leaves the count 30. The events of all these ticks collect in one result, so a script
        // splits off the last tick to pin down when a delivery comes.
        const int count = verb == "tick" ? 1 : std::stoi(verb.substr(5));
        for (int i = 0; i < count; ++i) multiplexer.OnHostTimer();
    } else if (verb == "hold" || verb == "resume") {
        multiplexer.SetEnabled(verb == "resume");
    } else if (verb == "fire") {
        // The argument is handed on as it is: "fire 0" must send each window a refresh before its
        // timer tick, "fire 1" the timer ticks alone.
        multiplexer.FireTimers(static_cast<int>(a));
    } else if (verb == "fetchnow") {
        multiplexer.FetchNow();
    } else if (verb == "dead") {
        host.dead.insert(a);
    } else if (verb == "newdata") {
        host.newData = static_cast<int>(a);
    } else if (verb == "flag") {
        host.userFlag = static_cast<int>(a);
    } else if (verb == "slot") {
        host.slotCheck = static_cast<int>(a);
    } else {
        // A mistyped verb fails the test here instead of passing as a step without events.
        ADD_FAILURE() << "unknown action " << action;
    }
}

class TimerScript : public ::testing::TestWithParam<Script> {};

TEST_P(TimerScript, DeliversTheExpectedTicks)
{
    const Script& script = GetParam();
    ScriptHost host;
    TimerMultiplexer multiplexer(host, 10, script.autoCheckOff, 100);
    // The same object plays host and fetcher, so fetches and timer ticks land in one ordered log.
    // Scripts without the data service expect no "F".
    if (script.dataService) multiplexer.SetUpdateFetcher(&host);
    for (size_t i = 0; i < script.steps.size(); ++i) {
        const Step& step = script.steps[i];
        // Only the events are cleared; the timer state, dead windows and flags carry over to the
        // next step.
        host.events.clear();
        RunAction(multiplexer, host, step.action);
        // A step without events still compares the timer state, as in " | 100". The check does not
        // stop the script, so one wrong step can make later ones fail as well; the first reported
        // step is the one to look at.
        EXPECT_EQ(step.expected, host.events + " | " + host.timer)
            << "step " << i << ": " << step.action;
    }
}

// Ticks are counted from the "set" that starts the countdown. With windows 7 and 8 set together, 7
// is served on ticks 10 and 20, but 8 on 11 and 22: a tick spent on 7 does not advance the
// countdown behind it. The update fetch queues behind window 7 in the same way, on ticks 11 and
// 22. Held ticks do not count: 5 before "hold" and 5 after "resume" make up the 10, whatever the
// 30 between.
const Script kScripts[] = {
    {"OneTickPerIntervalWhateverTheRunValue",
     0,
     false,
     {{"reg 7", "key 1 | off"},
      {"set 1 5", " | 100"},
      {"tick*9", " | 100"},
      {"tick", "T7.1 | 100"},
      {"tick*9", " | 100"},
      {"tick", "T7.1 | 100"},
      {"set 1 60000", " | 100"},
      {"tick*9", " | 100"},
      {"tick", "T7.1 | 100"}}},
    {"KeysAreTheSmallestUnused",
     0,
     false,
     {{"reg 7", "key 1 | off"},
      {"reg 8", "key 2 | off"},
      {"reg 9", "key 3 | off"},
      {"set 2 0", " | 100"},
      {"reg 10", "key 2 | 100"},
      {"reg 0", "key 0 | 100"},
      {"reg 7", "key 4 | 100"}}},
    {"TwoDueTogetherAreServedOnConsecutiveTicks",
     0,
     false,
     {{"reg 7", "key 1 | off"},
      {"reg 8", "key 2 | off"},
      {"set 1 1", " | 100"},
      {"set 2 1", " | 100"},
      {"tick*9", " | 100"},
      {"tick", "T7.1 | 100"},
      {"tick", "T8.2 | 100"},
      {"tick*8", " | 100"},
      {"tick", "T7.1 | 100"},
      {"tick", " | 100"},
      {"tick", "T8.2 | 100"}}},
    {"HeldTimersTickNobodyAndKeepRunning",
     0,
     false,
     {{"reg 7", "key 1 | off"},
      {"set 1 1", " | 100"},
      {"tick*5", " | 100"},
      {"hold", " | 100"},
      {"tick*30", " | 100"},
      {"resume", " | 100"},
      {"tick*4", " | 100"},
      {"tick", "T7.1 | 100"}}},
    {"WithoutRegistrationsTheTimerStops",
     0,
     false,
     {{"reg 7", "key 1 | off"},
      {"set 1 1", " | 100"},
      {"set 1 0", " | 100"},
      {"tick", " | off"},
      {"fire 1", " | off"},
      {"set 9 1", " | 100"}}},
    {"AutoCheckOffTicksOnlyWhenFired",
     1,
     true,
     {{"reg 7", "key 1 | off"},
      {"set 1 1", " | 100"},
      {"tick*40", " | 100"},
      {"fire 1", "T7.1 | 100"}}},
    {"FiringTicksEveryWindowAndKeepsTheCountdowns",
     0,
     false,
     {{"reg 7", "key 1 | off"},
      {"reg 8", "key 2 | off"},
      {"set 1 1", " | 100"},
      {"tick*3", " | 100"},
      {"fire 0", "R7 T7.1 R8 T8.2 | 100"},
      {"fire 1", "T7.1 T8.2 | 100"},
      {"tick*6", " | 100"},
      {"tick", "T7.1 | 100"}}},
    {"StaleWindowsAreDropped",
     0,
     false,
     {{"reg 7", "key 1 | off"},
      {"reg 8", "key 2 | off"},
      {"set 1 1", " | 100"},
      {"set 2 1", " | 100"},
      {"dead 7", " | 100"},
      {"tick*9", " | 100"},
      {"tick", "T8.2 | 100"},
      {"reg 9", "key 1 | 100"},
      {"dead 8", " | 100"},
      {"fire 1", "T9.1 | 100"},
      {"reg 10", "key 2 | 100"}}},
    {"NoNewDataTicksOnlyForAFlaggedUser",
     0,
     true,
     {{"reg 7", "key 1 | off"},
      {"set 1 1", " | 100"},
      {"newdata 0", " | 100"},
      {"flag 0", " | 100"},
      {"tick*10", " | 100"},
      {"flag 1", " | 100"},
      {"tick*10", "F T7.1 | 100"}}},
    {"FetchCountdownAndSlotCheck",
     0,
     true,
     {{"reg 7", "key 1 | off"},
      {"set 1 1", " | 100"},
      {"tick*10", "T7.1 | 100"},
      {"tick", "F | 100"},
      {"hold", " | 100"},
      {"tick*30", " | 100"},
      {"resume", " | 100"},
      {"tick*9", "T7.1 | 100"},
      {"tick", " | 100"},
      {"tick", "F | 100"},
      {"slot 1", " | 100"},
      {"tick*11", "T7.1 | 100"},
      {"slot 0", " | 100"},
      {"tick*11", "T7.1 F | 100"}}},
    {"FetchNowRefreshesEveryWindowOnlyAfterNewData",
     0,
     true,
     {{"reg 7", "key 1 | off"},
      {"reg 8", "key 2 | off"},
      {"set 1 1", " | 100"},
      {"newdata 0", " | 100"},
      {"flag 0", " | 100"},
      {"fetchnow", "F | 100"},
      {"flag 1", " | 100"},
      {"fetchnow", "F R7 T7.1 R8 T8.2 | 100"},
      {"flag 0", " | 100"},
      {"newdata 1", " | 100"},
      {"fetchnow", "F R7 T7.1 R8 T8.2 | 100"},
      {"fetchnow", "F | 100"}}},
};

INSTANTIATE_TEST_SUITE_P(Table, TimerScript, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<Script>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs each name to be unique, so script names are written as single
                             // words.
                             return std::string(info.param.name);
                         });

}  // namespace
