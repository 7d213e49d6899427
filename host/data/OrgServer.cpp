/*
 * Sends organisation changes to the server and keeps the copy in data_ in step with it. Additions,
 * deletions and links are checked locally, sent, and applied to data_ once the server agrees;
 * changes to a section, a user or the authorities are applied first and undone on refusal.
 * Requests for changes run under currentSession_, which the logon methods set, so a logon has to
 * come first. Failures end in ReportServerError, which turns the client's last status into a
 * message box.
 */
#include "host/data/OrgServer.h"

#include <cstring>
#include <memory>
#include <string>

#include "foundation/ByteOrder.h"
#include "foundation/MessageBoxSeam.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileFormat.h"
#include "host/data/OrgServerError.h"
#include "host/data/OrgServerImage.h"
#include "host/data/OrgServerPayload.h"
#include "foundation/WaitCursor.h"
#include "host/data/ServerWait.h"
#include "foundation/protocol/MainWindowMessages.h"

namespace {

const unsigned char kZeroBlock[20] = {};

}  // namespace

OrgServer::OrgServer(OrgData& data, OrgFileSystem& files) : data_(data), files_(files)
{
    client_.SetWaiter(&ServerWait::Instance());
}

void OrgServer::SetServer(const char* host, int port, long seconds)
{
    client_.SetServer(host, port, seconds, 0);
}

// Returns 0 so that a caller can report and fail in a single statement.
int OrgServer::Failed(int flag)
{
    ReportServerError(flag, nullptr, false);
    return 0;
}

// The first int32 of the reply data: the id that an add request was given.
int32_t OrgServer::ReplyId()
{
    // A reply too short for an int32 gives 0 instead of a read past its end.
    if (client_.GetReplyDataLength() < 4) return 0;
    return ByteOrder::ReadI32(client_.GetReplyData());
}

int OrgServer::DownloadOrgData(OrgData& data)
{
    if (!client_.GetOrgData(0, kZeroBlock, sizeof kZeroBlock)) {
        Failed(1);
        // Failed's own 0 is dropped here, as callers of the download get a code of its own for a
        // failed request.
        return kRequestFailed;
    }
    return OrgServerImage::WriteSnapshots(data, files_, client_.GetReplyData(),
                                          client_.GetReplyDataLength(), stamps_);
}

int32_t OrgServer::Logon(int flag, HWND owner)
{
    int32_t session = client_.Logon(data_.GetUserId(), data_.GetPassword().c_str());
    // Both sessions start out equal, and both become 0 when the logon is refused.
    normalSession_ = currentSession_ = session;
    if (session == 0) ReportServerError(flag, owner, false);
    return session;
}

int OrgServer::Logoff(int32_t session)
{
    // A session of 0 stands for the one kept from the last ordinary logon.
    return client_.Logoff(session != 0 ? session : normalSession_);
}

// A refused change keeps the old password, which is still the one the server holds.
int OrgServer::ChangePassword(const char* text)
{
    if (!client_.ChangePassword(currentSession_, data_.GetPassword().c_str(), text)) {
        ReportServerError(0, nullptr, true);
        return 0;
    }
    data_.SetPassword(text);
    return 1;
}

int32_t OrgServer::AdminLogon()
{
    // Only currentSession_ is replaced; the ordinary session waits in normalSession_ until
    // AdminLogoff takes it back.
    currentSession_ = client_.AdminLogon(data_.GetUserId(), data_.GetPassword().c_str());
    if (currentSession_ == 0) ReportServerError(1, nullptr, false);
    return currentSession_;
}

int OrgServer::AdminLogoff()
{
    // The request needs the admin session, so it goes out before the next line overwrites that
    // number. The switch back happens whatever the server answers.
    int result = client_.AdminLogoff(currentSession_);
    currentSession_ = normalSession_;
    normalSession_ = 0;
    data_.RankSections();
    return result;
}

int OrgServer::ServerCleanup()
{
    if (!client_.Cleanup(currentSession_, kCleanupTimeout, 0)) return Failed(1);
    return 1;
}

int OrgServer::ServerLogoffAll()
{
    WaitCursor wait;
    if (!client_.LogoffAll(currentSession_)) return Failed(1);
    return 1;
}

int OrgServer::ServerSetAuthorities(const uint8_t* matrix)
{
    uint8_t old[OrgData::kAuthoritySize];
    data_.GetAuthorities(old);
    data_.SetAuthorities(matrix);
    // The matrix follows its size as a little-endian int32: a size of 100 would give 100, 0, 0, 0.
    // The size must fit in one byte, or this initialiser does not compile.
    unsigned char payload[4 + OrgData::kAuthoritySize] = {OrgData::kAuthoritySize, 0, 0, 0};
    std::memcpy(payload + 4, matrix, OrgData::kAuthoritySize);
    if (client_.SetAuthorities(currentSession_, payload, sizeof payload)) return 1;
    data_.SetAuthorities(old);
    return Failed(1);
}

void OrgServer::ReportServerError(int flag, HWND owner, bool passwordMode)
{
    HWND mainWindow = static_cast<HWND>(data_.GetMainWindow());
    // Without a live main window nothing is shown or posted.
    if (!mainWindow || !IsWindow(mainWindow)) return;
    // Read once, before the box opens, so that the message posted afterwards carries the same
    // status the text was chosen for.
    int status = client_.GetLastStatus();
    OrgServerErrorBox box = OrgServerError::Choose(status, flag, passwordMode);
    if (box.icon == OrgServerErrorBox::kNone) return;
    UINT icon = box.icon == OrgServerErrorBox::kInformation ? MB_ICONINFORMATION : MB_ICONSTOP;
    ShowMessageBox(owner ? owner : mainWindow, box.text.c_str(), OrgServerError::kCaption,
                   icon | MB_TASKMODAL);
    if (box.forcedEndReason != 0) {
        // Posted, not sent: the failing request can return to its caller before the window handles
        // the forced end.
        PostMessage(mainWindow, MainWindowMessage::UM_FORCED_END,
                    static_cast<WPARAM>(box.forcedEndReason), status);
    }
}

int OrgServer::RefreshLogonUsers()
{
    if (!client_.GetLogonUsers(currentSession_)) return 0;
    int merged = logonUsers_.Merge(client_.GetReplyData(), client_.GetReplyDataLength());
    // A failed request, a failed merge and an empty list all give 0, and no error box appears.
    return merged > 0 ? merged : 0;
}

// The handlers share the block as input and output. Most set its result to 1 on success, but Link
// reads the child's id from that field and leaves it as it is. A null block or an unknown code
// gives 0.
int OrgServer::RunChange(OrgData&, int code, OrgCommandBlock* block)
{
    if (!block) return 0;
    switch (code) {
    case ORG_ADD_SECTION: return AddSection(block);
    case ORG_DELETE_SECTION: return DeleteSection(block);
    case ORG_CHANGE_SECTION: return ChangeSection(block);
    case ORG_ADD_USER: return AddUser(block);
    case ORG_DELETE_USER: return DeleteUser(block);
    case ORG_CHANGE_USER: return ChangeUser(block);
    case ORG_ADD_LINK: return Link(block, true);
    case ORG_REMOVE_LINK: return Link(block, false);
    default: return 0;
    }
}

int OrgServer::AddSection(OrgCommandBlock* block)
{
    auto* info = static_cast<SectionInfo*>(block->text);
    if (!CanAddSection(data_, info)) return 0;
    if (!client_.AddSection(currentSession_, info->name, info->parentId)) return Failed(1);
    int32_t id = ReplyId();
    // An id already in data_ is refused, since two records would otherwise answer to it.
    if (!IsPlainSection(id) || data_.FindSection(id)) return 0;
    info->sectionId = id;
    // A new section is ordered by its id, so id 57 gets order 57; the caller sees both values in
    // its own info.
    info->displayOrder = static_cast<uint32_t>(id);
    data_.AddSection(id, info->name, info->displayOrder);
    data_.AddRelation(info->parentId, id, kRelationPrimary);
    data_.RankSections();
    block->result = 1;
    return 1;
}

int OrgServer::DeleteSection(OrgCommandBlock* block)
{
    // The pair holds the parent first and the section second; the server is told only the section.
    const auto* pair = static_cast<const int32_t*>(block->text);
    if (!CanDeleteSection(data_, pair)) return 0;
    if (!client_.DeleteSection(currentSession_, pair[1])) return Failed(1);
    data_.RemoveRelation(pair[0], pair[1], kRelationPrimary);
    data_.RankSections();
    block->result = 1;
    return 1;
}

// The section is changed here first (so that a move below itself is refused before anything is
// sent) and put back as it was when the server refuses the change.
int OrgServer::ChangeSection(OrgCommandBlock* block)
{
    auto* info = static_cast<SectionInfo*>(block->text);
    RelationRecord* moved = nullptr;
    // On success the section may already hang below its new parent, with moved pointing at the
    // relation concerned; block->id is the parent it had before.
    SectionRecord* section = PlaceChangedSection(data_, block->id, info, moved);
    if (!section) return 0;
    // A copy of the whole record, because the name and order are overwritten before the server has
    // answered.
    SectionRecord saved = *section;
    int32_t sectionId = info->sectionId;
    // The root section has no parent, so 0 is sent whatever info holds.
    int32_t newParent = sectionId != ORG_ROOT_SECTION ? info->parentId : 0;
    // strnlen stops at the array's end if the name has no NUL, and CopyText adds one in the
    // record.
    OrgFileFormat::CopyText(section->name, sizeof section->name, info->name,
                            ::strnlen(info->name, sizeof info->name));
    section->displayOrder = info->displayOrder;
    data_.RankSections();
    if (client_.ChangeSection(currentSession_, sectionId, info->name, newParent,
                              static_cast<int32_t>(info->displayOrder))) {
        block->result = 1;
        return 1;
    }
    *section = saved;
    // The old parent goes back before the ranking, which would otherwise be worked out from the
    // refused position.
    if (moved) data_.SetRelationParent(moved, block->id);
    data_.RankSections();
    return Failed(1);
}

int OrgServer::AddUser(OrgCommandBlock* block)
{
    auto* info = static_cast<UserInfo*>(block->text);
    if (!CanAddUser(data_, info)) return 0;
    std::vector<unsigned char> payload = OrgServerPayload::AddUser(*info);
    if (!client_.AddUser(currentSession_, payload.data(), static_cast<int>(payload.size())))
        return Failed(1);
    int32_t id = ReplyId();
    if (!IsUserId(id) || data_.FindUser(id)) return 0;
    // The record takes its id as an argument, because info still lacks the new one at this point.
    std::unique_ptr<UserRecord> user = NewUserRecord(id, *info);
    info->userId = id;
    info->displayOrder = 0;
    data_.AddUser(std::move(user));
    data_.AddRelation(info->sectionId, id, kRelationPrimary);
    block->result = 1;
    return 1;
}

int OrgServer::DeleteUser(OrgCommandBlock* block)
{
    const auto* pair = static_cast<const int32_t*>(block->text);
    // Looked up before the request, so a user who may not be deleted never reaches the server, and
    // the same relation is then detached.
    RelationRecord* relation = FindDeletableUser(data_, pair);
    if (!relation) return 0;
    if (!client_.DeleteUser(currentSession_, pair[1])) return Failed(1);
    DetachUser(data_, relation, pair[1]);
    block->result = 1;
    return 1;
}

// Like a section, the user is changed here first and put back when the server refuses.
int OrgServer::ChangeUser(OrgCommandBlock* block)
{
    auto* info = static_cast<UserInfo*>(block->text);
    if (!info) return 0;
    // The list, when given, points at the id the user has now, while info holds the wanted one:
    // 1200 in the list and 1300 in info renumbers user 1200 to 1300.
    int32_t oldId = block->list ? *block->list : info->userId;
    UserRecord* user = data_.FindUser(oldId);
    if (!user) return 0;
    // Kept on the heap because a user record is about 4 KB.
    auto saved = std::make_unique<UserRecord>(*user);
    // The password and the parent section live outside the user's record, so the copy above would
    // not bring them back.
    std::string savedPassword = data_.GetPassword();
    int32_t savedSection = data_.PrimaryParent(oldId);
    if (!ChangeUserLocally(data_, block->id, *info, oldId)) return 0;
    std::vector<unsigned char> payload = OrgServerPayload::ChangeUser(oldId, *info);
    if (client_.ChangeUser(currentSession_, payload.data(), static_cast<int>(payload.size()))) {
        block->result = 1;
        return 1;
    }
    // By now the user is found under the new id. The rename back comes before the relation is
    // looked up, as that search uses oldId.
    user = data_.FindUser(info->userId);
    if (info->userId != oldId) data_.RenameUser(user, oldId);
    *user = *saved;
    // With block->id 10 and info->sectionId 20, the relation now sits under 20 and is handed back
    // to the section saved above.
    bool moved = info->sectionId != block->id;
    if (RelationRecord* relation =
            moved ? data_.FindRelation(info->sectionId, oldId, 1) : nullptr) {
        data_.SetRelationParent(relation, savedSection);
    }
    data_.SetPassword(savedPassword.c_str());
    return Failed(1);
}

// The server takes the other end of the link from the session.
int OrgServer::Link(OrgCommandBlock* block, bool add)
{
    int32_t parent = block->id;
    // Here result is an input, the id of the child to link or unlink.
    int32_t child = block->result;
    if (add) {
        // A new link must pass CanLink, while a removal needs the relation to exist; otherwise
        // nothing is sent.
        if (!CanLink(data_, parent, child)) return 0;
    } else if (!data_.FindRelation(parent, child, 5)) {
        return 0;
    }
    std::vector<unsigned char> payload = OrgServerPayload::Link(add, child);
    if (!client_.Link(currentSession_, payload.data(), static_cast<int>(payload.size())))
        return Failed(0);
    if (add) {
        data_.AddRelation(parent, child, kRelationSecondary);
        return 1;
    }
    // The server has already dropped the link; the answer is that of the local removal.
    return data_.RemoveRelation(parent, child, kRelationSecondary);
}
