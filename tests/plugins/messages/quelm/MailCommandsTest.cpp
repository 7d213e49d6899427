// The message window's mail commands in-process over the host's real data service, their
// dialogs answered through their controls: a new mail and a forward stored and queued, the
// forward without the original's addresses and with its attachments; the view with and
// without attachments and a removal written back; the answer; the address book's view kept
// also after Cancel; the sender's address filed; the complaint mail.
#include "plugins/messages/quelm/MailCommands.h"

#include "plugins/messages/model/FakeOrganisation.h"
#include "plugins/messages/model/ReceivedMail.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/messages/mailforms/AddressBook.h"
#include "plugins/messages/mailforms/AddressBookView.h"
#include "plugins/messages/model/AttachedFile.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/MessageListModel.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/MessageSettings.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/messages/model/MessageWrites.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "plugins/messages/view/MessageWindowCommands.h"
#include "plugins/messages/window/QuelmResources.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/BoxRecorder.h"
#include "support/DialogDriver.h"
#include "support/ServiceDataSender.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace MessageWindowCommand;

const int32_t kUser = 10005;
const int32_t kVersion = 0x00010000;
const char kFolder[] = "mail_commands_data";
const int32_t kSent = 1765500000;

ServiceDataSender* g_service = nullptr;
std::vector<LPARAM> g_timers;

// The host's main window: the dialogs' data requests go to the service, their holds of the
// host's timers are counted.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == MainWindowMessage::UM_TIMERS_ENABLE) {
        g_timers.push_back(lParam);
        return 0;
    }
    if (msg >= MainWindowMessage::UM_DATA_QUERY && msg <= MainWindowMessage::UM_DATA_RELEASE_ALL)
        return g_service->Send(msg, reinterpret_cast<DataRequest*>(wParam), lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class Feedback : public WriteFeedback {
public:
    int AskRetry(int noticeId) override
    {
        told.push_back(noticeId);
        return 0;
    }
    void Tell(int noticeId) override { told.push_back(noticeId); }
    int AskDeleteExpired() override { return 0; }
    void BeginProgress(int, int) override {}
    void StepProgress(int) override {}
    void EndProgress() override {}
    void BeginBusy() override {}
    void EndBusy() override {}
    void FetchAndFire() override {}
    void Log(const std::string&) override {}

    std::vector<int> told;
};

// The mail library's boxes: mails to store once, and what was queued.
class Mailboxes : public MailQueue {
public:
    int GetReceivedCount() override { return static_cast<int>(received.size()); }
    SpoolEntry* FetchReceived(MessageRecord* out) override
    {
        if (received.empty()) return nullptr;
        received.back()->CopyTo(out);
        return reinterpret_cast<SpoolEntry*>(received.back().get());
    }
    void ReleaseReceived(SpoolEntry*) override { received.pop_back(); }
    // What the mail carries: its To addresses and its answer's text.
    struct Queued {
        std::vector<std::string> to;
        std::string replyText;
    };
    void Queue(const MessageRecord& mail) override
    {
        Queued sent;
        for (int i = 0; i < mail.GetToCount(); ++i) sent.to.push_back(mail.GetTo(i)->address);
        sent.replyText = mail.GetReplyText() ? mail.GetReplyText() : "";
        queued.push_back(sent);
    }

    std::vector<std::unique_ptr<MessageRecord>> received;
    std::vector<Queued> queued;
};

std::string Text(HWND dialog, int id)
{
    char text[4096] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

int ListCount(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_MAIL_ATTACHMENTS);
    return list ? static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : -1;
}

std::string Bytes(const AttachedFile* file)
{
    return std::string(reinterpret_cast<const char*>(file->GetData()),
                       static_cast<size_t>(file->GetSize()));
}

class MailCommandsTest : public ::testing::Test, public MailCommandWindow {
protected:
    void SetUp() override
    {
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directory(kFolder);
        service_ = std::make_unique<ServiceDataSender>(kUser, 1, kFolder);
        g_service = service_.get();
        link_ = std::make_unique<DataServiceLink>(*service_);
        model_ = std::make_unique<MessageListModel>(*link_, queries_, kUser, 0, 0, kVersion);
        writes_ = std::make_unique<MessageWrites>(*link_, *model_, kUser, feedback_);
        writes_->SetMail(&mail_);
        model_->CreateStores();
        model_->SetSelectionIds({});
        RegisterTestClass("MailCommandsHost", HostProc);
        host_ = CreateWindowExA(0, "MailCommandsHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                0, 400, 300, nullptr, nullptr, Instance(), nullptr);
        settings_.goodText = "了解";
        settings_.badText = "不可";
        settings_.sign = "--署名";
        g_timers.clear();
        SetMessageBoxHandler(RecordBox);
        RecordedBoxes().clear();
    }
    void TearDown() override
    {
        SetMessageBoxHandler(nullptr);
        DestroyWindow(host_);
        writes_.reset();
        model_.reset();
        link_.reset();
        service_.reset();
        std::filesystem::remove_all(kFolder);
    }

    // The window as the commands see it.
    HINSTANCE Instance() const override { return GetModuleHandleA(nullptr); }
    HWND Host() const override { return host_; }
    HWND GetHwnd() const override { return host_; }
    int32_t UserId() const override { return kUser; }
    MessageSettings& Settings() override { return settings_; }
    MessageListModel& Model() override { return *model_; }
    MessageWrites& Writes() override { return *writes_; }
    int SelectedRow() const override { return selected_; }
    bool MailOn() const override { return true; }
    void HoldTimer() override { ++held_; }
    void ResumeTimer() override { --held_; }
    void Reload() override
    {
        service_->FetchUpdates();
        model_->Refresh(nullptr);
        model_->RebuildList(false);
    }
    void SelectRecord(const MessageRecord& record) override
    {
        selected_ = model_->FindListPosition(&record, MessageListModel::kFindPosition);
    }
    void FollowRecord(const MessageRecord& record) override
    {
        const int row = model_->FindListPosition(&record, MessageListModel::kFindPosition);
        if (row >= 0) selected_ = row;
    }
    void RefreshView() override {}
    void ShowUrgentNotices() override {}

    // A received mail from dave with files of the given names (each holding its own name)
    // stored and listed; its row.
    int Received(const char* subject, std::vector<std::string> files)
    {
        std::unique_ptr<MessageRecord> mail = ReceivedMail(kUser, kSent, subject);
        AddressEntry* to = new AddressEntry;
        to->Assign("me@example.jp", 13, "", 0);
        mail->AddTo(to);
        for (const std::string& name : files)
            mail->AddAttachment(new AttachedFile(name.c_str(), static_cast<int32_t>(name.size()),
                                                 reinterpret_cast<const uint8_t*>(name.data())));
        mail_.received.push_back(std::move(mail));
        EXPECT_EQ(1, writes_->StoreReceivedMail());
        Reload();
        selected_ = 0;
        return 0;
    }
    // The row's record with the part's stored attachments read in.
    std::unique_ptr<MessageRecord> Stored(int row, int part)
    {
        std::unique_ptr<MessageRecord> record(new MessageRecord);
        model_->CopyListRecord(row, record.get());
        writes_->ReadAttachments(record.get(), part);
        return record;
    }
    int RowOf(const char* subject) const
    {
        for (int row = 0; row < model_->GetListCount(); ++row)
            if (std::string(subject) == model_->GetListRecord(row)->GetSubject()) return row;
        return -1;
    }
    int MailsToSend() const
    {
        int count = 0;
        for (int row = 0; row < model_->GetListCount(); ++row)
            count +=
                model_->GetListRecord(row)->GetKind() == MessageRecord::kKindMailToSend ? 1 : 0;
        return count;
    }

    FakeOrganisation org_ = FakeOrganisation::Demo();
    HostQueries queries_{org_};
    std::unique_ptr<ServiceDataSender> service_;
    std::unique_ptr<DataServiceLink> link_;
    std::unique_ptr<MessageListModel> model_;
    Feedback feedback_;
    Mailboxes mail_;
    std::unique_ptr<MessageWrites> writes_;
    MessageSettings settings_;
    HWND host_ = nullptr;
    int selected_ = 0;
    int held_ = 0;
    MailCommands commands_{*this};
};

// A new mail and a forward of a received mail with two attachments: the forward starts with
// no addresses and both files, both mails are stored as mails to send and queued once each,
// and the host's timers are held while the dialogs are up.
TEST_F(MailCommandsTest, NewAndForwardedMailsAreStoredAndQueuedWithTheForwardedFiles)
{
    Received("資料", {"a.txt", "b.bin"});
    struct Seen {
        std::string to, cc, subject, body;
        int files = -1;
    } seen;
    {
        DialogDriver driver(IDC_MAIL_TO, [&seen](HWND dialog) {
            seen = {Text(dialog, IDC_MAIL_TO), Text(dialog, IDC_MAIL_CC),
                    Text(dialog, IDC_MAIL_SUBJECT), Text(dialog, IDC_MAIL_BODY), ListCount(dialog)};
            SetDlgItemTextA(dialog, IDC_MAIL_TO, "bob@example.jp");
            SetDlgItemTextA(dialog, IDC_MAIL_SUBJECT, "転送します");
            return IDC_MAIL_SEND;
        });
        EXPECT_TRUE(commands_.Run(kForwardMail));
    }
    EXPECT_EQ("", seen.to);
    EXPECT_EQ("", seen.cc);
    EXPECT_EQ("FW:資料", seen.subject);
    EXPECT_EQ("本文", seen.body);
    EXPECT_EQ(2, seen.files);
    ASSERT_EQ(1u, mail_.queued.size());
    EXPECT_EQ(std::vector<std::string>{"bob@example.jp"}, mail_.queued[0].to);
    ASSERT_EQ(1, MailsToSend());
    const MessageRecord* forwarded = model_->GetListRecord(selected_);
    ASSERT_NE(nullptr, forwarded);
    EXPECT_EQ(2, forwarded->GetKind());
    const std::unique_ptr<MessageRecord> stored = Stored(selected_, MessageStore::kMessagePart);
    ASSERT_EQ(2, stored->GetAttachmentCount());
    EXPECT_EQ("b.bin", Bytes(stored->GetAttachment(1)));
    EXPECT_EQ((std::vector<LPARAM>{0, 1}), g_timers);
    EXPECT_EQ(0, held_);

    DialogDriver fresh(IDC_MAIL_TO, [&seen](HWND dialog) {
        seen.body = Text(dialog, IDC_MAIL_BODY);
        seen.files = ListCount(dialog);
        SetDlgItemTextA(dialog, IDC_MAIL_TO, "carol@example.jp");
        SetDlgItemTextA(dialog, IDC_MAIL_SUBJECT, "新規");
        return IDC_MAIL_SEND;
    });
    EXPECT_TRUE(commands_.Run(kNewMail));
    EXPECT_EQ("--署名", seen.body);
    EXPECT_EQ(0, seen.files);
    EXPECT_EQ(2u, mail_.queued.size());
    EXPECT_EQ(2, MailsToSend());
}

// Cancel sends nothing, and still keeps the view the address book was left in.
TEST_F(MailCommandsTest, CancellingTheMailKeepsTheAddressBookView)
{
    settings_.addressBook = AddressBookView::kSyllabaryView;
    DialogDriver driver(IDC_MAIL_TO, [](HWND dialog) {
        SendMessageA(GetDlgItem(dialog, IDC_MAIL_ADDRESS_BOOK), WM_COMMAND,
                     AddressBookView::kListView, 0);
        return IDCANCEL;
    });
    EXPECT_TRUE(commands_.Run(kNewMail));
    EXPECT_EQ(int{AddressBookView::kListView}, settings_.addressBook);
    EXPECT_TRUE(mail_.queued.empty());
    EXPECT_EQ(0, model_->GetListCount());

    DialogDriver book(IDC_MAIL_ADDRESS_BOOK, [](HWND dialog) {
        char name[64] = {};
        GetClassNameA(GetDlgItem(dialog, IDC_MAIL_ADDRESS_BOOK), name, sizeof name);
        EXPECT_STREQ("LUNNET_SelectUser", name);
        SendMessageA(GetDlgItem(dialog, IDC_MAIL_ADDRESS_BOOK), WM_COMMAND,
                     AddressBookView::kSyllabaryView, 0);
        return IDOK;
    });
    EXPECT_TRUE(commands_.Run(kAddressBook));
    EXPECT_EQ(int{AddressBookView::kSyllabaryView}, settings_.addressBook);
}

// With attachments the view lists them, with the window's timer held, and a removal is
// written back: the other two stay, stored and in order. Without attachments the view has no list;
// with its items gone the mail shows without them after notice 335.
TEST_F(MailCommandsTest, TheViewShowsTheAttachmentsAndWritesBackARemoval)
{
    Received("三つ", {"a.txt", "b.txt", "c.txt"});
    int files = -1;
    int heldOpen = 0;
    DialogDriver driver(IDC_MAIL_CC, [&files, &heldOpen, this](HWND dialog) {
        files = ListCount(dialog);
        heldOpen = held_;
        HWND list = GetDlgItem(dialog, IDC_MAIL_ATTACHMENTS);
        LVFINDINFOA find = {};
        find.flags = LVFI_STRING;
        find.psz = "b.txt";
        const int middle = static_cast<int>(
            SendMessageA(list, LVM_FINDITEMA, -1, reinterpret_cast<LPARAM>(&find)));
        LVITEMA state = {};
        state.stateMask = LVIS_SELECTED;
        SendMessageA(list, LVM_SETITEMSTATE, -1, reinterpret_cast<LPARAM>(&state));
        state.state = LVIS_SELECTED;
        SendMessageA(list, LVM_SETITEMSTATE, middle, reinterpret_cast<LPARAM>(&state));
        SetFocus(list);
        SendMessageA(list, WM_KEYDOWN, VK_DELETE, 0);
        SetFocus(GetDlgItem(dialog, IDOK));
        return IDOK;
    });
    EXPECT_TRUE(commands_.Open(0, 0));
    EXPECT_EQ(3, files);
    EXPECT_EQ(1, heldOpen) << "the window's timer held while the view is open";
    EXPECT_EQ(0, held_);
    const std::unique_ptr<MessageRecord> stored = Stored(0, MessageStore::kMessagePart);
    EXPECT_EQ(2, stored->GetStoredAttachmentCount());
    ASSERT_EQ(2, stored->GetAttachmentCount());
    EXPECT_EQ("a.txt", Bytes(stored->GetAttachment(0)));
    EXPECT_EQ("c.txt", Bytes(stored->GetAttachment(1)));

    // Without attachments, and with the items of the first gone: dialog 4005, no list.
    Received("なし", {});
    writes_->DeleteAttachments(*model_->GetListRecord(RowOf("三つ")), MessageStore::kMessagePart);
    for (const char* subject : {"なし", "三つ"}) {
        files = -2;
        DialogDriver view(IDC_MAIL_CC, [&files](HWND dialog) {
            files = ListCount(dialog);
            return IDOK;
        });
        selected_ = RowOf(subject);
        EXPECT_TRUE(commands_.Run(kViewMail));
        EXPECT_EQ(-1, files) << subject;
    }
    EXPECT_EQ(std::vector<int>{IDS_QUELM_ATTACHMENT_READ_FAILED}, feedback_.told);
    EXPECT_EQ(2, Stored(RowOf("三つ"), MessageStore::kMessagePart)->GetStoredAttachmentCount());
}

// The answer side of an unanswered received mail answers it: the fixed answer and the
// signature are stored and queued once; the mail's sender is filed in the address book
// from command 21 with its address already in the form.
TEST_F(MailCommandsTest, AnAnswerIsStoredAndQueuedAndTheSenderIsFiled)
{
    Received("質問", {});
    DialogDriver driver(IDC_MAIL_REPLY_GOOD, [](HWND) { return IDC_MAIL_REPLY_GOOD; });
    EXPECT_TRUE(commands_.Open(0, 1));
    ASSERT_EQ(1u, mail_.queued.size());
    EXPECT_EQ("了解\r\n--署名", mail_.queued[0].replyText);
    Reload();
    ASSERT_EQ(1, model_->GetListCount());
    EXPECT_NE(0, model_->GetListRecord(0)->GetReplyTime().GetValue());
    EXPECT_STREQ("RE:質問", model_->GetListRecord(0)->GetReplySubject());

    std::string shown;
    DialogDriver form(IDC_ADDRESS_READING, [&shown](HWND dialog) {
        shown = Text(dialog, IDC_ADDRESS_ADDRESS);
        SetDlgItemTextA(dialog, IDC_ADDRESS_READING, "カガミ");
        SetDlgItemTextA(dialog, IDC_ADDRESS_NAME, "各務");
        return IDC_ADDRESS_OK;
    });
    selected_ = 0;
    EXPECT_TRUE(commands_.Run(kAddToAddressBook));
    EXPECT_EQ("dave@example.jp", shown);
    DataServiceLink link(*service_);
    AddressBook book(link);
    ASSERT_EQ(1, book.Load(kUser));
    ASSERT_EQ(1, book.GetCount());
    std::string address, sortReading;
    book.GetAddress(AddressBook::kFirstId, &address);
    book.GetSortReading(AddressBook::kFirstId, &sortReading);
    EXPECT_EQ("dave@example.jp", address);
    EXPECT_EQ("ｶｶﾐ", sortReading);
    EXPECT_EQ("各務", book.GetName(AddressBook::kFirstId));
}

// The complaint goes to the support address as a mail to send of its own.
TEST_F(MailCommandsTest, TheComplaintIsStoredAndQueuedToTheSupportAddress)
{
    DialogDriver driver(IDC_QUELM_COMPLAINT_SEND, [](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_QUELM_COMPLAINT_BODY, "動きません");
        return IDC_QUELM_COMPLAINT_SEND;
    });
    commands_.ComplaintMail();
    ASSERT_EQ(1u, mail_.queued.size());
    EXPECT_EQ(std::vector<std::string>{"support@ferrowyn.example"}, mail_.queued[0].to);
    EXPECT_EQ(1, MailsToSend());
    EXPECT_EQ(0, held_);
}

}  // namespace
