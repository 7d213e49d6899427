// The assistant in-process under Wine, on the tests' stand-in host with the build's help folder:
// its start broken down into the record, the files and pictures, the windows and the start; the
// work of one animation tick (the tick, the forced paint, the palette, one 96 x 96 blit) over
// 1,000 ticks; one 1024 x 768 8-bit picture loaded; the bytes a character holds, alone and during
// a staged load; the board loaded and filled (the authored files and a generated 1,000-key
// board) and one selection change; a character change; one tick of the credits roll and of the
// first-start window, and the authored roll's size. Run by hand from a folder of its own (it copies
// help there):
//   tools/wine-run.sh build/win64/bench/assistant/wine/AssistantWineBench.exe [starts]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/WineClock.h"
#include "foundation/GdiOwners.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/AssistantMessages.h"
#include "plugins/assistant/model/AssistantCommands.h"
#include "plugins/assistant/window/AssistantHarness.h"
#include "plugins/assistant/window/Blackboard.h"
#include "plugins/assistant/window/CDib.h"
#include "plugins/assistant/window/FirstAssistant.h"
#include "plugins/assistant/model/HelpTextFile.h"
#include "plugins/assistant/window/StaffRoll.h"
#include "plugins/assistant/model/Tobrin_AnmBitmap.h"
#include "plugins/assistant/window/Tobrin_Assistant.h"
#include "plugins/assistant/model/Tobrin_List.h"
#include "plugins/assistant/pages/PageTestSupport.h"

namespace {

// Turns the bench clock's seconds into milliseconds. The benches only subtract two readings from
// each other, so where the clock starts counting does not matter.
double NowMs()
{
    return 1000.0 * NowSeconds();
}

// The process's user and kernel time.
double ProcessCpuMs()
{
    // GetProcessTimes sums over the threads of the process, so work done off the main thread is
    // counted too. The creation and exit times are filled in only because the call requires them.
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    auto ms = [](const FILETIME& time) {
        // A FILETIME counts 100 ns units in two 32-bit halves. The high half is weighted by 2^32
        // and 10,000 units make a millisecond, so a low half of 50,000 with a high half of 0 gives
        // 5 ms.
        return (static_cast<double>(time.dwHighDateTime) * 4294967296.0 + time.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
}

// Stands in for the message box and answers OK at once, so that no box can stop the unattended run
// and wait for a click.
int NoBox(void*, const char*, const char*, unsigned)
{
    return IDOK;
}

// One entry per timed start in each vector, in milliseconds. For a single start the four parts add
// up to its total, but the medians are taken per vector, so the printed parts need not sum to the
// printed total.
struct Steps {
    std::vector<double> record, files, windows, start, total;
};

// One start as StartAssistant runs it, each step timed; the assistant is closed after.
void TimeStart(IdleChoice& choice, Steps* steps)
{
    StandInHost host;
    // The record is set for the same user id the assistant is given below, and before the
    // assistant exists, so that it is in place when the first timed step runs.
    host.SetRecord(10002, "000100000001");
    const double t0 = NowMs();
    Tobrin_Assistant* assistant =
        new Tobrin_Assistant(GetModuleHandleA(nullptr), host.Window(), 10002, choice);
    const int created = assistant->Create(1);
    const double t1 = NowMs();
    // Each step runs only if the one before it succeeded. After a failure the remaining readings
    // are still taken, but the check on started ends the program before any of them is stored.
    const int initialised = created && assistant->Init();
    const double t2 = NowMs();
    const int windows = initialised && assistant->CreateWindows(1, "Dravik", nullptr);
    const double t3 = NowMs();
    const int started = windows && assistant->Start();
    const double t4 = NowMs();
    if (!started) {
        fprintf(stderr, "the assistant did not start\n");
        exit(1);
    }
    steps->record.push_back(t1 - t0);
    steps->files.push_back(t2 - t1);
    steps->windows.push_back(t3 - t2);
    steps->start.push_back(t4 - t3);
    steps->total.push_back(t4 - t0);
    // Sent after the last reading, so closing is not part of any step, and while host is still in
    // scope. The assistant pointer is not used after this.
    SendMessageA(assistant->GetWindow(), AssistantMessage::UM_HOST_CLOSING, 0, 0);
}

// A board file of 1,000 keys over three topics, its bytes inverted as stored.
std::string GeneratedBoard()
{
    // The file is built as six sections parted by lines holding a single backslash: topics,
    // subjects, questions, key ranges, keys and pages.
    std::string text = "t1\r\nt2\r\nt3\r\n\\\r\n";
    for (int s = 1; s <= 10; ++s) text += "subject " + std::to_string(s) + "\r\n";
    text += "\\\r\n";
    for (int q = 1; q <= 34; ++q) text += "question " + std::to_string(q) + "\r\n";
    text += "\\\r\n";
    // Keys, pages and ranges are gathered side by side in one pass, because the ranges stand
    // before the keys in the file but are known only once the keys have been counted.
    std::string keys;
    std::string pages;
    int index = 0;
    std::string ranges;
    for (int t = 1; t <= 3; ++t) {
        const int first = index;
        for (int s = 1; s <= 10; ++s) {
            for (int q = 1; q <= 34 && index < 1000; ++q) {
                // Topics 1 and 2 stop at 333 keys each: nine subjects give 306, and the tenth
                // stops after question 27. Topic 3 takes the remaining 334, ending at subject 10,
                // question 28, where index reaches 1,000.
                if (t < 3 && (s - 1) * 34 + q > 333) break;
                char key[16];
                // One digit of topic, two of subject and three of question: topic 1, subject 10,
                // question 27 gives 110027. Each key has a page line at the same position in the
                // pages section.
                snprintf(key, sizeof key, "%d%02d%03d", t, s, q);
                keys += std::string(key) + "\r\n";
                pages += "beginner\\p" + std::string(key) + "\r\n";
                ++index;
            }
        }
        // First and last key index of the topic, counted from 0 and both inclusive: 0 to 332, 333
        // to 665 and 666 to 999.
        ranges += std::to_string(first) + "\r\n" + std::to_string(index - 1) + "\r\n";
    }
    text += ranges + "\\\r\n" + keys + "\\\r\n" + pages;
    // Done last, over the finished text, separators and line ends included.
    InvertBytes(reinterpret_cast<unsigned char*>(&text[0]), text.size());
    return text;
}

// Times level switches on the two authored boards and on the generated one, then topic picks on
// the generated board. The generated file takes the place of the beginner file on disk for that
// time.
void BenchBoard(int runs)
{
    StandInHost host;
    Blackboard board(GetModuleHandleA(nullptr));
    if (!board.Init() || board.Create(host.Window(), "Dravik", 1, 1) != 1) {
        fprintf(stderr, "the board did not start\n");
        exit(1);
    }
    const auto timeSwitch = [&](int level) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const double t = NowMs();
            board.SwitchLevel(level);
            times.push_back(NowMs() - t);
        }
        return times;
    };
    const std::vector<double> beginner = timeSwitch(1);
    const std::vector<double> expert = timeSwitch(2);
    // The authored bytes are kept so that they can be put back after the picks. The generated file
    // has to be on disk before the next switch to level 1.
    const std::string saved = AssistantHarness::ReadFile("help\\beginner\\beginner.dat");
    AssistantHarness::WriteFile("help\\beginner\\beginner.dat", GeneratedBoard());
    const std::vector<double> generated = timeSwitch(1);
    // Taken from the loaded board, not from the generator, so the printed count shows what was
    // really read; 1,000 is expected.
    const int keys = board.GetModel().GetFile().GetKeyCount();
    const HWND window = board.GetWindow();
    const HWND topics = GetDlgItem(window, Blackboard::kTopicId);
    std::vector<double> picks;
    for (int i = 0; i < runs; ++i) {
        SetFocus(topics);
        // CB_SETCURSEL does not notify the parent window, so the CBN_SELENDOK that a user's pick
        // would cause is sent by hand below, and only that is timed. The index runs 0, 1, 2, 0, so
        // each pick differs from the one before.
        SendMessageA(topics, CB_SETCURSEL, i % 3, 0);
        const double t = NowMs();
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(Blackboard::kTopicId, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(topics));
        picks.push_back(NowMs() - t);
    }
    AssistantHarness::WriteFile("help\\beginner\\beginner.dat", saved);
    printf(
        "board load and fill (budget 50 ms): beginner %.2f ms, expert %.2f ms, generated "
        "%d keys %.2f ms (worst %.2f ms)\n",
        Median(beginner), Median(expert), keys, Median(generated), Worst(generated));
    printf(
        "one topic picked, subjects and questions refilled (budget 10 ms): median %.2f ms, "
        "worst %.2f ms\n",
        Median(picks), Worst(picks));
}

// Starts one assistant and changes its character once per run. Opening the choice is repeated
// before each change and stays outside the timing.
void BenchCharacterChange(IdleChoice& choice, int runs)
{
    StandInHost host;
    host.SetRecord(10002, "000100000000");
    const HWND window = StartTobrin(GetModuleHandleA(nullptr), host.Window(), "Dravik", 1, 1, 10002,
                                    nullptr, choice);
    // StartTobrin returns only the window, so the object is fetched from the window's user data.
    Tobrin_Assistant* assistant =
        reinterpret_cast<Tobrin_Assistant*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    std::vector<double> changes;
    for (int i = 0; i < runs; ++i) {
        // The character choice open, as after the menu's item 2.
        SetCursorPos(5, 5);
        SendMessageA(window, WM_RBUTTONUP, 0, 0);
        // Read anew in each round, so that the cursor lands 10 pixels inside the window's corner
        // wherever the window stands.
        RECT own = {};
        GetWindowRect(window, &own);
        SetCursorPos(own.left + 10, own.top + 10);
        SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
        SendMessageA(window, AssistantCommand::UM_ASSISTANT_COMMAND, AssistantCommand::AC_MENU_ITEM,
                     2);
        // Hiding a captioned window waits two seconds for a window manager that Xvfb lacks;
        // the choice is hidden first, so that the change itself is timed.
        ShowWindow(assistant->GetParts().characterChoice->GetWindow(), SW_HIDE);
        const double t = NowMs();
        // Alternates between characters 1 and 2, so that no round asks for the character the round
        // before has just set.
        SendMessageA(window, AssistantCommand::UM_ASSISTANT_COMMAND, AssistantCommand::AC_CHARACTER,
                     1 + i % 2);
        changes.push_back(NowMs() - t);
        // A refused change would return quickly and flatter the median, so the run stops instead
        // of recording on.
        if (assistant->GetCharacter() != 1 + i % 2) {
            fprintf(stderr, "the character did not change\n");
            exit(1);
        }
    }
    printf(
        "character change, staged load and commit (budget 300 ms): median %.2f ms, worst "
        "%.2f ms\n",
        Median(changes), Worst(changes));
    SendMessageA(window, AssistantMessage::UM_HOST_CLOSING, 0, 0);
}

// Times single ticks of the credits roll and then of the first-start window, ten per run, so the
// default of 20 runs gives 200 ticks of each.
void BenchCredits(IdleChoice& choice, int runs)
{
    StandInHost host;
    StaffRoll roll(GetModuleHandleA(nullptr));
    if (!roll.RegisterClass() || !roll.Create(host.Window())) {
        fprintf(stderr, "the credits did not load\n");
        exit(1);
    }
    ShowWindow(roll.GetWindow(), SW_SHOWNOACTIVATE);
    std::vector<double> ticks;
    for (int i = 0; i < runs * 10; ++i) {
        const double t = NowMs();
        // Sent directly, so the handler runs at once and has finished when the call returns; the
        // timer's own interval does not enter the figure.
        SendMessageA(roll.GetWindow(), WM_TIMER, StaffRoll::kTimerId, 0);
        ticks.push_back(NowMs() - t);
    }
    const StaffRollScript& script = roll.GetScript();
    printf(
        "credits: one tick (budget 5 ms) median %.3f ms, worst %.3f ms; the authored roll "
        "%d x %d pixels, %llu bytes at 4 a pixel (cap %llu)\n",
        Median(ticks), Worst(ticks), script.GetPictureWidth(), script.GetPictureHeight(),
        static_cast<unsigned long long>(script.GetPictureBytes()),
        static_cast<unsigned long long>(StaffRollScript::kMaxPictureBytes));

    FirstAssistant first(GetModuleHandleA(nullptr), choice);
    if (!first.Init() || !first.Create(host.Window(), host.Window()) || !first.Start()) {
        fprintf(stderr, "the first start did not run\n");
        exit(1);
    }
    std::vector<double> firstTicks;
    for (int i = 0; i < runs * 10; ++i) {
        const double t = NowMs();
        SendMessageA(first.GetWindow(), WM_TIMER, FirstAssistant::kTimerId, 0);
        firstTicks.push_back(NowMs() - t);
    }
    printf(
        "first-start window: one tick with its paint (budget 5 ms) median %.3f ms, worst "
        "%.3f ms\n",
        Median(firstTicks), Worst(firstTicks));
}

}  // namespace

int main(int argc, char** argv)
{
    // The one argument also sets the rounds of the later benches, such as the picture loads, board
    // switches and character changes. The 1,000 animation ticks do not depend on it.
    const int starts = argc > 1 ? atoi(argv[1]) : 20;
    // Installed before anything is loaded or started, so that a box raised by any later step is
    // already answered.
    SetMessageBoxHandler(NoBox);
    // Has to come before the first start, since the benches read help files by paths relative to
    // the working folder.
    AssistantHarness::CopyHelp();
    StillClock clock;
    CongruentialGenerator generator;
    // Shared by all the assistants and animations below. The clock and the generator are declared
    // before it and therefore outlive it.
    IdleChoice choice(clock, generator);

    // The start; the first warms the caches and is not counted.
    Steps steps;
    TimeStart(choice, &steps);
    steps = Steps();
    for (int i = 0; i < starts; ++i) TimeStart(choice, &steps);
    printf("StartAssistant, median of %d starts (budget 200 ms):\n", starts);
    printf(
        "  record %.2f ms, files and pictures %.2f ms, windows %.2f ms, start %.2f ms, "
        "total %.2f ms (worst %.2f ms)\n",
        Median(steps.record), Median(steps.files), Median(steps.windows), Median(steps.start),
        Median(steps.total), Worst(steps.total));

    // The files alone.
    std::vector<double> patterns, speech, menu;
    // New objects in each round, so no load finds data left in its object by the round before.
    // They are constructed before the clock is read, and only the loads are timed.
    for (int i = 0; i < starts; ++i) {
        Tobrin_AnmBitmap animation(choice);
        double t = NowMs();
        animation.LoadPatterns(0, Tobrin_AnmBitmap::kLive);
        patterns.push_back(NowMs() - t);
        Tobrin_List lists;
        t = NowMs();
        lists.Load(0, Tobrin_List::kLive);
        speech.push_back(NowMs() - t);
        CDib picture;
        t = NowMs();
        picture.Load("help\\bitmap\\DetailSpeak.bmp");
        // The palette is made inside the timed part but released at the end of the round, after
        // the time is stored.
        const GdiPalette palette(picture.MakePalette());
        menu.push_back(NowMs() - t);
    }
    printf(
        "  of which: pattern file with 8 strips %.2f ms, speech file %.2f ms, "
        "DetailSpeak.bmp with its palette %.2f ms\n",
        Median(patterns), Median(speech), Median(menu));

    // One 1024 x 768 picture.
    WriteFile("bench-1024x768.bmp", MakeBmp(1024, 768, 8));
    std::vector<double> loads;
    for (int i = 0; i < starts; ++i) {
        CDib picture;
        const double t = NowMs();
        if (!picture.Load("bench-1024x768.bmp")) {
            fprintf(stderr, "the picture did not load\n");
            return 1;
        }
        loads.push_back(NowMs() - t);
    }
    printf(
        "CDib::Load of a 1024 x 768 8-bit picture: median %.2f ms, worst %.2f ms "
        "(budget 10 ms)\n",
        Median(loads), Worst(loads));

    // Ticks: the tick, the forced paint with the palette, one blit; silent, then chatting,
    // when some ticks also show or hide the balloon.
    const char* const records[2] = {"000100000000", "000100000001"};
    for (const char* record : records) {
        StandInHost host;
        host.SetRecord(10002, record);
        const HWND window = StartTobrin(GetModuleHandleA(nullptr), host.Window(), "Dravik", 1, 1,
                                        10002, nullptr, choice);
        // Stops the window's own timer, so that only the ticks sent by the loop run. Otherwise the
        // message loop below would dispatch extra ones and add their work to the CPU figure.
        KillTimer(window, Tobrin_Assistant::kTimerId);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        // Gets the first paint out of the way before the measuring starts.
        UpdateWindow(window);
        SetCursorPos(5, 5);
        std::vector<double> ticks;
        const double cpuBefore = ProcessCpuMs();
        for (int i = 0; i < 1000; ++i) {
            const double t = NowMs();
            SendMessageA(window, WM_TIMER, Tobrin_Assistant::kTimerId, 0);
            ticks.push_back(NowMs() - t);
            // Empties the thread's queue after each tick, so that posted messages do not pile up
            // over the 1,000 rounds. This is outside the tick's time but inside the CPU total.
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        }
        const double cpu = ProcessCpuMs() - cpuBefore;
        printf(
            "one tick with its paint, 1,000 ticks, %s: median %.3f ms, worst %.3f ms "
            "(budget 5 ms); %.0f ms of CPU in all\n",
            record[11] == '0' ? "silent" : "chatting", Median(ticks), Worst(ticks), cpu);
        SendMessageA(window, AssistantMessage::UM_HOST_CLOSING, 0, 0);
    }

    BenchBoard(starts);
    BenchCharacterChange(choice, starts);
    BenchCredits(choice, starts);

    // Memory per character: the live set alone, then with a staged set during a change.
    Tobrin_AnmBitmap animation(choice);
    Tobrin_List lists;
    // Each character is loaded into the same live set, so character 2 is the one still live when
    // the loop ends; the staged load below relies on that.
    for (int character = 0; character < 3; ++character) {
        animation.LoadPatterns(character, Tobrin_AnmBitmap::kLive);
        lists.Load(character, Tobrin_List::kLive);
        printf("character %d holds %zu bytes (animation %zu, speech %zu)\n", character,
               animation.GetHeldBytes(Tobrin_AnmBitmap::kLive) +
                   lists.GetHeldBytes(Tobrin_List::kLive),
               animation.GetHeldBytes(Tobrin_AnmBitmap::kLive),
               lists.GetHeldBytes(Tobrin_List::kLive));
    }
    // Loaded into the second set without touching the live one, so the sum printed next is live
    // character 2 plus staged character 0, the amount held while a change is under way.
    animation.LoadPatterns(0, Tobrin_AnmBitmap::kStaged);
    lists.Load(0, Tobrin_List::kStaged);
    printf("during a staged load of character 0 over character 2: %zu bytes in two sets\n",
           animation.GetHeldBytes(Tobrin_AnmBitmap::kLive) +
               animation.GetHeldBytes(Tobrin_AnmBitmap::kStaged) +
               lists.GetHeldBytes(Tobrin_List::kLive) + lists.GetHeldBytes(Tobrin_List::kStaged));
    return 0;
}
