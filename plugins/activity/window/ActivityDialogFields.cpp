/*
 * Holds the field handling shared by the activity dialogs: placing the dialog, limiting its edits,
 * filling them from an item and reading them back cut to a byte limit.
 */
#include "plugins/activity/window/ActivityDialogFields.h"

#include "plugins/activity/model/ActivityDate.h"
#include "plugins/activity/window/MirrelResources.h"
#include "plugins/shared/dialogs/DialogCenterer.h"
#include "foundation/EditByteLimit.h"
#include "foundation/ShiftJisCut.h"
#include "foundation/ResourceText.h"

#include <vector>

namespace ActivityDialogFields {

void Centre(HWND dialog, HWND owner)
{
    // With no owner, host is null, IsIconic is not asked and the null owner is passed on as it is.
    const HWND host = owner != nullptr ? GetParent(owner) : nullptr;
    const bool minimised = host != nullptr && IsIconic(host);
    DialogCenterer::CenterDialogOnOwner(dialog, minimised ? GetDesktopWindow() : owner);
}

void LimitTexts(HWND dialog)
{
    // The 80 and 600 here repeat kTitleBytes and kDetailsBytes in the header; change them
    // together.
    const struct {
        int id;
        size_t limit;  // the bytes the field stores
    } limits[] = {
        {IDC_MIRREL_REQUESTER_SECTION, 20},
        {IDC_MIRREL_REQUESTER_USER, 20},
        {IDC_MIRREL_WORKER_SECTION, 20},
        {IDC_MIRREL_WORKER_USER, 20},
        {IDC_MIRREL_TITLE, 80},
        {IDC_MIRREL_DETAILS, 600},
        {IDC_MIRREL_START, 11},
        {IDC_MIRREL_END, 11},
    };
    for (const auto& field : limits) EditByteLimit::ApplyToItem(dialog, field.id, field.limit);
}

void ShowTexts(HWND dialog, const ActivityItem& item, const ActivityClock& clock)
{
    const ActivityItem::Values& values = item.Data();
    SetDlgItemTextA(dialog, IDC_MIRREL_TITLE, values.title.c_str());
    SetDlgItemTextA(dialog, IDC_MIRREL_DETAILS, values.details.c_str());
    // The temporary string from Format lives until the whole call ends, so its c_str stays valid
    // while the control copies the text. An end of -1 means no end and leaves the field empty,
    // whereas the start has no such case.
    SetDlgItemTextA(dialog, IDC_MIRREL_START, ActivityDate::Format(values.start, clock).c_str());
    SetDlgItemTextA(dialog, IDC_MIRREL_END,
                    values.end == -1 ? "" : ActivityDate::Format(values.end, clock).c_str());
}

// A missing control and an empty one both give an empty string. The cut never splits a character:
// with a limit of 20 and a two-byte character on the 20th and 21st bytes, 19 bytes are returned.
std::string Read(HWND dialog, int id, size_t limit)
{
    const HWND edit = GetDlgItem(dialog, id);
    const int length = edit != nullptr ? GetWindowTextLengthA(edit) : 0;
    if (length <= 0) return std::string();
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(edit, text.data(), length + 1);
    return std::string(text.data(), ShiftJisCut::WholeLength(text.data(), limit));
}

}  // namespace ActivityDialogFields
