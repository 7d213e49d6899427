// The administrator's saves of a large organisation (the chart benchmarks' 10,000 users) run in
// a process of their own on one PC, another Wine prefix (OrgSaveTool.cpp), which is
// killed (SIGKILL) before each of its file changes and in the middle of each write. The other
// PC, this test's process, reads the organisation while that save stands still and after the
// kill, and the killed PC reads it again as it starts: each reads the organisation before the
// save or after it, never a mix.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchOrganisation.h"
#include "OrgSaveSteps.h"
#include "host/data/OrgFileWin.h"
#include "support/UnixProgram.h"
#include "support/WorkingFolder.h"

#if !defined(FW_ORG_SAVE_TOOL) || !defined(FW_WINE_RUN) || !defined(FW_SAVING_PC_PREFIX)
#error the build names the saving tool, the Wine runner and the saving prefix
#endif

namespace {

// The other prefix's first start makes it, which takes a minute or so.
const DWORD kStartMs = 180000;
const DWORD kRunMs = 60000;
const int kKilledStatus = 128 + 9;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool WaitForFile(const std::string& path, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 20, Sleep(20)) {
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    }
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void CopyFolder(const std::string& from, const std::string& to)
{
    RemoveTree(to);
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA((from + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        CopyFileA((from + "\\" + entry.cFileName).c_str(), (to + "\\" + entry.cFileName).c_str(),
                  FALSE);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

// The organisation a PC reads from the data folder through the host's file layer.
std::string ReadOrganisation(const std::string& data)
{
    OrgFileWin files;
    OrgData organisation(files);
    if (organisation.Init(data, 1) != 1) return "not read";
    return OrgSaveSteps::StateText(organisation);
}

// The saving PC: the tool in its Wine prefix, run by a script of the sync folder that
// notes the tool's process id (Wine's process is the script's own, by exec) and its exit. The
// prefix's server is kept for half a minute after its last program, so that each start of the
// tool does not start Wine anew; it ends by itself.
class SavingPc {
public:
    explicit SavingPc(const std::string& sync) : sync_(sync)
    {
        std::ofstream(sync_ + "\\run.sh", std::ios::binary)
            << "unset DISPLAY WINESERVERSOCKET\n"
               "export FW_WINEPREFIX='" FW_SAVING_PC_PREFIX
               "' FW_WINE_UNMANAGED=1\n"
               "[ -f \"$FW_WINEPREFIX/.ferrowyn-ready\" ] &&\n"
               "  WINEPREFIX=\"$FW_WINEPREFIX\" wineserver -p30 >/dev/null 2>&1\n"
               "sh -c 'echo $$ >pid.part && mv pid.part pid && exec \"$@\"' sh '" FW_WINE_RUN
               "' '" FW_ORG_SAVE_TOOL
               "' \"$@\" >tool.log 2>&1\n"
               "echo $? >exit.part && mv exit.part exit\n";
    }

    bool Start(const std::string& arguments)
    {
        for (const char* note : {"pid", "exit", "paused", "state", "changes"})
            DeleteFileA((sync_ + "\\" + note).c_str());
        return StartUnixProgram("Z:\\bin\\sh run.sh " + arguments, sync_.c_str());
    }
    bool WaitPaused(DWORD timeoutMs) { return WaitForFile(sync_ + "\\paused", timeoutMs); }
    void Kill()
    {
        ASSERT_TRUE(WaitForFile(sync_ + "\\pid", kRunMs));
        const std::string pid = ReadText(sync_ + "\\pid");
        ASSERT_TRUE(StartUnixProgram("Z:\\bin\\kill -KILL " + pid.substr(0, pid.find('\n'))));
    }
    // The tool's exit status, -1 when it did not end in time.
    int WaitForExit(DWORD timeoutMs)
    {
        if (!WaitForFile(sync_ + "\\exit", timeoutMs)) return -1;
        return std::atoi(ReadText(sync_ + "\\exit").c_str());
    }
    std::string Note(const char* name) const { return ReadText(sync_ + "\\" + name); }

private:
    std::string sync_;
};

struct Change {
    int number;
    int step;
    std::string what;
    std::string file;
    size_t bytes;
};

std::vector<Change> Changes(const std::string& lines)
{
    std::vector<Change> changes;
    std::istringstream in(lines);
    Change change;
    while (in >> change.number >> change.step >> change.what >> change.file >> change.bytes)
        changes.push_back(change);
    return changes;
}

TEST(OrgSaveCrash, AKilledSaveLeavesEveryPcTheOrganisationBeforeOrAfterIt)
{
    const std::string root = CurrentDirectory() + "\\orgsave";
    const std::string base = root + "\\base";
    const std::string data = root + "\\data";
    const std::string sync = root + "\\sync";
    RemoveTree(root);
    ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(sync.c_str(), nullptr));
    BenchOrganisation().Write(base.c_str());
    ASSERT_NE(ReadOrganisation(base), "not read");  // which lays the permissions' file

    // The organisation before the first save and after each.
    CopyFolder(base, data);
    std::vector<std::string> states{ReadOrganisation(data)};
    {
        OrgFileWin files;
        OrgData admin(files);
        ASSERT_EQ(admin.Init(data, 1), 1);
        for (int step = 1; step <= OrgSaveSteps::kSteps; ++step) {
            ASSERT_EQ(OrgSaveSteps::Run(admin, step), 1);
            states.push_back(ReadOrganisation(data));
        }
    }

    SavingPc pc(sync);
    const std::string folders = "\"" + data + "\" \"" + sync + "\" ";
    CopyFolder(base, data);
    ASSERT_TRUE(pc.Start("save " + folders + "0 0"));
    ASSERT_EQ(0, pc.WaitForExit(kStartMs)) << pc.Note("tool.log");
    EXPECT_EQ(ReadOrganisation(data), states.back());
    const std::vector<Change> changes = Changes(pc.Note("changes"));
    ASSERT_GT(changes.size(), static_cast<size_t>(OrgSaveSteps::kSteps));

    for (const Change& change : changes) {
        for (int torn = 0; torn <= (change.bytes > 1 ? 1 : 0); ++torn) {
            SCOPED_TRACE("killed " + std::string(torn ? "in the middle of" : "before") +
                         " change " + std::to_string(change.number) + ", " + change.what + " " +
                         change.file + ", of save " + std::to_string(change.step));
            const std::string before = states[change.step - 1];
            const std::string after = states[change.step];
            auto whole = [&](const std::string& read) { return read == before || read == after; };
            CopyFolder(base, data);
            ASSERT_TRUE(pc.Start("save " + folders + std::to_string(change.number) + " " +
                                 std::to_string(torn)));
            ASSERT_TRUE(pc.WaitPaused(kRunMs)) << pc.Note("tool.log");
            EXPECT_TRUE(whole(ReadOrganisation(data))) << "read while the save stood still";
            pc.Kill();
            ASSERT_EQ(kKilledStatus, pc.WaitForExit(kRunMs));
            const std::string read = ReadOrganisation(data);
            EXPECT_TRUE(whole(read)) << "read after the kill";

            ASSERT_TRUE(pc.Start("read " + folders));
            ASSERT_EQ(0, pc.WaitForExit(kRunMs)) << pc.Note("tool.log");
            EXPECT_EQ(read, pc.Note("state")) << "read by the killed PC as it starts again";
        }
    }
}

}  // namespace
