// The assistant in-process under Wine, on the tests' stand-in host with the build's help folder:
// its start broken down into the record, the files and pictures, the windows and the start; the
// work of one animation tick (the tick, the forced paint, the palette, one 96 x 96 blit) over
// 1,000 ticks; one 1024 x 768 8-bit picture loaded; the bytes a character holds, alone and during
// a staged load. Run by hand from a folder of its own (it copies help there):
//   tools/wine-run.sh build/win64/bench/assistant/wine/AssistantWineBench.exe [starts]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/WineClock.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/AssistantMessages.h"
#include "plugins/assistant/AssistantHarness.h"
#include "plugins/assistant/CDib.h"
#include "plugins/assistant/Tobrin_AnmBitmap.h"
#include "plugins/assistant/Tobrin_Assistant.h"
#include "plugins/assistant/Tobrin_List.h"
#include "plugins/assistant/pages/PageTestSupport.h"

namespace {

double NowMs()
{
    return 1000.0 * NowSeconds();
}

// The process's user and kernel time.
double ProcessCpuMs()
{
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    auto ms = [](const FILETIME& time) {
        return (static_cast<double>(time.dwHighDateTime) * 4294967296.0 + time.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
}

int NoBox(void*, const char*, const char*, unsigned)
{
    return IDOK;
}

struct Steps {
    std::vector<double> record, files, windows, start, total;
};

// One start as StartAssistant runs it, each step timed; the assistant is closed after.
void TimeStart(IdleChoice& choice, Steps* steps)
{
    StandInHost host;
    host.SetRecord(10002, "000100000001");
    const double t0 = NowMs();
    Tobrin_Assistant* assistant =
        new Tobrin_Assistant(GetModuleHandleA(nullptr), host.Window(), 10002, choice);
    const int created = assistant->Create(1);
    const double t1 = NowMs();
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
    SendMessageA(assistant->GetWindow(), AssistantMessage::UM_HOST_CLOSING, 0, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    const int starts = argc > 1 ? atoi(argv[1]) : 20;
    SetMessageBoxHandler(NoBox);
    AssistantHarness::CopyHelp();
    StillClock clock;
    CongruentialGenerator generator;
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
        HPALETTE palette = picture.MakePalette();
        menu.push_back(NowMs() - t);
        DeleteObject(palette);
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
        KillTimer(window, Tobrin_Assistant::kTimerId);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        UpdateWindow(window);
        SetCursorPos(5, 5);
        std::vector<double> ticks;
        const double cpuBefore = ProcessCpuMs();
        for (int i = 0; i < 1000; ++i) {
            const double t = NowMs();
            SendMessageA(window, WM_TIMER, Tobrin_Assistant::kTimerId, 0);
            ticks.push_back(NowMs() - t);
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        }
        const double cpu = ProcessCpuMs() - cpuBefore;
        printf("one tick with its paint, 1,000 ticks, %s: median %.3f ms, worst %.3f ms "
               "(budget 5 ms); %.0f ms of CPU in all\n",
               record[11] == '0' ? "silent" : "chatting", Median(ticks), Worst(ticks), cpu);
        SendMessageA(window, AssistantMessage::UM_HOST_CLOSING, 0, 0);
    }

    // Memory per character: the live set alone, then with a staged set during a change.
    Tobrin_AnmBitmap animation(choice);
    Tobrin_List lists;
    for (int character = 0; character < 3; ++character) {
        animation.LoadPatterns(character, Tobrin_AnmBitmap::kLive);
        lists.Load(character, Tobrin_List::kLive);
        printf("character %d holds %zu bytes (animation %zu, speech %zu)\n", character,
               animation.GetHeldBytes(Tobrin_AnmBitmap::kLive) +
                   lists.GetHeldBytes(Tobrin_List::kLive),
               animation.GetHeldBytes(Tobrin_AnmBitmap::kLive),
               lists.GetHeldBytes(Tobrin_List::kLive));
    }
    animation.LoadPatterns(0, Tobrin_AnmBitmap::kStaged);
    lists.Load(0, Tobrin_List::kStaged);
    printf("during a staged load of character 0 over character 2: %zu bytes in two sets\n",
           animation.GetHeldBytes(Tobrin_AnmBitmap::kLive) +
               animation.GetHeldBytes(Tobrin_AnmBitmap::kStaged) +
               lists.GetHeldBytes(Tobrin_List::kLive) + lists.GetHeldBytes(Tobrin_List::kStaged));
    return 0;
}
