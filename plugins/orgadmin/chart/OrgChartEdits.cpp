// The organisation chart's edit commands: from the rows' edit menu and from the host's
// administration panel, whose lines 0-5 send commands 130-135 with a CommandItem.
#include "plugins/orgadmin/chart/OrgChartWindow.h"

#include <cstring>

#include "plugins/shared/orgselect/CommandItem.h"
#include "plugins/orgadmin/chart/ChartNotices.h"
#include "plugins/orgadmin/chart/ChartResources.h"
#include "plugins/orgadmin/model/ChartEdits.h"
#include "plugins/orgadmin/model/ChartRowMenu.h"
#include "plugins/orgadmin/model/OrgLink.h"
#include "plugins/orgadmin/window/OrgChartResources.h"
#include "plugins/orgadmin/window/StackedPanes.h"

namespace Lunnet {

namespace {

// Asks the host for the section's record and drops it: only the answer 1 counts. An id that is not
// a section's is turned away first, without a query.
bool IsReadableSection(OrgLink& link, int32_t id)
{
    if (!OrgLink::IsSectionId(id)) return false;
    SectionInfo info{};
    info.sectionId = id;
    return link.Query().GetSectionInfo(&info) == 1;
}

bool IsReadableUser(OrgLink& link, int32_t id)
{
    if (OrgLink::IsSectionId(id)) return false;
    // Starts at a non-zero value, so a query that leaves it untouched counts as unreadable; only a
    // status of 0 passes.
    int32_t status = 2;
    link.Query().GetUserInfoStatus(id, &status);
    return status == 0;
}

// Tells which kind of id the command carries. Adding a user is not among these, because its item
// is the section that takes the new user.
bool IsUserCommand(int command)
{
    return command == ChartCommand::kChangeUser || command == ChartCommand::kDeleteUser;
}

}  // namespace

// Edit commands come in edit mode alone, for an entry the host knows.
void OrgChartWindow::OnEditCommand(int command, const CommandItem& item)
{
    // The flag becomes 2 with the host's administrator notice and goes back to 1 at a re-logon;
    // outside edit mode the command is dropped without a message.
    if (editFlag_ != 2) return;
    const bool userCommand = IsUserCommand(command);
    // Commands up to kDeleteUser need a record the host can read, of the kind the command works
    // on. The ones above it are moves, which need only a parent in the tree.
    const bool known =
        command <= ChartCommand::kDeleteUser
            ? (userCommand ? IsReadableUser(*link_, item.id) : IsReadableSection(*link_, item.id))
            : link_->GetParent(item.id) >= 0;
    if (!known) {
        Refused();
        return;
    }
    switch (command) {
    case ChartCommand::kAddSection: AddSection(item); break;
    case ChartCommand::kChangeSection: ChangeSection(item.id); break;
    case ChartCommand::kDeleteSection: DeleteSection(item); break;
    case ChartCommand::kAddUser: AddUser(item); break;
    case ChartCommand::kChangeUser: ChangeUser(item.id); break;
    case ChartCommand::kDeleteUser: DeleteUser(item); break;
    default: MoveEntry(command, item.id); break;
    }
}

// "続けて追加" opens the next dialog under the section shown, where the last one was left.
void OrgChartWindow::AddSection(const CommandItem& item)
{
    // Checked anew on each round, since the parent can change between two dialogs.
    int32_t parent = item.id;
    for (;;) {
        if (ChartEdits::CanAddSectionUnder(*link_, parent) != 1) {
            ChartNotices::Show(GetHwnd(), module_, IDS_LUNNET_TOO_DEEP_TO_ADD, IDS_ORGCHART_NOTICE,
                               MB_ICONINFORMATION);
            break;
        }
        // Made once per run: each round has a new dialog object, so the place must outlive it. The
        // reset after the loop makes the next command start centred again.
        if (!dialogPlace_) dialogPlace_ = std::make_unique<DialogPlace>();
        SectionDialog dialog(module_, host_, *link_);
        const INT_PTR result = dialog.Add(GetHwnd(), parent, dialogPlace_.get());
        // A failed change also redraws the chart; the dialog has already told the user. This comes
        // before ShownSection is read below, so the next round starts from the section the rebuild
        // left shown.
        if (result != kDialogCancelled) ShowChanged(parent);
        if (result != kDialogAddAnother) break;
        parent = link_->ShownSection();
    }
    dialogPlace_.reset();
}

void OrgChartWindow::ChangeSection(int32_t section)
{
    SectionInfo info{};
    info.sectionId = section;
    if (link_->Query().GetSectionInfo(&info) != 1) {
        Refused();
        return;
    }
    // The parent comes from the chart's tree and replaces whatever the record held.
    info.parentId = link_->GetParent(section);
    SectionDialog dialog(module_, host_, *link_);
    if (dialog.Change(GetHwnd(), info) != kDialogCancelled) ShowChanged(section);
}

void OrgChartWindow::DeleteSection(const CommandItem& item)
{
    if (ChartEdits::CanDeleteSection(*link_, item.id) != 1) {
        ChartNotices::Show(GetHwnd(), module_, IDS_LUNNET_NOT_EMPTY, IDS_LUNNET_NOT_EMPTY_CAPTION,
                           MB_ICONINFORMATION);
        return;
    }
    if (ConfirmDelete(item, IDS_LUNNET_DELETE_SECTION_CAPTION) != 1) return;
    // Read before the delete, while the section still has its place in the tree.
    const int32_t parent = link_->GetParent(item.id);
    ChartNotices::ShowOutcome(GetHwnd(), module_,
                              ChartEdits::DeleteSection(link_->Query(), item.id));
    ShowChanged(parent >= 0 ? parent : ORG_ROOT_SECTION);
}

// Same loop as AddSection, but with no depth check, as a user adds no level.
void OrgChartWindow::AddUser(const CommandItem& item)
{
    int32_t section = item.id;
    for (;;) {
        if (!dialogPlace_) dialogPlace_ = std::make_unique<DialogPlace>();
        UserDialog dialog(module_, host_, *link_);
        const INT_PTR result = dialog.Add(GetHwnd(), section, dialogPlace_.get());
        if (result != kDialogCancelled) ShowChanged(section);
        if (result != kDialogAddAnother) break;
        section = link_->ShownSection();
    }
    dialogPlace_.reset();
}

void OrgChartWindow::ChangeUser(int32_t user)
{
    auto info = std::make_unique<UserInfo>();
    // The record goes out zeroed except for the user's id, which says whom to read.
    std::memset(info.get(), 0, sizeof(UserInfo));
    info->userId = user;
    if (link_->Query().GetUserInfo(info.get()) != 1) {
        Refused();
        return;
    }
    const int32_t parent = link_->GetParent(user);
    // Without a parent in the tree the record keeps its own section, and ShowChanged then gets the
    // negative value and opens the root.
    if (parent >= 0) info->sectionId = parent;
    UserDialog dialog(module_, host_, *link_);
    if (dialog.Change(GetHwnd(), *info) != kDialogCancelled) ShowChanged(parent);
}

void OrgChartWindow::DeleteUser(const CommandItem& item)
{
    if (ChartEdits::CanDeleteUser(*link_, item.id) != 1) {
        ChartNotices::Show(GetHwnd(), module_, IDS_LUNNET_DELETE_SELF,
                           IDS_LUNNET_DELETE_SELF_CAPTION, MB_ICONWARNING);
        return;
    }
    if (ConfirmDelete(item, IDS_LUNNET_DELETE_USER_CAPTION) != 1) return;
    const int32_t parent = link_->GetParent(item.id);
    ChartNotices::ShowOutcome(GetHwnd(), module_, ChartEdits::DeleteUser(link_->Query(), item.id));
    ShowChanged(parent);
}

// The host's own answer is not needed: the section is shown as the host now holds it.
void OrgChartWindow::MoveEntry(int command, int32_t id)
{
    // The parent is what gets opened again afterwards, so the moved entry is seen among its
    // neighbours.
    const int32_t parent = link_->GetParent(id);
    if (parent < 0) return;
    link_->Move(id, ChartEdits::MoveKind(command));
    panes_->Open(parent, 1);
}

int OrgChartWindow::ConfirmDelete(const CommandItem& item, int caption)
{
    // An item that carries no name gets the one the chart holds for its id, so the question still
    // names the entry.
    const RefString name = item.name.GetLength() > 0 ? item.name : link_->GetName(item.id);
    const std::string text = LoadText(module_, IDS_LUNNET_CONFIRM_OPEN) +
                             static_cast<const char*>(name) +
                             LoadText(module_, IDS_LUNNET_CONFIRM_CLOSE);
    // Cancel is the default: Enter deletes nothing.
    return ChartNotices::ShowWithIcon(GetHwnd(), module_, text, caption,
                                      MB_OKCANCEL | MB_DEFBUTTON2 | MB_TASKMODAL) == IDOK
               ? 1
               : 0;
}

void OrgChartWindow::Refused()
{
    ChartNotices::ShowOutcome(GetHwnd(), module_, ChartEdits::kRefused);
}

void OrgChartWindow::ShowChanged(int32_t section)
{
    // A negative section, such as the -1 of an entry without a parent, becomes the root. The
    // current mode is passed back in, so the rebuild does not switch it.
    panes_->Rebuild(section >= 0 ? section : ORG_ROOT_SECTION, panes_->Mode());
}

}  // namespace Lunnet
