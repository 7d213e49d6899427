// The message window's parts in the real Vantor.exe, through the messages fixture plug-in: PC B
// stores messages through its probe, PC A shows them with the column header, the row painter,
// the scroll bar and the tooltip, and opens notices and popups on request. The rows are checked
// from outside as the display shows them, at points computed from the rows' geometry; the
// header, the tooltip and the popups are driven with the display's pointer and keyboard.
#include "../model/MessagesPc.h"
#include "ScreenPixels.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/messages/view/RowGeometry.h"
#include "foundation/LocalTime.h"
#include "support/PointerInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 128, 0);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kSkyBlue = RGB(0, 128, 255);
const COLORREF kSilver = RGB(192, 192, 192);
const COLORREF kBand = RGB(239, 239, 239);
// The answer stamps: the first answer's ring, the second answer's cross.
const COLORREF kStampYes = RGB(0xDC, 0x28, 0x28);
const COLORREF kStampNo = RGB(0x28, 0x28, 0xDC);

// The fixture's list window as the test reads it: the header's buttons give the columns.
struct ListView {
    explicit ListView(HWND list)
        : window(list), strip(FindWindowExA(list, nullptr, "Quelm_HeaderControl", nullptr))
    {
    }

    std::vector<int> Widths() const
    {
        std::vector<int> widths;
        for (int column = 0; column < 4; ++column) {
            RECT client = {};
            GetClientRect(GetDlgItem(strip, column), &client);
            widths.push_back(client.right);
        }
        return widths;
    }

    // The list area below the header, left of a shown scroll bar.
    RECT Area() const
    {
        RECT client = {};
        GetClientRect(window, &client);
        RECT header = {};
        GetClientRect(strip, &header);
        client.top = header.bottom;
        const HWND bar = FindWindowExA(window, nullptr, "SCROLLBAR", nullptr);
        if (bar && IsWindowVisible(bar)) {
            RECT barRect = {};
            GetWindowRect(bar, &barRect);
            client.right -= barRect.right - barRect.left;
        }
        return client;
    }

    RowGeometry::Layout Layout(int textHeight, int lines) const
    {
        const std::vector<int> w = Widths();
        const RECT area = Area();
        return RowGeometry::Layout({area.left, area.top, area.right, area.bottom},
                                   RowGeometry::Edges::FromWidths(w[0], w[1], w[2], w[3]),
                                   textHeight, lines);
    }

    RowGeometry::Edges Edges() const
    {
        const std::vector<int> w = Widths();
        return RowGeometry::Edges::FromWidths(w[0], w[1], w[2], w[3]);
    }

    HWND window;
    HWND strip;
};

// The listed rows' message texts in their order, from a "rows:" log line.
std::vector<std::string> RowTexts(const std::string& rows)
{
    std::vector<std::string> texts;
    std::string rest = rows.substr(rows.find(':') + 1);
    size_t at = 0;
    while (at < rest.size()) {
        size_t end = rest.find(" | ", at);
        if (end == std::string::npos) end = rest.size();
        std::string row = rest.substr(at, end - at);
        if (!row.empty() && row[0] == ' ') row.erase(0, 1);
        texts.push_back(row.substr(0, row.find(" / ")));
        at = end + 3;
    }
    return texts;
}

int IndexOf(const std::vector<std::string>& texts, const std::string& text)
{
    const auto found = std::find(texts.begin(), texts.end(), text);
    return found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
}

// Waits until check() holds, up to five seconds; its last answer.
template <typename Check>
bool Eventually(Check check, DWORD timeoutMs = 5000)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (check()) return true;
        Sleep(50);
    }
    return check();
}

// In front of the other tests' windows, with the keyboard's focus; whether it came there.
bool Raise(HWND mainWindow)
{
    const bool front = TakeForeground(mainWindow);
    Sleep(300);
    return front;
}

// Gives the program time to handle what was posted to window before and paint it; what the
// screen then shows is waited for where it is read.
void Settle(HWND window)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &result);
    Sleep(400);
}

// One message of "probe-records.txt".
struct Stored {
    std::string text;
    std::string line;  // the record's line
};

const std::vector<Stored> kStored = {
    {"未返答の受信", "10003 10002 0 0 0 -1 0 0 0|未返答の受信|"},
    {"返答済みの受信", "10003 10002 0 0 0 1 10002 0 0|返答済みの受信|了解しました"},
    {"他の二人の間", "10003 10004 0 0 0 -1 0 0 0|他の二人の間|"},
    {"自分の秘密の緊急", "10002 10003 1 1 0 -1 0 0 0|自分の秘密の緊急|"},
    {"代理返答あり", "10003 10004 0 0 0 0 10005 0 0|代理返答あり|代理で返答します"},
};

std::string RecordsFile(int32_t eraDay)
{
    std::string file;
    for (const Stored& stored : kStored) file += stored.line + "\r\n";
    file += "10003 10002 0 0 " + std::to_string(eraDay) + " -1 0 0 0|令和の初日|\r\n";
    // Texts of tabs only and of line breaks only.
    file += "10003 10004 0 0 0 -1 0 0 0|\t\t\t|\r\n";
    file += "10003 10004 0 0 0 1 10004 0 0|<br><br><br>|\t\r\n";
    return file;
}

// Rows as the user sees them: colours, tags, stamps and the focus frame at the places the
// geometry gives; the era's dates; and the notices of new messages and answers with the names
// the host's organisation holds.
TEST(MessagesView, RowsLookAsTheirMessagesSay)
{
    const auto eraDates = [](const ProgramFolder& folder) {
        const DWORD japaneseEra = 12;
        folder.WriteBinary("DateFromat", &japaneseEra, sizeof japaneseEra);
    };
    MessagesPc a("messages_view_a", "Data", 10002, "user02", eraDates);
    ASSERT_TRUE(a.probe);
    WaitForNextSecond();
    MessagesPc b("messages_view_b", a.folder.Path() + "\\Data", 10003, "user03");
    ASSERT_TRUE(b.probe);
    a.WaitForRows();
    b.WaitForRows();

    const int32_t eraDay = LocalTime::Make(2019, 5, 1, 10, 0, 0);
    b.folder.WriteFile("probe-records.txt", RecordsFile(eraDay));
    EXPECT_EQ("stored 8 0", b.Drive(MessagesProbe::kStoreRecords, 0, 0, "stored"));
    a.Tick();
    const std::vector<std::string> rows =
        RowTexts(a.Drive(MessagesProbe::kShowUsers, 10, 0, "rows"));
    ASSERT_EQ(8u, rows.size()) << a.LastLine("rows");
    EXPECT_EQ("令和の初日", rows[0]);  // sorted by write time

    // Dates follow the host's pattern, here the Japanese era's.
    const std::string dates = a.Drive(MessagesProbe::kDates, 0, 0, "dates");
    EXPECT_EQ(0u, dates.find("dates: 令和元年5月1日 10：00 | ")) << dates;

    const std::string layout = a.Drive(MessagesProbe::kLayout, 3, 0, "layout");
    int textHeight = 0, rowHeight = 0, headerHeight = 0;
    ASSERT_EQ(
        3, std::sscanf(layout.c_str(), "layout %d %d %d", &textHeight, &rowHeight, &headerHeight));
    EXPECT_EQ(3 * textHeight + 9, rowHeight);
    const int answered = IndexOf(rows, "返答済みの受信");
    PostMessageA(a.probe, MessagesProbe::kSelect, answered, 1);
    ASSERT_TRUE(Raise(a.mainWindow));
    Settle(a.probe);

    const ListView view(a.probe);
    const RowGeometry::Layout geometry = view.Layout(textHeight, 3);
    const RowGeometry::Edges edges = view.Edges();
    const RECT area = view.Area();
    ASSERT_GT(area.bottom - area.top, 7 * rowHeight) << "the pane shows the rows checked";
    // The screen shows the list as selected once the frame's outer ring is there.
    const RowGeometry::Layout::Ring outer = geometry.FocusFrame(1, answered)[0];
    const POINT ring = {outer.box.left, (outer.box.top + outer.box.bottom) / 2};
    Eventually(
        [&] {
            const ScreenPixels shown(a.probe, {ring.x, ring.y, ring.x + 1, ring.y + 1});
            return shown.At(ring.x, ring.y) == kSkyBlue;
        },
        10000);
    const ScreenPixels screen(a.probe, area);

    const struct {
        std::string text;
        bool own;
        std::vector<COLORREF> textColours, notColours;
        COLORREF stamp;  // CLR_INVALID: none
    } expected[] = {
        {"未返答の受信", true, {kRed}, {kBlack, kGreen}, CLR_INVALID},
        {"返答済みの受信", true, {kGreen}, {kBlack, kRed}, kStampYes},
        {"他の二人の間", false, {kBlack}, {kRed, kGreen}, CLR_INVALID},
        {"自分の秘密の緊急", true, {kBlack, kRed, kBlue}, {kGreen}, CLR_INVALID},
        {"代理返答あり", false, {kBlack}, {kRed, kGreen}, kStampNo},
        {"令和の初日", true, {kRed}, {kBlack, kGreen}, CLR_INVALID},
    };
    for (const auto& row : expected) {
        const int shown = IndexOf(rows, row.text);
        ASSERT_GE(shown, 0) << row.text;
        const int g = geometry.LineTop(shown);
        // The header line: grey for a row of the own user, else the band's colour.
        EXPECT_EQ(row.own ? kSilver : kBand, screen.At(edges.x[0] + 3, g - 2)) << row.text;
        // (The focus frame runs over the answer half's header line of the current row.)
        if (shown != answered) {
            EXPECT_EQ(row.own ? kSilver : kBand, screen.At(edges.x[2] + 4, g - 2)) << row.text;
        }
        // The grid: black at each half's left, grey at its right.
        EXPECT_EQ(kBlack, screen.At(edges.x[0] + 2, g + textHeight + 2)) << row.text;
        EXPECT_EQ(kBlack, screen.At(edges.x[2] + 2, g + textHeight + 2)) << row.text;
        EXPECT_EQ(kSilver, screen.At(edges.x[2], g + textHeight + 2)) << row.text;
        const RowGeometry::Box box = geometry.MessageText(g);
        const ScreenPixels text(a.probe, {box.left, box.top, box.right, box.bottom});
        for (COLORREF colour : row.textColours) EXPECT_GT(text.Count(colour), 0) << row.text;
        for (COLORREF colour : row.notColours) EXPECT_EQ(0, text.Count(colour)) << row.text;
        const RowGeometry::Box stamp = geometry.Stamp(g);
        const ScreenPixels picture(a.probe, {stamp.left, stamp.top, stamp.right, stamp.bottom});
        if (row.stamp != CLR_INVALID) {
            EXPECT_GT(picture.Count(row.stamp), 0) << row.text;
        } else {
            EXPECT_EQ(0, picture.Count(kStampYes) + picture.Count(kStampNo)) << row.text;
        }
    }

    // The tags of the own secret urgent message: "[緊急]" red before "[秘密]" blue, the
    // brackets and the text in the row's black.
    const RowGeometry::Box tagged =
        geometry.MessageText(geometry.LineTop(IndexOf(rows, "自分の秘密の緊急")));
    const ScreenPixels firstLine(a.probe,
                                 {tagged.left, tagged.top, tagged.right, tagged.top + textHeight});
    EXPECT_LT(firstLine.LastX(kRed), firstLine.FirstX(kBlue));
    EXPECT_LT(firstLine.FirstX(kBlack), firstLine.FirstX(kRed));  // the opening bracket
    // The answer written by a user acting for the receiver: his name in silver first.
    const RowGeometry::Box proxied =
        geometry.ReplyText(geometry.LineTop(IndexOf(rows, "代理返答あり")));
    const ScreenPixels replyLine(
        a.probe, {proxied.left, proxied.top, proxied.right, proxied.top + textHeight});
    EXPECT_GT(replyLine.Count(kSilver), 0);
    EXPECT_LT(replyLine.FirstX(kSilver), replyLine.LastX(kBlack));

    // The focus frame around the answer half of the answered row: three lines on each side.
    const std::vector<RowGeometry::Layout::Ring> rings = geometry.FocusFrame(1, answered);
    const int middle = (rings[0].box.top + rings[0].box.bottom) / 2;
    const COLORREF outsideIn[] = {kSkyBlue, kBlue, kBlack};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(outsideIn[k], screen.At(rings[k].box.left, middle)) << k;
        EXPECT_EQ(outsideIn[2 - k], screen.At(rings[k].box.right, middle)) << k;
    }

    // Notices read as the user sees them, with the names of the host's organisation.
    VantorProcess::Box box;
    PostMessageA(a.probe, MessagesProbe::kNotice, 1, IndexOf(rows, "未返答の受信"));
    ASSERT_TRUE(a.program.AnswerBoxWith(&box, IDNO));
    EXPECT_EQ("FERROWYN  通知", box.caption);
    EXPECT_EQ(
        "営業部高橋大輔からメッセージが届いています。\n「未返答の受信」\nいますぐ返答しますか？",
        box.text);
    EXPECT_EQ("notice 7", a.NextLine("notice", 0));
    PostMessageA(a.probe, MessagesProbe::kNotice, 2, IndexOf(rows, "代理返答あり"));
    ASSERT_TRUE(a.program.AnswerBox(&box));
    EXPECT_EQ("FERROWYN 通知", box.caption);
    EXPECT_EQ(
        "東京営業課渡辺翔太から東京営業課伊藤直子の代理返答メッセージが届いています。\n「代理で返答"
        "します」",
        box.text);
    PostMessageA(a.probe, MessagesProbe::kNotice, 2, answered);
    ASSERT_TRUE(a.program.AnswerBox(&box));
    EXPECT_EQ("人事課佐々木美咲から返答メッセージが届いています。\n「了解しました」", box.text);

    // One and six lines a row, and font sizes the host never sends: the font stays.
    EXPECT_EQ("layout " + std::to_string(textHeight) + " " + std::to_string(textHeight + 9) + " " +
                  std::to_string(headerHeight),
              a.Drive(MessagesProbe::kLayout, 1, 6, "layout"));
    EXPECT_EQ("layout " + std::to_string(textHeight) + " " + std::to_string(6 * textHeight + 9) +
                  " " + std::to_string(headerHeight),
              a.Drive(MessagesProbe::kLayout, 6, 0, "layout"));

    a.Close();
    b.Close();
}

// The display's pointer and keyboard, as the user's hand.
struct Hand {
    static void MoveTo(HWND window, int x, int y)
    {
        POINT at = {x, y};
        ClientToScreen(window, &at);
        SetCursorPos(at.x, at.y);
        Sleep(60);
    }
    static void Mouse(DWORD flags)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        SendInput(1, &input, sizeof input);
        Sleep(60);
    }
    static void Click(HWND window, int x, int y)
    {
        MoveTo(window, x, y);
        Mouse(MOUSEEVENTF_LEFTDOWN);
        Mouse(MOUSEEVENTF_LEFTUP);
    }
    static void DoubleClick(HWND window, int x, int y)
    {
        MoveTo(window, x, y);
        for (int i = 0; i < 2; ++i) {
            INPUT inputs[2] = {};
            inputs[0].type = inputs[1].type = INPUT_MOUSE;
            inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            SendInput(2, inputs, sizeof inputs[0]);
        }
        Sleep(200);
    }
    // Presses at (x, y) of window, moves by dx in steps and releases.
    static void Drag(HWND window, int x, int y, int dx)
    {
        MoveTo(window, x, y);
        Mouse(MOUSEEVENTF_LEFTDOWN);
        POINT start = {x, y};
        ClientToScreen(window, &start);
        for (int step = 1; step <= 8; ++step) {
            SetCursorPos(start.x + dx * step / 8, start.y);
            Sleep(40);
        }
        Mouse(MOUSEEVENTF_LEFTUP);
        Sleep(200);
    }
    static void Key(WORD key)
    {
        INPUT inputs[2] = {};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = inputs[1].ki.wVk = key;
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, inputs, sizeof inputs[0]);
        Sleep(150);
    }
};

int Sum(const std::vector<int>& values)
{
    int sum = 0;
    for (int value : values) sum += value;
    return sum;
}

// "notify <code> <low> <hi> <lo> widths ... weights ..." split into its numbers.
std::vector<int> Numbers(const std::string& line)
{
    std::vector<int> numbers;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-'))
            numbers.push_back(std::stoi(word));
    }
    return numbers;
}

// The header driven with the real pointer: boundaries dragged and double-clicked, columns
// clicked and sorted through the menu; each gives the widths and notifications the message
// window is told of, the strip's width never changes, and the weights after a drag are the
// dragged widths.
TEST(MessagesView, TheHeaderFollowsTheMouse)
{
    MessagesPc a("messages_header_a", "Data", 10002, "user02");
    ASSERT_TRUE(a.probe);
    ASSERT_TRUE(Raise(a.mainWindow));
    const ListView view(a.probe);
    ASSERT_TRUE(view.strip);
    const std::vector<int> start = view.Widths();
    const int total = Sum(start);
    ASSERT_GT(start[0], 60);
    auto next = [&](size_t* count) { return Numbers(a.NextLine("notify", (*count)++)); };
    size_t notices = 0;

    // A drag of the boundary between the first two columns, 30 pixels right: the columns
    // follow the pointer from where the press found the boundary, keeping their joined width.
    Hand::Drag(GetDlgItem(view.strip, 1), 1, 10, 30);
    std::vector<int> line = next(&notices);
    ASSERT_EQ(12u, line.size());
    EXPECT_EQ(101, line[0]);
    const std::vector<int> dragged = view.Widths();
    EXPECT_NEAR(start[0] + 30, dragged[0], 1);
    EXPECT_EQ(start[0] + start[1], dragged[0] + dragged[1]);
    EXPECT_EQ(dragged, std::vector<int>(line.begin() + 4, line.begin() + 8));
    EXPECT_EQ(dragged, std::vector<int>(line.begin() + 8, line.begin() + 12));  // the weights

    // Far over the next column: it keeps the minimum width.
    ASSERT_TRUE(Raise(a.mainWindow));
    Hand::Drag(GetDlgItem(view.strip, 2), 1, 10, 2 * start[2]);
    line = next(&notices);
    EXPECT_EQ(101, line[0]);
    EXPECT_EQ(10, view.Widths()[2]);
    EXPECT_EQ(total, Sum(view.Widths()));

    // A double click on the first boundary: its first click ends a drag that moved nothing
    // (101), then the boundary's two columns are evened (100 and 101, the left width in the
    // high word).
    ASSERT_TRUE(Raise(a.mainWindow));
    const std::vector<int> before = view.Widths();
    Hand::DoubleClick(GetDlgItem(view.strip, 1), 1, 10);
    line = next(&notices);
    EXPECT_EQ(101, line[0]);
    EXPECT_EQ(before, std::vector<int>(line.begin() + 4, line.begin() + 8));
    const int half = (before[0] + before[1]) / 2;
    for (int code : {100, 101}) {
        line = next(&notices);
        EXPECT_EQ(code, line[0]);
        EXPECT_EQ(half, line[2]);
    }
    EXPECT_EQ(half, view.Widths()[0]);
    EXPECT_EQ(before[0] + before[1] - half, view.Widths()[1]);
    EXPECT_EQ(total, Sum(view.Widths()));

    // A click on the second column sorts by it ascending, a second click descending.
    for (int state : {1, 2}) {
        ASSERT_TRUE(Raise(a.mainWindow));
        Hand::Click(GetDlgItem(view.strip, 1), view.Widths()[1] / 2, 10);
        line = next(&notices);
        EXPECT_EQ((std::vector<int>{103, 1, 0, state}),
                  std::vector<int>(line.begin(), line.begin() + 4));
    }
    // The sort menu of the fourth column: its second item sorts descending.
    ASSERT_TRUE(Raise(a.mainWindow));
    Hand::MoveTo(GetDlgItem(view.strip, 3), view.Widths()[3] / 2, 10);
    Hand::Mouse(MOUSEEVENTF_RIGHTDOWN);
    Hand::Mouse(MOUSEEVENTF_RIGHTUP);
    Eventually([] {
        const HWND menu = FindWindowA("#32768", nullptr);
        return menu && IsWindowVisible(menu);
    });
    Hand::Key(VK_DOWN);
    Hand::Key(VK_DOWN);
    Hand::Key(VK_RETURN);
    line = next(&notices);
    EXPECT_EQ((std::vector<int>{103, 3, 0, 2}), std::vector<int>(line.begin(), line.begin() + 4));
    EXPECT_EQ(total, Sum(view.Widths()));

    // A window narrower than one column and lower than the header: the columns share what
    // there is, nothing breaks.
    SetWindowPos(a.mainWindow, nullptr, 0, 0, 120, 60, SWP_NOMOVE | SWP_NOZORDER);
    Settle(a.probe);
    RECT list = {};
    GetClientRect(a.probe, &list);
    EXPECT_EQ(list.right, Sum(view.Widths()));
    EXPECT_EQ("layout", a.Drive(MessagesProbe::kLayout, 3, 0, "layout").substr(0, 6));
    a.Close();
}

// The visible tooltip box of the program of window, or null.
HWND ShownTip(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    for (HWND tip = FindWindowExA(nullptr, nullptr, "Quelm_ToolTips", nullptr); tip;
         tip = FindWindowExA(nullptr, tip, "Quelm_ToolTips", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(tip, &owner);
        if (owner == process && IsWindowVisible(tip)) return tip;
    }
    return nullptr;
}

// The tooltip comes about half a second after the pointer rests over a text that does not
// fit its cell and goes at the next move or click; an empty text or one that fits shows none.
// The scroll bar shows once the rows do not fit and scrolls by its arrow's real click.
TEST(MessagesView, TheTooltipAndTheScrollBarFollowThePointer)
{
    MessagesPc a("messages_tip_a", "Data", 10002, "user02");
    ASSERT_TRUE(a.probe);
    a.WaitForRows();
    std::string longText;
    while (longText.size() < 30000) longText += "長い本文の行です。<br>";
    const std::string filler = "10002 10003 0 0 0 -1 0 0 0|";
    std::string records = filler + longText + "|\r\n" + filler + "|\r\n" + filler + "短い|\r\n";
    for (int i = 0; i < 9; ++i) records += filler + "埋め" + std::to_string(i) + "|\r\n";
    a.folder.WriteFile("probe-records.txt", records);
    EXPECT_EQ("stored 12 0", a.Drive(MessagesProbe::kStoreRecords, 0, 0, "stored"));
    const std::vector<std::string> rows = RowTexts(a.Tick());
    ASSERT_EQ(12u, rows.size()) << a.LastLine("rows");
    const std::string layout = a.Drive(MessagesProbe::kLayout, 3, 0, "layout");
    int textHeight = 0, rowHeight = 0, headerHeight = 0;
    ASSERT_EQ(
        3, std::sscanf(layout.c_str(), "layout %d %d %d", &textHeight, &rowHeight, &headerHeight));
    ASSERT_TRUE(Raise(a.mainWindow));
    Settle(a.probe);

    const ListView view(a.probe);
    const HWND bar = FindWindowExA(a.probe, nullptr, "SCROLLBAR", nullptr);
    ASSERT_TRUE(bar && IsWindowVisible(bar)) << "twelve rows do not fit";
    const RowGeometry::Layout geometry = view.Layout(textHeight, 3);
    // The middle of the message text of the row whose logged text begins with start.
    auto restOn = [&](const std::string& start) {
        int shown = -1;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].rfind(start, 0) == 0 && (shown < 0 || rows[i] == start))
                shown = static_cast<int>(i);
        }
        EXPECT_GE(shown, 0) << start;
        const RowGeometry::Box box = geometry.MessageText(geometry.LineTop(shown));
        Hand::MoveTo(a.probe, box.left + 20, (box.top + box.bottom) / 2);
    };

    restOn("長い本文");
    EXPECT_TRUE(Eventually([&] { return ShownTip(a.probe) != nullptr; }, 3000));
    const HWND tip = ShownTip(a.probe);
    RECT tipRect = {};
    GetWindowRect(tip, &tipRect);
    POINT pointer = {};
    GetCursorPos(&pointer);
    EXPECT_GE(tipRect.top, pointer.y) << "below the pointer";
    EXPECT_LE(tipRect.bottom, GetSystemMetrics(SM_CYSCREEN));
    SetCursorPos(pointer.x + 4, pointer.y);
    EXPECT_TRUE(Eventually([&] { return ShownTip(a.probe) == nullptr; }, 1000));
    EXPECT_TRUE(Eventually([&] { return ShownTip(a.probe) != nullptr; }, 3000));
    Hand::Mouse(MOUSEEVENTF_RIGHTDOWN);
    Hand::Mouse(MOUSEEVENTF_RIGHTUP);
    EXPECT_TRUE(Eventually([&] { return ShownTip(a.probe) == nullptr; }, 1000));

    for (const std::string& text : {std::string(), std::string("短い")}) {
        restOn(text);
        for (int waited = 0; waited < 1500; waited += 100) {
            EXPECT_EQ(nullptr, ShownTip(a.probe)) << text;
            Sleep(100);
        }
    }

    // The bar's down arrow scrolls one row.
    RECT arrow = {};
    GetClientRect(bar, &arrow);
    Hand::Click(bar, arrow.right / 2, arrow.bottom - 4);
    EXPECT_TRUE(Eventually([&] { return GetScrollPos(bar, SB_CTL) == 1; }));
    RECT whole = {};
    // The step moved the rows' pixels and painted only the uncovered row and the selection's
    // cells, and the bar only where its thumb went: list and bar look as a full repaint draws
    // them (the pointer off the arrow, which it lights).
    GetClientRect(a.probe, &whole);
    Hand::MoveTo(a.probe, 4, whole.bottom - 4);
    Settle(a.probe);
    whole.top = view.Area().top;
    const ScreenPixels scrolled(a.probe, whole);
    RedrawWindow(a.probe, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    Settle(a.probe);
    EXPECT_TRUE(scrolled.pixels == ScreenPixels(a.probe, whole).pixels);
    EXPECT_EQ("scrolled 0 1", a.Drive(MessagesProbe::kScroll, 0, 0, "scrolled"));
    EXPECT_EQ("scrolled 0 1", a.Drive(MessagesProbe::kScroll, 4, 0, "scrolled"));
    a.Close();
}

// A popup window of the program's log line "popup <keys> <window>".
HWND PopupOf(const std::string& line)
{
    unsigned long long handle = 0;
    int key = 0;
    if (std::sscanf(line.c_str(), "popup %d %llx", &key, &handle) != 2) return nullptr;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
}

// The popup's rich-text pane, found by its class's name: the class is the other program's,
// not known here by name.
HWND Pane(HWND popup)
{
    for (HWND child = FindWindowExA(popup, nullptr, nullptr, nullptr); child;
         child = FindWindowExA(popup, child, nullptr, nullptr)) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, "RICHEDIT") == 0) return child;
    }
    return nullptr;
}

std::string ClipboardText()
{
    std::string text = "<none>";
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        const char* bytes = static_cast<const char*>(GlobalLock(data));
        if (bytes) text.assign(bytes, strnlen(bytes, GlobalSize(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void PutClipboard(const char* text)
{
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    const size_t size = std::strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), text, size);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

// The pane's context menu by the right button at the pane's middle, then an item by its key.
void PaneMenu(HWND popup, WORD key)
{
    const HWND pane = Pane(popup);
    RECT client = {};
    GetClientRect(pane, &client);
    Hand::MoveTo(pane, client.right / 2, client.bottom / 2);
    Hand::Mouse(MOUSEEVENTF_RIGHTDOWN);
    Hand::Mouse(MOUSEEVENTF_RIGHTUP);
    Eventually([] {
        const HWND menu = FindWindowA("#32768", nullptr);
        return menu && IsWindowVisible(menu);
    });
    Hand::Key(key);
    Sleep(200);
    // A greyed item leaves the menu open: Escape closes it (and only it).
    const HWND menu = FindWindowA("#32768", nullptr);
    if (menu && IsWindowVisible(menu)) Hand::Key(VK_ESCAPE);
}

// A message opens in a popup of its own: its text shows as written, also one that begins
// "{\rtf"; it is copied through the pane's menu, comes to the front by its handle and closes by
// its keys or its key numbers; another program's popups with the same keys are never touched.
TEST(MessagesView, PopupsShowTheirTextAndOnlyTheirProgramsAreTouched)
{
    MessagesPc a("messages_popup_a", "Data", 10002, "user02");
    ASSERT_TRUE(a.probe);
    WaitForNextSecond();
    MessagesPc b("messages_popup_b", a.folder.Path() + "\\Data", 10003, "user03");
    ASSERT_TRUE(b.probe);
    const std::string rich = "{\\rtf1\\ansi 本物の書式ではありません}\r\n二行目の表示です";
    for (MessagesPc* pc : {&a, &b}) pc->folder.WriteFile("probe-popup.txt", rich);
    const HWND popupA = PopupOf(a.Drive(MessagesProbe::kPopup, 7, 1, "popup"));
    const HWND popupB = PopupOf(b.Drive(MessagesProbe::kPopup, 7, 1, "popup"));
    ASSERT_TRUE(IsWindow(popupA) && IsWindow(popupB));
    char className[32] = {};
    GetClassNameA(popupA, className, sizeof className);
    EXPECT_STREQ("Pelmo_INST_RICH", className);
    EXPECT_EQ("pane " + std::to_string(rich.size()) + " 1",
              a.Drive(MessagesProbe::kPaneText, reinterpret_cast<WPARAM>(popupA), 0, "pane"));

    // Copy is greyed while nothing is selected; select all, then copy.
    ASSERT_TRUE(Raise(a.mainWindow));
    ASSERT_TRUE(TakeForeground(popupA));
    PutClipboard("before");
    PaneMenu(popupA, 'C');
    EXPECT_EQ("before", ClipboardText());
    PaneMenu(popupA, 'A');
    PaneMenu(popupA, 'C');
    EXPECT_TRUE(Eventually([&] { return ClipboardText() == rich; })) << ClipboardText();

    // Found again by its handle: to the front; by its keys: closed, only in its program.
    EXPECT_EQ("activated 1",
              a.Drive(MessagesProbe::kActivate, reinterpret_cast<WPARAM>(popupA), 7, "activated"));
    EXPECT_EQ("activated 0",
              a.Drive(MessagesProbe::kActivate, reinterpret_cast<WPARAM>(popupB), 7, "activated"));
    EXPECT_TRUE(IsWindow(popupB));
    EXPECT_EQ("activated 0", a.Drive(MessagesProbe::kActivate, 0, 7, "activated"));
    EXPECT_TRUE(Eventually([&] { return !IsWindow(popupA); }));
    EXPECT_TRUE(IsWindow(popupB));

    // The size the user gave a popup is the next one's; Escape in the pane closes it.
    SetWindowPos(popupB, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
    Settle(popupB);
    const HWND second = PopupOf(b.Drive(MessagesProbe::kPopup, 8, 2, "popup"));
    RECT rect = {};
    GetWindowRect(second, &rect);
    EXPECT_EQ(500, rect.right - rect.left);
    EXPECT_EQ(300, rect.bottom - rect.top);
    ASSERT_TRUE(Raise(b.mainWindow));
    ASSERT_TRUE(TakeForeground(second));
    Hand::Key(VK_ESCAPE);
    EXPECT_TRUE(Eventually([&] { return !IsWindow(second); }));

    // A megabyte of text shows whole.
    std::string large;
    for (int line = 0; large.size() < 1024 * 1024; ++line)
        large += "行" + std::to_string(line) + " 大きな本文のテキストです。\r\n";
    b.folder.WriteFile("probe-popup.txt", large);
    // The rich edit control of Wine takes seconds over a megabyte.
    const DWORD slowMs = 120000;
    const HWND big = PopupOf(b.Drive(MessagesProbe::kPopup, 9, 0, "popup", slowMs));
    EXPECT_EQ("pane " + std::to_string(large.size()) + " 1",
              b.Drive(MessagesProbe::kPaneText, reinterpret_cast<WPARAM>(big), 0, "pane", slowMs));
    a.Close();
    b.Close();
}

}  // namespace
