#pragma once

#include "support/DemoLogon.h"
#include "support/DialogDriver.h"

#include <windows.h>

#include <string>
#include <vector>

// A program folder laid out in the test's working directory: Vantor.exe, the fixture
// plug-ins under the names a test gives them, "Data\" with the demo organisation, "SYS\",
// "FERROWYN.INI" and a "CustomKey.txt" of its own so that its registry values are apart from
// other tests'. The last logon is the demo user of DemoLogon, whom the logon dialog offers.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& name);
    // A folder laid out before (by another program), used as it is: the same folder as another
    // PC that shares it sees it.
    static ProgramFolder At(const std::string& path);

    const std::string& Path() const { return path_; }
    // Copies the fixture library fixtureName (e.g. "fixture_plugin3") to relativeName.
    void AddFixture(const char* fixtureName, const std::string& relativeName) const;
    void WriteFile(const std::string& relativeName, const std::string& bytes) const;
    bool Exists(const std::string& relativeName) const;
    // The lines of "fixture.log" (empty when no fixture wrote one).
    std::vector<std::string> FixtureLog() const;
    std::string ReadFile(const std::string& relativeName) const;

    // Registry values of the program ("Vantor" sub-key), through the folder's CustomKey.txt.
    bool WriteBinary(const char* name, const void* data, DWORD size) const;
    bool ReadBinary(const char* name, void* data, DWORD size) const;
    // The text value, or "<missing>" when it cannot be read.
    std::string ReadString(const char* name) const;
    bool DeleteValue(const char* name) const;

private:
    struct LaidOut {};
    ProgramFolder(const std::string& path, LaidOut) : path_(path) {}

    std::string path_;
};

// The bound of a wait on the program: its logon dialog from the process's creation, its main
// window from the logon, a box or its end from a start. A start under Wine takes seconds on an
// idle machine and far longer on a loaded one (23 s to the logon dialog on one processor shared
// with 48 busy loops), and the start is the slowest of what the tests wait for. A wait ends as
// soon as its window is there, or the program has ended.
const DWORD kProgramWaitMs = 120000;

// Vantor.exe running in a program folder.
class VantorProcess {
public:
    struct Box {
        std::string caption;
        std::string text;
    };

    VantorProcess(const ProgramFolder& folder, const std::string& arguments = "");
    ~VantorProcess();

    bool Started() const { return process_.hProcess != nullptr; }
    // The visible main window, or null when none appeared within timeoutMs.
    HWND WaitForMainWindow(DWORD timeoutMs = kProgramWaitMs);
    // The logon dialog, or null when none appeared within timeoutMs.
    HWND WaitForLogonDialog(DWORD timeoutMs = kProgramWaitMs);
    // Types the password into the logon dialog and presses OK, as a user would; false when
    // no logon dialog came.
    bool LogOn(const char* password = DemoLogon::kPassword, DWORD timeoutMs = kProgramWaitMs);
    // Logs the offered user on and waits for the main window.
    HWND LogOnAndWait(DWORD timeoutMs = kProgramWaitMs);
    // Waits for the first message box, reads it and presses OK; false when none came.
    bool AnswerBox(Box* box, DWORD timeoutMs = kProgramWaitMs);
    // The same with another button of the box (IDRETRY, IDCANCEL, ...).
    bool AnswerBoxWith(Box* box, int button, DWORD timeoutMs = kProgramWaitMs);
    // The exit code, or -1 when the process did not end within timeoutMs.
    long WaitForExit(DWORD timeoutMs = kProgramWaitMs);
    // A top-level window of the process of that class (a dialog, a menu), or null.
    HWND FindWindowOfClass(const char* className, bool visibleOnly) const;
    // A shown dialog of the program that holds the control, or null: not only the first of
    // its dialogs, which may be another one above it.
    HWND FindDialogWith(int control) const;

private:
    PROCESS_INFORMATION process_ = {};
};

// The window of the data fixture plug-in ("D.DLL" from data_fixture) that takes the tests'
// probe messages, among the main window's children; null when there is none.
HWND FindDataProbe(HWND mainWindow);
// The first window of the class among the main window's children; null when there is none.
HWND FindChildOfClass(HWND mainWindow, const char* className);
// The first top-level window of the class in the process of anyWindow; null when there is none.
HWND FindTopLevelOfClass(HWND anyWindow, const char* className);

// The launcher button (a "Button" of the tool column) with the command id, or null.
HWND FindLauncherButton(HWND mainWindow, int id);
// Presses it as a click does: WM_COMMAND with the command and the button; false without one.
bool PressLauncherButton(HWND mainWindow, int id);

// The administration panel's window among the main window's children, or null.
HWND FindAdminPanel(HWND mainWindow);
// The point of the panel's client area on a line (lines are bands 30 pixels high from y 15).
POINT PanelLinePoint(int line);
// Clicks a line of the panel as the mouse would, by a posted press at PanelLinePoint.
void ClickPanelLine(HWND panel, int line);
