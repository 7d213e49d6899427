/*
 * Moves texts and attachments between the mail dialogs' controls and a MessageRecord, and runs the
 * dialogs themselves. Texts are limited on a by-value copy, so the caller's string stays whole.
 * Attachments are copied in both directions: CopyIntoList fills a list from one part of a record,
 * and AddFromList makes new files from the list for the record to take.
 */
#include "plugins/messages/maildialogs/MailDialogFields.h"

#include <cstdint>
#include <ctime>

#include <commctrl.h>

#include "plugins/messages/model/AttachedFile.h"
#include "plugins/messages/mailforms/LimitedText.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/maildialogs/AttachmentList.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "plugins/messages/window/NoticeContext.h"

namespace MailDialogFields {

namespace {

const size_t kLimit = 30000;

}  // namespace

bool SetLimitedText(HWND dialog, int id, std::string text)
{
    const bool cut = LimitText(&text, kLimit);
    SetDlgItemTextA(dialog, id, text.c_str());
    return cut;
}

void SetViewText(HWND dialog, int id, HINSTANCE module, std::string text)
{
    LimitTextWithNotice(&text, kLimit, NoticeContext(module, dialog).LoadText(IDS_MAIL_VIEW_CUT));
    SetDlgItemTextA(dialog, id, text.c_str());
}

void FocusAt(HWND dialog, int id, size_t position)
{
    HWND edit = GetDlgItem(dialog, id);
    SetFocus(edit);
    // Equal start and end give a bare caret with no selection.
    SendMessageA(edit, EM_SETSEL, position, static_cast<LPARAM>(position));
}

void CopyIntoList(const MessageRecord& record, bool answerPart, AttachmentList& list)
{
    const int count = answerPart ? record.GetReplyAttachmentCount() : record.GetAttachmentCount();
    for (int i = 0; i < count; ++i) {
        const AttachedFile* file =
            answerPart ? record.GetReplyAttachment(i) : record.GetAttachment(i);
        // A missing or nameless file is passed over; the others keep their order.
        if (file == nullptr || file->GetName() == nullptr) continue;
        list.AddFromMemory(file->GetName(), file->GetData(),
                           file->GetSize() > 0 ? static_cast<size_t>(file->GetSize()) : 0);
    }
}

int AddFromList(const AttachmentList& list, bool answerPart, MessageRecord* record)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        const AttachmentItem& item = list.GetEntry(i);
        // The record's files count their size in an int32_t, so a larger entry is refused before
        // the cast.
        if (item.Bytes().size() > static_cast<size_t>(INT32_MAX)) return 0;
        auto* file = new AttachedFile(
            item.Name().c_str(), static_cast<int32_t>(item.Bytes().size()), item.Bytes().data());
        // Once added, the file belongs to the record; an incomplete or refused one is still ours
        // to delete. Entries added before a failure stay in the record, so a caller that gives up
        // has to clear that part itself.
        const bool added = file->IsComplete() && (answerPart ? record->AddReplyAttachment(file)
                                                             : record->AddAttachment(file));
        if (!added) {
            delete file;
            return 0;
        }
    }
    return 1;
}

int32_t Now()
{
    return static_cast<int32_t>(std::time(nullptr));
}

int RunDialog(HINSTANCE module, int templateId, HWND owner, DLGPROC proc, void* context)
{
    // The list view class must be registered before a template that uses it is made, or the
    // dialog's creation fails.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCEA(templateId), owner, proc,
                                           reinterpret_cast<LPARAM>(context));
    // DialogBoxParamA reports failure as -1 or 0, and both come out as 0.
    return result == 1 || result == 2 ? static_cast<int>(result) : 0;
}

}  // namespace MailDialogFields
