#pragma once
// One PC of the chart's program tests: a program folder with the chart's stand-in as
// SYS\Lunnet.DLL, its user logged on, and the helpers that read the fixtures' log and report the
// chart's rows for the display's pointer.

#include "ChartTestOrg.h"

#include "host/shell/VantorResources.h"

#include "support/OrgChartProbe.h"
#include "support/PointerInput.h"
#include "support/ProgramFolder.h"

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

const DWORD kTimeoutMs = 20000;
const int kOrganisationButton = IDC_VANTOR_ORGANISATION;  // the logon dialog's

struct Place {
    std::string pane;
    int32_t id = 0;
    RECT rect = {};
    POINT Centre() const { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
    // On the name, clear of the picture.
    POINT Name() const { return {rect.left + 30, (rect.top + rect.bottom) / 2}; }
};

// One PC: its program folder with the chart's stand-in and, as its one plug-in, the selector's
// (M.DLL), laid out for its data by `layout`; its user logged on, and the chart's window.
struct ChartPc {
    using Layout = std::function<void(const ProgramFolder&)>;

    ChartPc(const std::string& name, const Layout& layout,
            const char* password = ChartTestOrg::kPassword, bool openHostSelector = false)
        : folder(name), program(Prepared(folder, layout))
    {
        if (openHostSelector) {
            HWND logon = program.WaitForLogonDialog();
            if (logon) PostMessageA(logon, WM_COMMAND, kOrganisationButton, 0);
            Sleep(500);
        }
        if (program.LogOn(password)) mainWindow = program.WaitForMainWindow();
        for (DWORD waited = 0; mainWindow && !chart && waited < kTimeoutMs; waited += 50) {
            chart = FindChildOfClass(mainWindow, OrgChartProbe::kChartClass);
            if (!chart) Sleep(50);
        }
        if (mainWindow) {
            SetWindowPos(mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE);
            Sleep(300);
        }
    }

    // Folder mode on the data folder at dataPath, with the test organisation written into the
    // program folder's own "Data" and its viewer offered.
    static Layout FolderMode(const std::string& dataPath)
    {
        return [dataPath](const ProgramFolder& folder) {
            if (dataPath == "Data") ChartTestOrg::WriteTo(folder);
            folder.WriteFile("FERROWYN.INI", "DATA_PATH " + dataPath + "\r\nACCESS_MODE 1\r\n");
            folder.WriteBinary("UserID", &ChartTestOrg::kViewer, sizeof ChartTestOrg::kViewer);
        };
    }

    static const ProgramFolder& Prepared(const ProgramFolder& folder, const Layout& layout)
    {
        folder.AddFixture("orgchart_fixture", "SYS\\Lunnet.DLL");
        folder.AddFixture("selector_fixture", "M.DLL");
        layout(folder);
        return folder;
    }

    // The fixture's log lines that begin with who and prefix, without who.
    std::vector<std::string> Lines(const std::string& prefix,
                                   const std::string& who = "orgchart_fixture ") const
    {
        std::vector<std::string> lines;
        for (const std::string& line : folder.FixtureLog()) {
            if (line.rfind(who + prefix, 0) == 0) lines.push_back(line.substr(who.size()));
        }
        return lines;
    }

    // The first line with the prefix after the first `before` of them, or "" when none came.
    std::string WaitFor(const std::string& prefix, size_t before,
                        const std::string& who = "orgchart_fixture ") const
    {
        for (DWORD waited = 0; waited < kTimeoutMs; waited += 50) {
            const std::vector<std::string> lines = Lines(prefix, who);
            if (lines.size() > before) return lines[before];
            Sleep(50);
        }
        return "";
    }

    // Posts a probe message and waits for its line.
    std::string Drive(UINT message, WPARAM wParam, LPARAM lParam, const std::string& prefix)
    {
        const size_t before = Lines(prefix).size();
        PostMessageA(chart, message, wParam, lParam);
        return WaitFor(prefix, before);
    }

    // The rows a report lists, by "pane id" ("strip 20", "arrow users 100", ...).
    std::map<std::string, Place> Report(UINT message = OrgChartProbe::kReportRows)
    {
        const size_t before = Lines("rows end").size();
        const size_t first = folder.FixtureLog().size();
        PostMessageA(chart, message, 0, 0);
        WaitFor("rows end", before);
        std::map<std::string, Place> places;
        const std::vector<std::string> log = folder.FixtureLog();
        for (size_t i = first; i < log.size(); ++i) {
            std::istringstream line(log[i]);
            std::string who, kind;
            Place place;
            line >> who >> kind >> place.pane >> place.id >> place.rect.left >> place.rect.top >>
                place.rect.right >> place.rect.bottom;
            if (kind == "rows") break;
            if (kind == "chooser") chooser = log[i].substr(who.size() + 1);
            if (kind != "row" && kind != "arrow") continue;
            const std::string key =
                (kind == "arrow" ? "arrow " : "") + place.pane + " " + std::to_string(place.id);
            places[key] = place;
        }
        return places;
    }

    // A click's line, or "" when the click sent nothing within a moment.
    std::string ClickAndSee(POINT at, const std::string& prefix, DWORD waitMs = kTimeoutMs,
                            bool right = false)
    {
        const size_t before = Lines(prefix).size();
        ClickAt(at, right);
        for (DWORD waited = 0; waited < waitMs; waited += 50) {
            const std::vector<std::string> lines = Lines(prefix);
            if (lines.size() > before) return lines[before];
            Sleep(50);
        }
        return "";
    }

    ProgramFolder folder;
    VantorProcess program;
    HWND mainWindow = nullptr;
    HWND chart = nullptr;
    std::string chooser;  // the last chooser report's first line
};

inline std::vector<std::string> Keys(const std::map<std::string, Place>& places,
                                     const std::string& pane)
{
    std::vector<std::string> ids;
    for (const auto& entry : places) {
        if (entry.second.pane == pane && entry.first.rfind("arrow", 0) != 0) {
            ids.push_back(std::to_string(entry.second.id));
        }
    }
    return ids;
}
