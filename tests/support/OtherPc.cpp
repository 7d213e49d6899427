#include "support/OtherPc.h"

#include "support/UnixProgram.h"
#include "support/WorkingFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef FW_WINE_RUN
#error FW_WINE_RUN names the runner that starts a Windows program under Wine
#endif
#ifndef FW_OTHER_PC_PREFIX
#error FW_OTHER_PC_PREFIX names the Wine prefix of the other PC
#endif
#ifndef FW_OTHER_SESSION_PREFIX
#error FW_OTHER_SESSION_PREFIX names the Wine prefix of another session of this PC
#endif

namespace {

const char kRunVariable[] = "FW_OTHER_PC";
const char kScript[] = "other-pc.sh";
const char kStatusFile[] = "other-pc.status";
const char kStopFile[] = "other-pc.stop";

// The path as the build machine names it (UTF-8), from Wine; "" outside Wine.
std::string UnixName(const std::string& path)
{
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    const auto unixName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    wchar_t wide[MAX_PATH] = L"";
    if (unixName == nullptr ||
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH) == 0) {
        return "";
    }
    char* name = unixName(wide);
    if (name == nullptr) return "";
    const std::string unix = name;
    HeapFree(GetProcessHeap(), 0, name);
    return unix;
}

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The script runs in the folder, under its plain name: no path crosses between the systems'
// encodings but those Wine gives.
bool RunScript(const std::string& folder, const std::string& name, const std::string& body)
{
    std::ofstream(folder + "\\" + name, std::ios::binary) << "#!/bin/sh\n" << body;
    return StartUnixProgram("Z:\\bin\\sh " + name, folder.c_str());
}

}  // namespace

const char OtherPc::kLogFile[] = "other-pc.log";
const char OtherPc::kHostName[] = "FWOTHERPC";

OtherPc::Identity OtherPc::AnotherComputer()
{
    return Identity{FW_OTHER_PC_PREFIX, kHostName, ""};
}

// A prefix of its own: the computer's name is the one its wineserver started under, and the
// other computer's prefix may be running under kHostName for another test.
OtherPc::Identity OtherPc::AnotherSession(const std::string& userName)
{
    return Identity{FW_OTHER_SESSION_PREFIX, "", userName};
}

// The other PC's display is one of its own (the runner makes one when none is named): its
// desktop would otherwise share this display's clipboard with the other tests. Wine hands a
// program of the build machine its own environment as it found it. The other PC runs under the
// host name of its identity, in a namespace of its own (the test command runs as root), and
// Wine names the Windows user after USER.
OtherPc::OtherPc(const std::string& name, const std::string& test, const Identity& identity)
    : folder_(CurrentDirectory() + "\\" + name), prefix_(identity.prefix)
{
    RemoveTree(folder_);
    CreateDirectoryA(folder_.c_str(), nullptr);
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    const std::string unixProgram = UnixName(program);
    if (unixProgram.empty()) return;
    const std::string named =
        identity.hostName.empty()
            ? std::string()
            : "unshare -u sh -c 'hostname " + identity.hostName + " && exec \"$@\"' sh ";
    const std::string user =
        identity.userName.empty() ? std::string() : " USER=" + Quoted(identity.userName);
    const std::string body =
        "unset DISPLAY\n"
        "export FW_WINEPREFIX=" +
        Quoted(prefix_) + " FW_WINE_UNMANAGED=1 " + kRunVariable + "=1" + user + "\n" + named +
        Quoted(FW_WINE_RUN) + " " + Quoted(unixProgram) +
        " --gtest_also_run_disabled_tests --gtest_filter=" + Quoted(test) + " >" + kLogFile +
        " 2>&1\n" + "echo $? >" + kStatusFile + ".part\n" + "mv " + kStatusFile + ".part " +
        kStatusFile + "\n";
    started_ = RunScript(folder_, kScript, body);
}

OtherPc::~OtherPc()
{
    if (started_ && status_ == -2) Stop();
}

std::string OtherPc::Read(const std::string& file) const
{
    return ReadFile(folder_ + "\\" + file);
}

std::string OtherPc::WaitFor(const std::string& file,
                             const std::function<bool(const std::string&)>& check,
                             DWORD timeoutMs) const
{
    std::string content = Read(file);
    for (DWORD waited = 0; !check(content) && waited < timeoutMs; waited += 200) {
        if (!Read(kStatusFile).empty()) break;  // the other PC ended
        Sleep(200);
        content = Read(file);
    }
    return content;
}

int OtherPc::Stop(DWORD timeoutMs)
{
    if (!started_) return -1;
    Publish(folder_, kStopFile, "stop");
    std::string status = Read(kStatusFile);
    for (DWORD waited = 0; status.empty() && waited < timeoutMs; waited += 200) {
        Sleep(200);
        status = Read(kStatusFile);
    }
    if (status.empty()) {
        // Its Wine holds nothing but this run's programs.
        RunScript(folder_, "other-pc-end.sh", "WINEPREFIX=" + Quoted(prefix_) + " wineserver -k\n");
        status_ = -1;
        return status_;
    }
    status_ = std::atoi(status.c_str());
    return status_;
}

// The other PC's run starts in the shared folder.
std::string OtherPc::OwnFolder()
{
    static const std::string folder =
        GetEnvironmentVariableA(kRunVariable, nullptr, 0) > 0 ? CurrentDirectory() : "";
    return folder;
}

bool OtherPc::Stopping()
{
    const std::string folder = OwnFolder();
    return !folder.empty() &&
           GetFileAttributesA((folder + "\\" + kStopFile).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void OtherPc::Publish(const std::string& folder, const std::string& file, const std::string& bytes)
{
    const std::string path = folder + "\\" + file;
    const std::string part = path + ".part";
    std::ofstream(part, std::ios::binary | std::ios::trunc) << bytes;
    MoveFileExA(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}
