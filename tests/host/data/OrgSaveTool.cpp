// The administrator's saves of the organisation in a process of their own, for the test that
// kills it half-way (OrgSaveCrashTest.cpp), and the organisation a PC reads on its start.
//   org_save_tool save DATA SYNC STOP TORN: loads the organisation of the data folder DATA and
//     runs the saves of OrgSaveSteps. Before its file change number STOP (a write, removal or
//     rename; 0: none), or with TORN 1 after the first half of that write, it leaves
//     "SYNC\paused" and waits to be killed. A run to the end leaves "SYNC\changes", a line per
//     change: number, save step, what, which file and the bytes written.
//   org_save_tool read DATA SYNC: leaves the organisation it read in "SYNC\state".
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "OrgSaveSteps.h"
#include "host/data/OrgFileWin.h"

namespace {

// Written under another name and moved in place: the test never reads half a note.
void Note(const std::string& path, const std::string& text)
{
    std::ofstream(path + ".part", std::ios::binary | std::ios::trunc) << text;
    MoveFileExA((path + ".part").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// The host's file layer, stopped at one change.
class StoppingFiles : public OrgFileSystem {
public:
    StoppingFiles(const std::string& sync, int stop, bool torn)
        : sync_(sync), stop_(stop), torn_(torn)
    {
    }

    int step = 0;         // the save running
    std::string changes;  // the changes so far, a line each

    int ReadAll(const std::string& path, bool exclusive, std::string& bytes) override
    {
        return files_.ReadAll(path, exclusive, bytes);
    }
    int WriteAll(const std::string& path, const std::string& bytes) override
    {
        if (Change("write", path, bytes.size()) && torn_) {
            files_.WriteAll(path, bytes.substr(0, bytes.size() / 2));
            Stop();
        }
        return files_.WriteAll(path, bytes);
    }
    bool Exists(const std::string& path) override { return files_.Exists(path); }
    int Remove(const std::string& path) override
    {
        Change("remove", path, 0);
        return files_.Remove(path);
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        Change("rename", from, 0);
        return files_.Rename(from, to);
    }
    int ModifiedTime(const std::string& path, uint64_t& stamp, uint64_t& size) override
    {
        return files_.ModifiedTime(path, stamp, size);
    }
    void Pause(int milliseconds) override { files_.Pause(milliseconds); }

private:
    // true at the change to stop at; stops there unless the change is to be done half.
    bool Change(const char* what, const std::string& path, size_t bytes)
    {
        changes += std::to_string(++count_) + " " + std::to_string(step) + " " + what + " " +
                   path.substr(path.rfind('\\') + 1) + " " + std::to_string(bytes) + "\n";
        if (count_ != stop_) return false;
        if (!torn_) Stop();
        return true;
    }
    void Stop()
    {
        Note(sync_ + "\\paused", std::to_string(count_));
        Sleep(INFINITE);
    }

    OrgFileWin files_;
    std::string sync_;
    int stop_;
    bool torn_;
    int count_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return 2;
    const std::string mode = argv[1];
    const std::string data = argv[2];
    const std::string sync = argv[3];
    if (mode == "read") {
        OrgFileWin files;
        OrgData organisation(files);
        const bool read = organisation.Init(data, 1) == 1;
        Note(sync + "\\state", read ? OrgSaveSteps::StateText(organisation) : "not read");
        return 0;
    }
    if (mode != "save" || argc != 6) return 2;
    StoppingFiles files(sync, std::atoi(argv[4]), std::atoi(argv[5]) == 1);
    OrgData organisation(files);
    if (organisation.Init(data, 1) != 1) return 3;
    for (files.step = 1; files.step <= OrgSaveSteps::kSteps; ++files.step) {
        if (OrgSaveSteps::Run(organisation, files.step) != 1) return 4;
    }
    Note(sync + "\\changes", files.changes);
    return 0;
}
