/*
 * Does the work the message dialogs have in common: starting a modal template, filling the
 * deadline list, building a recipient's line and moving the controls into a MessageRecord. The
 * functions keep no state of their own; dialog, module and record come from the caller.
 * ReadWritten is the step before a dialog closes with success, and it calls ReadMarks once there
 * is text.
 */
#include "plugins/messages/dialogs/DialogParts.h"

#include <ctime>

#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/HostQuerySender.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/dialogs/DeadlineChoices.h"
#include "plugins/messages/dialogs/DialogResources.h"
#include "plugins/shared/dialogs/DialogItemText.h"

namespace {

// A name of the organisation (32 bytes at most) and its end.
const int kNameSize = 33;

}  // namespace

namespace DialogParts {

// Returns only when the dialog has ended, with the value given to EndDialog, so the context may
// live on the caller's stack. A dialog that cannot be created gives 0 or -1.
INT_PTR Run(HINSTANCE module, int templateId, HWND parent, DLGPROC procedure, void* context)
{
    return DialogBoxParamA(module, MAKEINTRESOURCEA(templateId), parent, procedure,
                           reinterpret_cast<LPARAM>(context));
}

// Without a parent section the line starts with the blank.
std::string UserLine(HostQuerySender& sender, int32_t user)
{
    char section[kNameSize] = {};
    char name[kNameSize] = {};
    HostQueries queries(sender);
    const int32_t parent = queries.GetParent(user);
    if (parent >= 0) queries.GetSectionName(parent, section, sizeof section);
    OrgQueryProxy(sender).GetNameText(user, 0, name, sizeof name);
    return std::string(section) + " " + name;
}

void FillChoices(HWND dialog, int comboId, HINSTANCE module, int index)
{
    HWND combo = GetDlgItem(dialog, comboId);
    // A string's position later serves as its choice index, so the combo box must not sort its
    // strings.
    for (int i = 0; i < DeadlineChoices::kCount; ++i) {
        char text[40] = {};
        LoadStringA(module, DeadlineChoices::StringId(i), text, sizeof text);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    const bool inTable = index >= 0 && index < DeadlineChoices::kCount;
    SendMessageA(combo, CB_SETCURSEL,
                 inTable ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
}

void ReadMarks(HWND dialog, MessageRecord* record)
{
    const bool urgent = IsDlgButtonChecked(dialog, IDC_QUELM_URGENT) == BST_CHECKED;
    const bool secret = IsDlgButtonChecked(dialog, IDC_QUELM_SECRET) == BST_CHECKED;
    record->SetUrgent(urgent ? 1 : 0);
    record->SetKind(secret ? MessageRecord::kKindSecret : MessageRecord::kKindMessage);
}

bool ReadWritten(HWND dialog, MessageRecord* record)
{
    const std::string text = DialogItemText(dialog, IDC_QUELM_TEXT);
    // Checked before the record is touched, so a refused send changes nothing in it.
    if (text.empty()) {
        SetFocus(GetDlgItem(dialog, IDC_QUELM_TEXT));
        return false;
    }
    record->SetText(text.c_str());
    ReadMarks(dialog, record);
    return true;
}

int32_t Now()
{
    return static_cast<int32_t>(std::time(nullptr));
}

// The mask drops the top bit, so the value starts again from 0 about every 24.9 days and a larger
// tick need not be a later one.
int32_t Tick()
{
    return static_cast<int32_t>(GetTickCount() & 0x7FFFFFFFu);
}

}  // namespace DialogParts
