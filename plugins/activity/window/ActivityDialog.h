#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"

#include "plugins/activity/model/ActivityEditRules.h"
#include "plugins/activity/model/ActivityItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ActivityClock;
class OrgQueryProxy;
class SelectUserControl;

// The dialog in which the user makes a new activity or changes one of his own (template 101):
// requester and worker as section and user names, each picked in the organisation chart inside
// the dialog (control 1031) while one of its fields has the focus, or typed in by hand (a
// free-text party, shown on pale yellow); title, details, the period, "important",
// "completed" and "paste to the desktop", which is offered only while a party picked from the
// chart is the user and the activity is open. OK refuses an empty field, a party check that
// fails (string 19), a bad date or an end before the start, each on its field.
class ActivityDialog {
public:
    enum Mode { kCreate = 0, kChange = 1 };
    // The four ids of the two parties: section and user of the requester and of the worker.
    struct Ids {
        int32_t requesterSection = 0, requester = 0, workerSection = 0, worker = 0;
    };
    struct Setup {
        int mode = kCreate;
        std::vector<int32_t> actsFor;  // the users whom the user serves as secretary
        int toDesktop = 0;             // the item has a desktop label
        int32_t user = 0;
        Ids ids;  // the parties a new activity starts with; a change takes the item's
    };

    // organisation: the host's main window, which answers the selector's queries. None of the
    // arguments is owned.
    ActivityDialog(HINSTANCE instance, HWND owner, HWND organisation, OrgQueryProxy& org,
                   const ActivityClock& clock);
    ~ActivityDialog();

    ActivityDialog(const ActivityDialog&) = delete;
    ActivityDialog& operator=(const ActivityDialog&) = delete;

    // 1 after OK with item filled, 2 on Cancel or close, -1 when the dialog could not be made.
    INT_PTR Run(ActivityItem* item, const Setup& setup);
    // What OK left: the desktop box and the parties' ids.
    int ToDesktop() const { return toDesktop_; }
    const Ids& Chosen() const { return ids_; }

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnInit();
    void OnCommand(int id, int code);
    INT_PTR OnColour(HDC dc, HWND edit);
    void OnPick(int32_t user);
    void OnOK();
    void OnNameChanged(int id);
    void OnDateChanged(int id);
    void OnFocus(int id, bool gained);
    void ShowParty(int party);
    void ShowHint();
    void ApplyPasteRule();
    std::string Text(int id, size_t limit) const;
    std::string OrgName(int32_t id, int isSection) const;

    HINSTANCE instance_;
    HWND owner_;
    HWND organisation_;
    OrgQueryProxy& org_;
    const ActivityClock& clock_;
    std::unique_ptr<SelectUserControl> selector_;
    GdiBrush freeTextBrush_;
    HWND dialog_ = nullptr;
    ActivityItem* item_ = nullptr;
    Setup setup_;
    Ids ids_;
    int requesterFreeText_ = 0;
    int workerFreeText_ = 0;
    int party_ = 0;  // the party the selector fills: 0 none, 1 requester, 2 worker
    int toDesktop_ = 0;
    bool filling_ = false;  // the dialog writes its own fields: no change of theirs counts
};
