// The message window's parts under Wine with a real display (bench/messages/measure.sh runs it
// by hand, never as a test): one WM_PAINT of a 1280 x 1024 list full of rows, every message and
// answer with both tags, as the texts grow from 100 to 30,000 bytes and as the rows hold more
// lines and the window widens; one row scrolled with the pixels moved beside a full repaint;
// the tooltip of a 30,000-byte text measured and drawn; a popup opened on a megabyte of text.
#include "bench/messages/wine/ProxyNames.h"
#include "bench/support/WineClock.h"
#include "foundation/GdiOwners.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/messages/view/MessageRows.h"
#include "plugins/messages/view/RowGeometry.h"
#include "plugins/messages/view/ScrollRules.h"
#include "plugins/messages/window/MessagePopup.h"
#include "plugins/messages/window/MessageScrollBar.h"
#include "plugins/messages/window/RowPainter.h"
#include "plugins/messages/window/ToolTipWindow.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const int32_t kOwnUser = 10002;
const int kHeader = 24;
const double kFrameMs = 16.0;

double NowMs()
{
    return 1000.0 * NowSeconds();
}

// The vector must hold at least one time, since min_element of an empty one gives end(), which may
// not be dereferenced. main keeps rounds at 1 or more for this.
double Least(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// Japanese and ASCII, a line break now and then: bytes long.
std::string Text(size_t bytes)
{
    const std::string line = "緊急の連絡です。会議室Ａの予約を変更しました。ご確認ください。\r\n";
    std::string text;
    while (text.size() < bytes) text += line;
    // The cut may fall inside a character, so bytes of 0x81 and above are then dropped from the
    // end until a lower one stands last. The result can be shorter than asked, never longer.
    text.resize(bytes);
    while (!text.empty() && static_cast<unsigned char>(text.back()) >= 0x81) text.pop_back();
    return text;
}

// Records that differ only in their times and carry one text as both message and reply, so no row
// has less to paint than another. Row i is written 60 * i seconds after row 0 and answered 30
// seconds later: row 1 at 1700000060 and 1700000090. The records are owned here, so a pointer from
// Row holds only while this object lives.
class Rows : public MessageRows {
public:
    Rows(int count, size_t bytes)
    {
        const std::string text = Text(bytes);
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<MessageRecord> record(new MessageRecord);
            record->SetKind(MessageRecord::kKindSecret);
            record->SetUrgent(1);
            record->SetSenderId(10003);
            record->SetReceiverId(kOwnUser);
            record->SetWriteTime(TimeValue(1700000000 + i * 60));
            record->SetShortText1("営業部");
            record->SetSenderAddress("高橋大輔");
            record->SetShortText2("人事課");
            record->SetMailSender("佐々木美咲");
            record->SetText(text.c_str());
            record->SetReplyText(text.c_str());
            record->SetReplyUrgent(1);
            record->SetAnswer(1);
            record->SetAnsweredBy(10005);
            record->SetReplyTime(TimeValue(1700000000 + i * 60 + 30));
            records_.push_back(std::move(record));
        }
    }
    int Count() const override { return static_cast<int>(records_.size()); }
    const MessageRecord* Row(int index) const override
    {
        // An index outside the records answers null, as the range ListProc hands to the painter
        // can run past the last row.
        return index >= 0 && index < Count() ? records_[static_cast<size_t>(index)].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<MessageRecord>> records_;
};

// The list window: the painter draws below a header-high strip, the scroll bar at its right.
struct List {
    RowPainter* painter = nullptr;
    MessageScrollBar* bar = nullptr;
    int lines = 6;
    int paints = 0;
};
// ListProc finds its painter and bar only here, so one list is painted at a time. Both pointers
// lead to locals of the measuring functions and must be null again before those locals end.
List g_list;

RowGeometry::Edges EdgesOf(int width)
{
    // The last column takes what the division leaves, so the widths always add up to the whole:
    // 1280 gives 320 four times, 1270 gives 317 three times and then 319.
    const int column = width / 4;
    return RowGeometry::Edges::FromWidths(column, column, column, width - 3 * column);
}

LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a painter the default procedure handles WM_PAINT and validates the window; an update
    // region left invalid would bring the message back without end.
    if (message != WM_PAINT || g_list.painter == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    // The DC is clipped to the update region, so after a scroll only the exposed part reaches the
    // screen, while PaintOnce invalidates everything.
    const HDC dc = BeginPaint(window, &paint);
    RECT area = {};
    GetClientRect(window, &area);
    area.top = kHeader;
    area.right -= g_list.bar && g_list.bar->IsVisible() ? g_list.bar->GetWidth() : 0;
    const int first = g_list.bar ? g_list.bar->GetPos() : 0;
    // The range passed to Paint goes one row beyond the page count, and it starts at the bar's
    // position, or at row 0 when there is no bar.
    const int rows =
        ScrollRules::RowsPerPage(area.bottom - area.top, g_list.painter->RowHeight(g_list.lines));
    g_list.painter->Paint(dc, area, EdgesOf(area.right), g_list.lines, first, first + rows + 1, 0,
                          first);
    EndPaint(window, &paint);
    ++g_list.paints;
    return 0;
}

// Registering the class again on later calls fails harmlessly, as the first registration still
// serves. The popup style has no frame, so width and height are the client size, and with no
// background brush no erasing enters the times. WS_CLIPCHILDREN keeps the list from drawing over
// its scroll bar.
HWND MakeList(int width, int height)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ListProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "BenchMessageList";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "BenchMessageList", "list", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                           0, 0, width, height, nullptr, nullptr, windowClass.hInstance, nullptr);
}

void Pump()
{
    // PeekMessage also hands out WM_PAINT and WM_TIMER, so this returns once pending paints are
    // done and due timers have fired.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// One full WM_PAINT, in milliseconds.
double PaintOnce(HWND window)
{
    // UpdateWindow sends WM_PAINT straight to ListProc and returns when it is done, so the
    // difference is the paint alone. It sends nothing for an empty update region, hence the
    // invalidation first.
    InvalidateRect(window, nullptr, FALSE);
    const double start = NowMs();
    UpdateWindow(window);
    return NowMs() - start;
}

// "median (least) ms" of rounds paints; on a busy machine the least is the paint's own cost.
std::string Paints(HWND window, int rounds)
{
    std::vector<double> times;
    PaintOnce(window);  // the font's widths are asked once
    for (int i = 0; i < rounds; ++i) times.push_back(PaintOnce(window));
    char text[64];
    std::snprintf(text, sizeof text, "%7.2f ms (least %6.2f)", Median(times), Least(times));
    return text;
}

void PaintCurves(int rounds)
{
    ProxyNames org;
    HostQueries queries(org);
    NameCache names(queries);
    std::printf(
        "One WM_PAINT of the list, every message and answer with both tags (budget %.0f ms):\n",
        kFrameMs);
    std::printf("  by text length, 1280 x 1024, six lines a row (longest first, then shortest):\n");
    // Each size comes up twice, at mirrored places, so a drift during the run shows as a
    // difference between its two lines.
    for (size_t bytes : {30000u, 10000u, 1000u, 100u, 100u, 1000u, 10000u, 30000u}) {
        Rows rows(40, bytes);
        RowPainter painter(GetModuleHandleA(nullptr), rows, names, kOwnUser);
        // Set before the window is made, because a visible window may be asked to paint as soon as
        // it exists.
        g_list.painter = &painter;
        g_list.lines = 6;
        const HWND window = MakeList(1280, 1024);
        Pump();
        std::printf("    %6u bytes: %s\n", static_cast<unsigned>(bytes),
                    Paints(window, rounds).c_str());
        // The painter ends with this pass of the loop, so ListProc must lose it before then.
        g_list.painter = nullptr;
        DestroyWindow(window);
    }
    std::printf("  by what the rows can show, 30,000-byte texts:\n");
    Rows rows(40, 30000);
    RowPainter painter(GetModuleHandleA(nullptr), rows, names, kOwnUser);
    g_list.painter = &painter;
    for (int width : {640, 1280}) {
        const HWND window = MakeList(width, 1024);
        Pump();
        for (int lines : {1, 2, 4, 6}) {
            // ListProc reads this at the next paint; the untimed first paint in Paints takes in
            // the change of row height.
            g_list.lines = lines;
            std::printf("    %4d px wide, %d lines a row: %s\n", width, lines,
                        Paints(window, rounds).c_str());
        }
        DestroyWindow(window);
    }
    g_list.painter = nullptr;
}

// The area repainted and the time of one row scrolled, beside a full repaint.
void ScrollCurves(int rounds)
{
    ProxyNames org;
    HostQueries queries(org);
    NameCache names(queries);
    Rows rows(200, 30000);
    RowPainter painter(GetModuleHandleA(nullptr), rows, names, kOwnUser);
    g_list.painter = &painter;
    g_list.lines = 6;
    const HWND window = MakeList(1280, 1024);
    MessageScrollBar bar(GetModuleHandleA(nullptr));
    bar.Create(window, 0, 1280 - 16, kHeader, 1280, 1024);
    g_list.bar = &bar;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    // The scroll range includes its last value, so 200 rows end at 199. With a page of 10, for
    // example, the furthest position is 199 - 10 + 1 = 190.
    info.nMax = rows.Count() - 1;
    info.nPage = static_cast<UINT>(ScrollRules::RowsPerPage(1024 - kHeader, painter.RowHeight(6)));
    bar.SetInfo(&info, TRUE);
    // Starting at the top with nothing left to paint makes the update region seen in the loop the
    // scroll's own.
    bar.Scroll(window, ScrollRules::kTop, 0, kHeader, painter.RowHeight(6));
    Pump();
    UpdateWindow(window);
    std::vector<double> moved, repainted, full;
    int scrolledArea = 0;
    for (int i = 0; i < rounds; ++i) {
        const double start = NowMs();
        // Even rounds go down and odd ones up, so the position swings between 0 and 1. Down has to
        // come first: at the top, a step up would move nothing.
        bar.Scroll(window, i % 2 ? ScrollRules::kLineUp : ScrollRules::kLineDown, 0, kHeader,
                   painter.RowHeight(6));
        const double scrolled = NowMs();
        RECT update = {};
        // This must be read before UpdateWindow, whose paint validates the region and would leave
        // an empty rectangle. The printed area is that of the last round.
        GetUpdateRect(window, &update, FALSE);
        scrolledArea = (update.right - update.left) * (update.bottom - update.top);
        UpdateWindow(window);
        moved.push_back(scrolled - start);
        repainted.push_back(NowMs() - scrolled);
        full.push_back(PaintOnce(window));
    }
    RECT client = {};
    GetClientRect(window, &client);
    // 1280 * (1024 - 24) = 1,280,000 pixels; the header is left out, but the scroll bar's strip is
    // counted.
    const int fullArea = client.right * (client.bottom - kHeader);
    std::printf("One row scrolled (six lines a row, 30,000-byte texts):\n");
    std::printf("  pixels moved with ScrollDC %7.2f ms, then %d pixels repainted %7.2f ms\n",
                Median(moved), scrolledArea, Median(repainted));
    std::printf("  beside a full repaint of %d pixels: %7.2f ms\n", fullArea, Median(full));
    g_list.bar = nullptr;
    g_list.painter = nullptr;
    DestroyWindow(window);
}

void TipAndPopup(int rounds)
{
    ToolTipWindow tip;
    const HWND list = MakeList(640, 480);
    tip.Create(GetModuleHandleA(nullptr), list);
    const std::string text = Text(30000);
    tip.SetText(text.c_str());
    // The box's shown text is taken at the timer's tick: give it the ticks it waits for.
    for (int i = 0; i < 3; ++i) {
        // Timer messages reach the tooltip only when the queue is pumped, so sleeping alone would
        // not bring its text up to date.
        Sleep(120);
        Pump();
    }
    std::vector<double> measured, drawn;
    int height = 0;
    for (int i = 0; i < rounds; ++i) {
        const WindowDC dc(tip.GetHwnd());
        double start = NowMs();
        // The measuring pass gets a width of 1200 and no height and returns the box that the
        // drawing pass then fills, so it has to run first.
        const RECT box = tip.Paint(dc, {0, 0, 1200, 0}, true);
        measured.push_back(NowMs() - start);
        height = box.bottom - box.top;
        start = NowMs();
        tip.Paint(dc, box, false);
        drawn.push_back(NowMs() - start);
    }
    std::printf(
        "The tooltip of a 30,000-byte text (a box %d pixels high): measured %7.2f ms, "
        "drawn %7.2f ms\n",
        height, Median(measured), Median(drawn));
    tip.Destroy();

    // Loading this library registers the rich edit window class, which must exist before a control
    // of that class can be created. It stays loaded until the process ends.
    LoadLibraryExA("RICHED32.DLL", nullptr, 0);
    const std::string large = Text(1024 * 1024);
    std::vector<double> opened;
    // A fifth of the rounds, but at least one so that Median has a value: 11 rounds give 2 popups,
    // 4 give 1.
    for (int i = 0; i < std::max(1, rounds / 5); ++i) {
        MessagePopup popup;
        const double start = NowMs();
        const HWND window =
            popup.Create(GetModuleHandleA(nullptr), list, "popup", large.c_str(), i, 0, 0, 1);
        // Pumping inside the timed span counts the messages queued by the opening, the first paint
        // among them; destroying the window is not counted.
        Pump();
        opened.push_back(NowMs() - start);
        DestroyWindow(window);
    }
    std::printf("A popup of a megabyte of text, opened and shown: %7.2f ms\n", Median(opened));
    DestroyWindow(list);
}

}  // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number, which becomes 1 round. The default of 11 is odd, so
    // the median is a time really measured.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    PaintCurves(rounds);
    ScrollCurves(rounds);
    TipAndPopup(rounds);
    return 0;
}
