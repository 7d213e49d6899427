// The schedule's print job and the print set-up's stored settings, in-process. The prefix
// has no printer unless a test script set one up, which exercises the "no printer" path.
#include "foundation/MessageBoxSeam.h"
#include "plugins/schedule/frame/SchedulePrinter.h"
#include "support/BoxRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Must match the key that PrintSetup itself reads: the margins test plants its values here, and
// with another path LoadMargins would not see them.
const char kPrinterKey[] = "Software\\Marrowick\\Ferrowyn\\1.11\\Dravik\\Printer";

bool HasDefaultPrinter()
{
    char name[256];
    DWORD size = sizeof name;
    return GetDefaultPrinterA(name, &size) != FALSE;
}

TEST(SchedulePrintJobTest, WithoutPrinterTheNoticeIsShownAndNothingPrints)
{
    // The skip returns from the test, so it has to come before the handler is swapped; otherwise
    // RecordBox would stay installed.
    if (HasDefaultPrinter()) GTEST_SKIP() << "a default printer is set up";
    RecordedBoxes().clear();
    MessageBoxHandler previous = SetMessageBoxHandler(RecordBox);
    SchedulePrintView view;
    view.columns.resize(1);
    for (int mode : {SchedulePrintJob::kPicture, SchedulePrintJob::kText}) {
        SchedulePrintJob job(GetModuleHandleA(nullptr), nullptr, mode, view);
        EXPECT_EQ(0, job.Print(nullptr));
    }
    // Put back before the ASSERT, which may leave the test early. The loop runs both modes and
    // each is to raise one box, hence two records.
    SetMessageBoxHandler(previous);
    ASSERT_EQ(2u, RecordedBoxes().size());
    EXPECT_NE(std::string::npos, RecordedBoxes()[0].text.find("PRN0002"));
    EXPECT_EQ("FERROWYN 通知", RecordedBoxes()[0].caption);
}

void PutMargin(HKEY key, const char* name, int value)
{
    // A negative margin is stored as its bit pattern: -1 becomes 0xFFFFFFFF.
    const DWORD word = static_cast<DWORD>(value);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word), sizeof word);
}

TEST(PrintSetupTest, StoredMarginsOutsideTheRangeKeepTheirDefaults)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kPrinterKey, 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    // One value below the range and one above it, then two inside, so a single load shows both
    // refusals and both acceptances.
    PutMargin(key, "Top", -1);
    PutMargin(key, "Bottom", 51);
    PutMargin(key, "Left", 10);
    PutMargin(key, "Right", 30);
    RegCloseKey(key);

    PrintSetup setup;
    EXPECT_EQ(1, setup.LoadMargins());
    EXPECT_EQ(25, setup.GetMargins().top);
    EXPECT_EQ(25, setup.GetMargins().bottom);
    EXPECT_EQ(10, setup.GetMargins().left);
    EXPECT_EQ(30, setup.GetMargins().right);

    // From here on the checks are EXPECTs, so a failure still reaches the key's deletion below.
    EXPECT_EQ(1, setup.SaveMargins());
    PrintSetup reread;
    EXPECT_EQ(1, reread.LoadMargins());
    EXPECT_EQ(25, reread.GetMargins().top);
    EXPECT_EQ(30, reread.GetMargins().right);
    RegDeleteKeyA(HKEY_CURRENT_USER, kPrinterKey);
}

}  // namespace
