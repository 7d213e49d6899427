// The message list printed on the PDF printer of scripts/printer.sh under Wine
// (bench/messages/print-measure.sh runs it by hand, never as a test): for 250, 500 and 1,000
// rows, the time from "印刷実行" to the end of the job's drawing (spooled) and to the finished
// PDF in the printer's folder, in all and per page, so that the cost shows against the pages.
#include "bench/messages/wine/ProxyNames.h"
#include "bench/support/WineClock.h"
#include "foundation/FileHandle.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/messages/view/MessageRows.h"
#include "plugins/messages/window/ListPrintJob.h"
#include "plugins/messages/window/RowPainter.h"
#include "plugins/shared/printsetup/PrintSetupResources.h"
#include "tests/support/DialogDriver.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Prints generated message rows through ListPrintJob and times each job twice: when Print returns,
// and when a finished PDF appears in the output folder. DialogDriver answers the print dialog
// during Print, and its callback notes the page count and the moment of pressing, from which both
// times run. The folder's PDF names are taken before each job, since WaitForPdf knows the new file
// only by its name not being among them. FW_PRINT_OUT must name that folder.
const int32_t kWeights[4] = {100, 120, 100, 120};

// Answered messages, every other one answered by someone acting for the receiver.
class Rows : public MessageRows {
public:
    explicit Rows(int count)
    {
        // Kind, urgency and answer follow i modulo 4, 3 and 2, so the mix repeats every 12 rows.
        // Row 0 is secret, urgent and answered by 10003; row 1 is none of these.
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<MessageRecord> record(new MessageRecord);
            record->SetKind(i % 4 == 0 ? MessageRecord::kKindSecret : MessageRecord::kKindMessage);
            record->SetUrgent(i % 3 == 0 ? 1 : 0);
            record->SetReceiverId(10002);
            record->SetWriteTime(TimeValue(1700000000 + i * 60));
            record->SetShortText1("人事課");
            record->SetSenderAddress("佐々木美咲");
            record->SetShortText2("営業部");
            record->SetMailSender("高橋大輔");
            record->SetText("会議室Ａの予約を変更しました。資料は前日までに共有してください。");
            record->SetReplyTime(TimeValue(1700000000 + i * 60 + 30));
            record->SetAnswer(i % 2);
            record->SetReplyText("了解しました。");
            if (i % 2 == 0) record->SetAnsweredBy(10003);
            records_.push_back(std::move(record));
        }
    }
    int Count() const override { return static_cast<int>(records_.size()); }
    const MessageRecord* Row(int index) const override
    {
        // An index out of range gives null. The records stay owned by this object, so the pointers
        // last only as long as it does.
        return index >= 0 && index < Count() ? records_[index].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<MessageRecord>> records_;
};

std::set<std::string> Pdfs(const std::string& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*.pdf").c_str(), &found);
    // A folder without a PDF ends here with an empty set, as may well happen before the first job.
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already filled in the first name, so it is stored before the next is
    // asked for.
    do names.insert(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// Whether a file ends its PDF (its last kilobyte holds "%%EOF").
bool Finished(const std::string& path)
{
    // Sharing for writing lets the file be opened while the printer still has it open for writing.
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                      nullptr));
    if (!file.IsOpen()) return false;
    LARGE_INTEGER size = {};
    GetFileSizeEx(file.Get(), &size);
    LARGE_INTEGER from = {};
    // A file of 5,000 bytes is read from 3,976; one of 1,024 bytes or fewer from its start.
    from.QuadPart = size.QuadPart > 1024 ? size.QuadPart - 1024 : 0;
    SetFilePointerEx(file.Get(), from, nullptr, FILE_BEGIN);
    char tail[1025] = {};
    DWORD read = 0;
    ReadFile(file.Get(), tail, 1024, &read, nullptr);
    // Built with the length read, because a PDF may hold zero bytes that would end a plain C
    // string early. A failed read leaves an empty string and so counts as unfinished.
    return std::string(tail, read).find("%%EOF") != std::string::npos;
}

// The seconds from the print button to a new finished PDF; negative when none came in 10
// minutes.
double WaitForPdf(const std::string& folder, const std::set<std::string>& before, double pressed)
{
    // 60,000 waits of 10 ms make 600 seconds, and the folder scans come on top.
    for (int waited = 0; waited < 60000; ++waited) {
        for (const std::string& name : Pdfs(folder))
            if (!before.count(name) && Finished(folder + "\\" + name))
                return NowSeconds() - pressed;
        Sleep(10);
    }
    return -1;
}

}  // namespace

int main()
{
    const char* out = std::getenv("FW_PRINT_OUT");
    if (out == nullptr) {
        std::printf("no PDF printer: run bench/messages/print-measure.sh\n");
        return 1;
    }
    // Wine maps drive Z: to the Unix root, so an absolute Unix path works once prefixed.
    const std::string folder = std::string("Z:") + out;
    const HINSTANCE module = GetModuleHandleA(nullptr);
    // Never shown; it serves only as the owner window for the print job.
    const HWND owner = CreateWindowExA(0, "STATIC", "messages", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                       nullptr, nullptr, module, nullptr);
    ProxyNames names;
    HostQueries queries(names);
    NameCache cache(queries);
    std::printf("%8s %6s %12s %12s %12s\n", "rows", "pages", "spooled ms", "total ms", "ms a page");
    for (int count : {250, 500, 1000}) {
        Rows rows(count);
        RowPainter painter(module, rows, cache, 10002);
        ListPrintJob job(owner, module, rows, 5, painter, cache, 3);
        // The callback writes these two through references while Print runs, so they are declared
        // before the driver.
        double pressed = 0;
        int pages = 0;
        DialogDriver print(IDC_PRINTSETUP_SUMMARY, [&](HWND dialog) {
            char summary[1024] = {};
            GetDlgItemTextA(dialog, IDC_PRINTSETUP_SUMMARY, summary, sizeof summary);
            // Takes the number after the first colon: atoi skips blanks and stops at the first
            // other character. Without a colon the page count stays 0, and the last column shows
            // 0.0.
            const char* at = std::strstr(summary, ":");
            pages = at != nullptr ? std::atoi(at + 1) : 0;
            // Noted last, just before the button id is returned, so that opening the dialog and
            // reading its summary are not timed.
            pressed = NowSeconds();
            return IDC_PRINTSETUP_PRINT;
        });
        // Must come before Print, or a quickly finished PDF would pass for an old one.
        const std::set<std::string> before = Pdfs(folder);
        job.Print(kWeights);
        const double spooled = NowSeconds() - pressed;
        // A wait that runs out gives -1, which the table shows as a total of -1000 ms.
        const double seconds = WaitForPdf(folder, before, pressed);
        std::printf("%8d %6d %12.0f %12.0f %12.1f\n", count, pages, spooled * 1000, seconds * 1000,
                    pages > 0 ? seconds * 1000 / pages : 0.0);
    }
    DestroyWindow(owner);
    return 0;
}
