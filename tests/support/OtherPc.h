#pragma once
// This test program run once more in a Wine prefix of its own, as a second PC with a Wine of
// its own beside this one on a shared folder: one test of the program (a DISABLED_ one, which
// a plain run passes over) runs there, in a folder of this run's working directory, on a
// display of its own. The two talk through files in that folder. Windows of one prefix are
// not seen from the other; files, share modes and locks are held apart the way two PCs hold
// them.

#include <windows.h>

#include <functional>
#include <string>

class OtherPc {
public:
    // The host name the other PC runs under, which Wine gives its programs as the computer's
    // name: a program that tells PCs apart by their names sees two.
    static const char kHostName[];

    // Who the other PC is: the Wine prefix it runs in, the host name its programs see as the
    // computer's name (empty: this PC's) and the name they see as the Windows user's (empty:
    // this PC's).
    struct Identity {
        std::string prefix;
        std::string hostName;
        std::string userName;
    };
    // Another computer: the build's other prefix, under kHostName.
    static Identity AnotherComputer();
    // Another session of this computer, as a terminal server or PCs cloned from one image
    // have: a prefix of its own, under this PC's host name, as another Windows user.
    static Identity AnotherSession(const std::string& userName);

    // Starts the test (its full name, "Suite.DISABLED_Name") in the other prefix, in the folder
    // name of the working directory, made anew. Whether it started is Started().
    OtherPc(const std::string& name, const std::string& test,
            const Identity& identity = AnotherComputer());
    // Asks the other PC to stop and waits for its end (Stop).
    ~OtherPc();
    OtherPc(const OtherPc&) = delete;
    OtherPc& operator=(const OtherPc&) = delete;

    bool Started() const { return started_; }
    // The shared folder as this program names it.
    const std::string& Folder() const { return folder_; }
    // The file of the shared folder that the other PC wrote last, or "" without one.
    std::string Read(const std::string& file) const;
    // Waits up to timeoutMs until the file's content passes the check; the content last read.
    std::string WaitFor(const std::string& file,
                        const std::function<bool(const std::string&)>& check,
                        DWORD timeoutMs) const;
    // Asks the other PC to end and waits up to timeoutMs; its test's exit status, or -1 when
    // it did not end (its Wine is then ended), and what it wrote meanwhile in Log().
    int Stop(DWORD timeoutMs = 60000);
    std::string Log() const { return Read(kLogFile); }

    // In the other PC's run: the shared folder, or "" in a plain run.
    static std::string OwnFolder();
    // In the other PC's run: whether the first one asked it to stop.
    static bool Stopping();
    // Writes a file of the shared folder whole: the reader never sees a part of it.
    static void Publish(const std::string& folder, const std::string& file,
                        const std::string& bytes);

private:
    static const char kLogFile[];
    std::string folder_;
    std::string prefix_;  // the other PC's Wine prefix
    bool started_ = false;
    int status_ = -2;
};
