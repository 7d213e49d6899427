// The message list printed in-process on the test command's PDF printer (scripts/printer.sh),
// driving the print set-up's dialogs as a user would: the summary, the pages and the abort
// dialog's progress, the settings kept under the messages plug-in's key, and the notices'
// cases without a printer. Run by hand without that printer the printing tests are skipped.
#include "../model/FakeOrganisation.h"
#include "foundation/MessageBoxSeam.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/messages/view/MessageRows.h"
#include "plugins/messages/window/ListPrintJob.h"
#include "plugins/messages/window/ListPrinter.h"
#include "plugins/messages/window/RowPainter.h"
#include "plugins/shared/printsetup/PrintSetupResources.h"
#include "support/BoxRecorder.h"
#include "support/DialogDriver.h"
#include "support/PrintProgressWatch.h"
#include "support/PrintedPages.h"
#include "support/TestPrinter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace PrintedPages;

const char kQuelmKey[] = "Software\\Marrowick\\Ferrowyn\\1.11\\Quelm\\Printer";
const int32_t kWeights[4] = {100, 120, 100, 120};
const int kLines = 3;
// How the print server names the files of the document "Ferrowyn メッセージ": the tests of
// other plug-ins print beside these.
const char kPdfName[] = "Ferrowyn__203_201_203b_203Z_201__203W";

HINSTANCE Module()
{
    return GetModuleHandleA(nullptr);
}

// Rows of the test's own: messages of the demo organisation, every third answered "yes",
// every third "no" by a user acting for the receiver, the rest mails received.
struct Rows : MessageRows {
    explicit Rows(int count)
    {
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<MessageRecord> record(new MessageRecord());
            char text[64];
            std::snprintf(text, sizeof text, "第%d回 定例会議の議事録を確認してください。", i + 1);
            record->SetWriteTime(TimeValue(1700000000 + i * 3600));
            record->SetShortText1("人事課");
            record->SetSenderAddress("佐々木美咲");
            record->SetShortText2("総務部");
            record->SetMailSender("山本健一");
            record->SetReceiverId(10001);
            record->SetText(text);
            if (i % 3 == 2) {
                record->SetKind(MessageRecord::kKindReceivedMail);
                record->SetSubject("見積書の送付");
            } else {
                record->SetReplyTime(TimeValue(1700000000 + i * 3600 + 600));
                record->SetAnswer(i % 3 == 0 ? 1 : 0);
                record->SetReplyText("了解しました。");
                if (i % 3 == 1) record->SetAnsweredBy(10002);
            }
            records.push_back(std::move(record));
        }
    }
    int Count() const override { return static_cast<int>(records.size()); }
    const MessageRecord* Row(int index) const override
    {
        return index >= 0 && index < Count() ? records[index].get() : nullptr;
    }
    std::vector<std::unique_ptr<MessageRecord>> records;
};

// The message window: a hidden top-level window of the test's own, the dialogs' owner.
struct Owner {
    Owner()
    {
        window = CreateWindowExA(0, "STATIC", "messages", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                 nullptr, nullptr, Module(), nullptr);
    }
    ~Owner() { DestroyWindow(window); }
    HWND window;
};

// One print of the rows, with the parts the message window lends its print job.
struct PrintBench {
    explicit PrintBench(int rowCount)
        : rows(rowCount),
          organisation(FakeOrganisation::Demo()),
          queries(organisation),
          names(queries),
          painter(Module(), rows, names, 10001)
    {
    }
    std::unique_ptr<ListPrintJob> Job(int sortState = 5)
    {
        return std::unique_ptr<ListPrintJob>(
            new ListPrintJob(owner.window, Module(), rows, sortState, painter, names, kLines));
    }
    // The rows a page holds on the default printer as the job would lay them out.
    int RowsPerPage()
    {
        ListPrinter probe;
        if (!probe.Init(Module(), owner.window, &rows, kLines, painter.TextHeight()) ||
            !probe.Prepare())
            return 0;
        return probe.GetRowsPerPage();
    }

    Rows rows;
    FakeOrganisation organisation;
    HostQueries queries;
    NameCache names;
    RowPainter painter;
    Owner owner;
};

// The print dialog's answer: its summary kept, then "印刷実行".
DialogDriver::Fill PressPrint(std::string* summary)
{
    return [summary](HWND dialog) {
        char text[1024] = {};
        GetDlgItemTextA(dialog, IDC_PRINTSETUP_SUMMARY, text, sizeof text);
        *summary = text;
        return IDC_PRINTSETUP_PRINT;
    };
}

int ReadQuelmValue(const char* name)
{
    DWORD value = 0, size = sizeof value;
    return RegGetValueA(HKEY_CURRENT_USER, kQuelmKey, name, RRF_RT_REG_DWORD, nullptr, &value,
                        &size) == ERROR_SUCCESS
               ? static_cast<int>(value)
               : -1;
}

// Two and a half pages of rows: the summary, the PDF and the abort dialog all count three
// pages, and each page carries its rows.
TEST(ListPrintTest, TheRowsFillAsManyPagesAsTheSummarySays)
{
    FW_REQUIRE_TEST_PRINTER();
    RegDeleteKeyA(HKEY_CURRENT_USER, kQuelmKey);
    int perPage = PrintBench(1).RowsPerPage();
    ASSERT_GT(perPage, 1);
    PrintBench bench(2 * perPage + perPage / 2);
    std::string summary;
    DialogDriver print(IDC_PRINTSETUP_SUMMARY, PressPrint(&summary));
    PrintProgressWatch progress(IDC_PRINTSETUP_PROGRESS);
    const std::set<std::string> before = PdfFiles(TestPrinterOutput());
    EXPECT_EQ(ListPrintJob::kDone, bench.Job()->Print(kWeights));
    EXPECT_NE(std::string::npos, summary.find("印刷ページ数\t:3ページ")) << summary;
    EXPECT_NE(std::string::npos, summary.find("印刷件数\t:" + std::to_string(bench.rows.Count())))
        << summary;
    EXPECT_EQ(
        (std::vector<std::string>{PrintProgressWatch::Line(1, 3), PrintProgressWatch::Line(2, 3),
                                  PrintProgressWatch::Line(3, 3)}),
        progress.lines);
    const std::string pdf = WaitForPdf(before, kPdfName);
    ASSERT_FALSE(pdf.empty()) << "no PDF in " << TestPrinterOutput();
    const std::vector<GreyPage> pages = ReadPages(pdf, "message-list");
    ASSERT_EQ(3u, pages.size());
    // The last page's half a page of rows ends halfway down its print area.
    for (const GreyPage& page : pages) EXPECT_GT(page.Dark(), 2000);
    EXPECT_GT(pages[1].Dark(20, 200, 190, 260), 200);
    EXPECT_LT(pages[2].Dark(20, 200, 190, 260), 20);
}

// "印刷中止" on the first page stops the job there: no further page is started.
TEST(ListPrintTest, AbortingStopsAtThePageItIsOn)
{
    FW_REQUIRE_TEST_PRINTER();
    RegDeleteKeyA(HKEY_CURRENT_USER, kQuelmKey);
    int perPage = PrintBench(1).RowsPerPage();
    ASSERT_GT(perPage, 1);
    PrintBench bench(3 * perPage);
    RecordedBoxes().clear();
    MessageBoxHandler previous = SetMessageBoxHandler(RecordBox);
    DialogDriver print(IDC_PRINTSETUP_SUMMARY, [](HWND) { return IDC_PRINTSETUP_PRINT; });
    PrintProgressWatch progress(IDC_PRINTSETUP_PROGRESS, PrintProgressWatch::Line(1, 3));
    EXPECT_EQ(ListPrintJob::kDone, bench.Job()->Print(kWeights));
    SetMessageBoxHandler(previous);
    EXPECT_EQ((std::vector<std::string>{PrintProgressWatch::Line(1, 3)}), progress.lines);
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ("印刷中止しました", RecordedBoxes()[0].text);
    EXPECT_TRUE(IsWindowEnabled(bench.owner.window));
}

// The dark pixels' extent, in dots, across a cell from left to right (mm) on the first list row's
// first line: from the row's top line (the second line across the table, the header's top
// being the first) to the end of its grey.
struct InkSpan {
    int left = -1, right = -1;
    int top = -1, bottom = -1;
    int Width() const { return right - left; }
};

InkSpan FirstLineInk(const GreyPage& page, double leftMm, double rightMm)
{
    const auto dots = [](double mm) { return static_cast<int>(mm * kDpi / 25.4); };
    const int left = dots(leftMm), right = std::min(page.width, dots(rightMm));
    const auto pixel = [&](int x, int y) {
        return static_cast<unsigned char>(page.pixels[static_cast<size_t>(y) * page.width + x]);
    };
    // The share in percent of a row's pixels in the cell darker than below.
    const auto share = [&](int y, int below) {
        int count = 0;
        for (int x = left; x < right; ++x)
            if (pixel(x, y) < below) ++count;
        return right > left ? count * 100 / (right - left) : 0;
    };
    int y = dots(20), lines = 0;
    for (; y < page.height && lines < 2; ++y) {
        if (share(y, 128) < 90) continue;
        ++lines;
        while (y + 1 < page.height && share(y + 1, 128) >= 90) ++y;
    }
    InkSpan span;
    for (int bottom = y; bottom < page.height && share(bottom, 230) > 50; ++bottom)
        for (int x = left; x < right; ++x) {
            if (pixel(x, bottom) >= 128) continue;
            if (span.left < 0 || x < span.left) span.left = x;
            span.right = std::max(span.right, x + 1);
            if (span.top < 0) span.top = bottom;
            span.bottom = bottom + 1;
        }
    return span;
}

// Whether a cell's first line ends in a character: a name printed whole ends in one of its
// own, which reaches up into the line's upper half; a cut one ends in the dots of its
// ellipsis, which lie along the baseline.
bool EndsInACharacter(const GreyPage& page, const InkSpan& span)
{
    const int middle = (span.top + span.bottom) / 2;
    const int tail = std::max(1, (span.bottom - span.top) / 2);
    for (int y = span.top; y >= 0 && y < middle; ++y)
        for (int x = std::max(span.left, span.right - tail); x < span.right; ++x)
            if (static_cast<unsigned char>(page.pixels[static_cast<size_t>(y) * page.width + x]) <
                128)
                return true;
    return false;
}

// The rows print in the list's font at its size on the screen, not in the printer's default
// font (24 points under Wine), so that a date and a name that the window shows whole print
// whole: each prints as wide as it does in a column four times as wide.
TEST(ListPrintTest, DatesAndNamesPrintWhole)
{
    FW_REQUIRE_TEST_PRINTER();
    RegDeleteKeyA(HKEY_CURRENT_USER, kQuelmKey);
    const int32_t wide[4] = {400, 480, 10, 10};
    const int32_t* const weights[2] = {kWeights, wide};
    InkSpan spans[2][2];  // [print][the send date, the sender]
    for (int i = 0; i < 2; ++i) {
        PrintBench bench(1);
        DialogDriver print(IDC_PRINTSETUP_SUMMARY, [](HWND) { return IDC_PRINTSETUP_PRINT; });
        const std::set<std::string> before = PdfFiles(TestPrinterOutput());
        ASSERT_EQ(ListPrintJob::kDone, bench.Job()->Print(weights[i]));
        const std::string pdf = WaitForPdf(before, kPdfName);
        ASSERT_FALSE(pdf.empty()) << "no PDF in " << TestPrinterOutput();
        const std::vector<GreyPage> pages = ReadPages(pdf, i == 0 ? "row" : "wide-row");
        ASSERT_EQ(1u, pages.size());
        // The columns over the 170 mm from the left margin of 20 mm.
        const int32_t* w = weights[i];
        const double sum = w[0] + w[1] + w[2] + w[3];
        const double x1 = 20 + 170 * w[0] / sum, x2 = 20 + 170 * (w[0] + w[1]) / sum;
        spans[i][0] = FirstLineInk(pages[0], 20.3, x1 - 0.3);
        spans[i][1] = FirstLineInk(pages[0], x1 + 0.3, x2 - 0.3);
    }
    for (int cell = 0; cell < 2; ++cell) {
        EXPECT_GT(spans[1][cell].Width(), 10) << cell;
        EXPECT_NEAR(spans[1][cell].Width(), spans[0][cell].Width(), 2) << cell;
    }
}

// A name a little wider than its column on paper, though the screen shows it whole in its
// own, prints whole and smaller, not cut to "第一グループ 山田...": the page's font is the
// screen's scaled to the printer, its columns the screen's scaled to the paper.
TEST(ListPrintTest, ANameWiderThanItsColumnOnPaperPrintsWhole)
{
    FW_REQUIRE_TEST_PRINTER();
    RegDeleteKeyA(HKEY_CURRENT_USER, kQuelmKey);
    const int32_t weights[4] = {100, 90, 100, 150};
    PrintBench bench(1);
    bench.rows.records[0]->SetShortText1("第一グループ");
    bench.rows.records[0]->SetSenderAddress("山田花子");
    DialogDriver print(IDC_PRINTSETUP_SUMMARY, [](HWND) { return IDC_PRINTSETUP_PRINT; });
    const std::set<std::string> before = PdfFiles(TestPrinterOutput());
    ASSERT_EQ(ListPrintJob::kDone, bench.Job()->Print(weights));
    const std::string pdf = WaitForPdf(before, kPdfName);
    ASSERT_FALSE(pdf.empty()) << "no PDF in " << TestPrinterOutput();
    const std::vector<GreyPage> pages = ReadPages(pdf, "long-name");
    ASSERT_EQ(1u, pages.size());
    const double sum = weights[0] + weights[1] + weights[2] + weights[3];
    const double x1 = 20 + 170 * weights[0] / sum, x2 = 20 + 170 * (weights[0] + weights[1]) / sum;
    const InkSpan name = FirstLineInk(pages[0], x1 + 0.3, x2 - 0.3);
    ASSERT_GT(name.Width(), 10);
    EXPECT_TRUE(EndsInACharacter(pages[0], name))
        << "ink " << name.left << ".." << name.right << " x " << name.top << ".." << name.bottom;
}

// A printer that does not take the document (its end refused, as when the printer went away
// while the pages were drawn) makes the job fail, so that the window tells the user (PRN0001),
// and nothing is printed.
TEST(ListPrintTest, ADocumentThePrinterRefusesFails)
{
    FW_REQUIRE_TEST_PRINTER();
    RegDeleteKeyA(HKEY_CURRENT_USER, kQuelmKey);
    PrintBench bench(3);
    const std::set<std::string> before = PdfFiles(TestPrinterOutput());
    {
        RefusingPrinter refusing;
        ASSERT_TRUE(refusing.Refusing());
        DialogDriver print(IDC_PRINTSETUP_SUMMARY, [](HWND) { return IDC_PRINTSETUP_PRINT; });
        EXPECT_EQ(ListPrintJob::kPrinterFailed, bench.Job()->Print(kWeights));
    }
    EXPECT_TRUE(IsWindowEnabled(bench.owner.window));
    EXPECT_EQ(before, PdfFiles(TestPrinterOutput()));
}

// An empty list: nothing to print, and the print button stays disabled.
TEST(ListPrintTest, AnEmptyListHasNothingToPrint)
{
    FW_REQUIRE_TEST_PRINTER();
    PrintBench bench(0);
    std::string summary;
    BOOL printable = TRUE;
    DialogDriver print(IDC_PRINTSETUP_SUMMARY, [&](HWND dialog) {
        char text[1024] = {};
        GetDlgItemTextA(dialog, IDC_PRINTSETUP_SUMMARY, text, sizeof text);
        summary = text;
        printable = IsWindowEnabled(GetDlgItem(dialog, IDC_PRINTSETUP_PRINT));
        return IDCANCEL;
    });
    EXPECT_EQ(ListPrintJob::kDone, bench.Job()->Print(kWeights));
    EXPECT_EQ(0u, summary.find("印刷するものがありません\n\n印刷ページ数\t:0ページ")) << summary;
    EXPECT_FALSE(printable);
}

const int kMarginEdits[] = {IDC_PRINTSETUP_TOP, IDC_PRINTSETUP_BOTTOM, IDC_PRINTSETUP_LEFT,
                            IDC_PRINTSETUP_RIGHT};

// A5 across with margins of 10, 15, 5 and 30 mm chosen in the settings dialog are kept under
// the messages plug-in's key, come back to a new job and print as such; the printer's own
// defaults, which every other program shares, stay as they were.
TEST(ListPrintTest, PrinterSettingsPersistUnderTheMessagesKey)
{
    FW_REQUIRE_TEST_PRINTER();
    RegDeleteKeyA(HKEY_CURRENT_USER, kQuelmKey);
    const PrinterDefaults before = ReadPrinterDefaults();
    ASSERT_NE(0, before.paper);
    PrintBench bench(4);
    bool offersA5 = false;
    DialogDriver settings(IDC_PRINTSETUP_TOP, [&](HWND dialog) {
        const HWND paper = GetDlgItem(dialog, IDC_PRINTSETUP_PAPER);
        const int papers = static_cast<int>(SendMessageA(paper, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < papers; ++i) {
            if (SendMessageA(paper, CB_GETITEMDATA, i, 0) != 3) continue;
            SendMessageA(paper, CB_SETCURSEL, i, 0);
            offersA5 = true;
        }
        CheckDlgButton(dialog, IDC_PRINTSETUP_PORTRAIT, BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_PRINTSETUP_LANDSCAPE, BST_CHECKED);
        const char* const margins[] = {"10", "15", "5", "30"};
        for (int i = 0; i < 4; ++i) SetDlgItemTextA(dialog, kMarginEdits[i], margins[i]);
        return IDOK;
    });
    EXPECT_EQ(IDOK, bench.Job()->EditSettings());
    ASSERT_TRUE(offersA5) << "the PDF printer offers no A5";
    EXPECT_EQ(DMPAPER_A5, ReadQuelmValue("Papersize"));
    EXPECT_EQ(DMORIENT_LANDSCAPE, ReadQuelmValue("Orientation"));
    EXPECT_EQ(10, ReadQuelmValue("Top"));
    EXPECT_EQ(15, ReadQuelmValue("Bottom"));
    EXPECT_EQ(5, ReadQuelmValue("Left"));
    EXPECT_EQ(30, ReadQuelmValue("Right"));

    std::string summary;
    DialogDriver print(IDC_PRINTSETUP_SUMMARY, PressPrint(&summary));
    const std::set<std::string> printed = PdfFiles(TestPrinterOutput());
    EXPECT_EQ(ListPrintJob::kDone, bench.Job()->Print(kWeights));
    EXPECT_NE(std::string::npos, summary.find("用紙サイズ\t:A5\n用紙方向\t:横\n上余白\t\t:10mm"))
        << summary;
    const std::string pdf = WaitForPdf(printed, kPdfName);
    ASSERT_FALSE(pdf.empty()) << "no PDF in " << TestPrinterOutput();
    const std::vector<GreyPage> pages = ReadPages(pdf, "message-list-a5");
    ASSERT_EQ(1u, pages.size());
    EXPECT_NEAR(210 * kDpi / 25.4, pages[0].width, 3);
    EXPECT_NEAR(148 * kDpi / 25.4, pages[0].height, 3);
    // Nothing is drawn in the 5 mm left margin, the rows begin right after it.
    EXPECT_EQ(0, pages[0].Dark(0, 0, 4, 148));
    EXPECT_GT(pages[0].Dark(5, 10, 60, 60), 100);

    const PrinterDefaults after = ReadPrinterDefaults();
    EXPECT_EQ(before.paper, after.paper);
    EXPECT_EQ(before.orientation, after.orientation);
    EXPECT_EQ(before.server, after.server);
    RegDeleteKeyA(HKEY_CURRENT_USER, kQuelmKey);
}

// The current user's keys of this process redirected to a key of the test's own while it
// lives: the schedule's tests write their printer key in the real ones at the same time.
class RedirectedUserKeys {
public:
    RedirectedUserKeys()
        : name_("Software\\FerrowynTest\\PrinterKeys" + std::to_string(GetCurrentProcessId()))
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, name_.c_str());
        RegCreateKeyExA(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &root_, nullptr);
    }
    ~RedirectedUserKeys()
    {
        End();
        RegCloseKey(root_);
        RegDeleteTreeA(HKEY_CURRENT_USER, name_.c_str());
    }
    bool Begin() { return root_ && RegOverridePredefKey(HKEY_CURRENT_USER, root_) == 0; }
    void End() { RegOverridePredefKey(HKEY_CURRENT_USER, nullptr); }
    // Every key under the redirected root that holds values, with its values by name.
    std::map<std::string, std::map<std::string, DWORD>> Values() const
    {
        std::map<std::string, std::map<std::string, DWORD>> all;
        Walk(root_, "", &all);
        return all;
    }

private:
    static void Walk(HKEY key, const std::string& path,
                     std::map<std::string, std::map<std::string, DWORD>>* all)
    {
        char name[256];
        for (DWORD i = 0;; ++i) {
            DWORD length = sizeof name, value = 0, size = sizeof value;
            if (RegEnumValueA(key, i, name, &length, nullptr, nullptr,
                              reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
                break;
            (*all)[path][name] = value;
        }
        for (DWORD i = 0;; ++i) {
            DWORD length = sizeof name;
            if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            HKEY child = nullptr;
            if (RegOpenKeyExA(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
            Walk(child, path.empty() ? name : path + "\\" + name, all);
            RegCloseKey(child);
        }
    }

    std::string name_;
    HKEY root_ = nullptr;
};

// The messages' printer reads and writes its paper and margins under its own key alone:
// beside a schedule key holding other values it reads none of them, and its saves leave the
// schedule's key as it was and add nothing but the messages key.
TEST(ListPrintTest, TheSettingsReadAndWriteOnlyTheMessagesKey)
{
    FW_REQUIRE_TEST_PRINTER();
    const char kScheduleKey[] = "Software\\Marrowick\\Ferrowyn\\1.11\\Dravik\\Printer";
    PrintBench bench(1);
    ListPrinter printer;
    ASSERT_EQ(1, printer.Init(Module(), bench.owner.window, &bench.rows, kLines,
                              bench.painter.TextHeight()));
    // The printer is found through the real keys before they are redirected.
    ASSERT_EQ(1, printer.LoadPrinterInfo());
    const int paper = printer.GetPaperSize();
    const int orientation = printer.GetOrientation();
    RedirectedUserKeys keys;
    ASSERT_TRUE(keys.Begin());
    HKEY schedule = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kScheduleKey, 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &schedule, nullptr));
    const std::map<std::string, DWORD> scheduleValues = {{"Top", 40},        {"Bottom", 41},
                                                         {"Left", 42},       {"Right", 43},
                                                         {"Orientation", 2}, {"Papersize", 11}};
    for (const auto& value : scheduleValues)
        RegSetValueExA(schedule, value.first.c_str(), 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&value.second), sizeof value.second);
    RegCloseKey(schedule);

    const PrintMargins defaults = printer.GetMargins();
    EXPECT_EQ(0, printer.LoadMargins());
    EXPECT_EQ(0, printer.LoadPaperSettings());
    EXPECT_EQ(defaults.top, printer.GetMargins().top);
    EXPECT_EQ(paper, printer.GetPaperSize());
    PrintMargins margins;
    margins.top = 10, margins.bottom = 15, margins.left = 5, margins.right = 30;
    printer.SetMargins(margins);
    EXPECT_EQ(1, printer.SaveMargins());
    EXPECT_EQ(1, printer.SavePaperSettings());
    printer.SetMargins(PrintMargins());
    EXPECT_EQ(1, printer.LoadMargins());
    EXPECT_EQ(1, printer.LoadPaperSettings());
    keys.End();

    EXPECT_EQ(30, printer.GetMargins().right);
    const std::map<std::string, std::map<std::string, DWORD>> expected = {
        {kScheduleKey, scheduleValues},
        {kQuelmKey,
         {{"Top", 10},
          {"Bottom", 15},
          {"Left", 5},
          {"Right", 30},
          {"Orientation", DWORD(orientation)},
          {"Papersize", DWORD(paper)}}}};
    EXPECT_EQ(expected, keys.Values());
}

// Without a default printer the job says so and neither dialog opens.
TEST(ListPrintTest, WithoutPrinterNoDialogOpens)
{
    char name[256];
    DWORD size = sizeof name;
    if (GetDefaultPrinterA(name, &size)) GTEST_SKIP() << "a default printer is set up";
    PrintBench bench(3);
    int dialogs = 0;
    DialogDriver print(IDC_PRINTSETUP_SUMMARY, [&](HWND) {
        ++dialogs;
        return IDCANCEL;
    });
    EXPECT_EQ(ListPrintJob::kNoPrinter, bench.Job()->Print(kWeights));
    EXPECT_EQ(ListPrintJob::kNoPrinter, bench.Job()->EditSettings());
    EXPECT_EQ(0, dialogs);
}

}  // namespace
