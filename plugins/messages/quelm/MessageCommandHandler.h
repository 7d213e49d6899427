#pragma once
// The message window's message commands: from its right-button menu, its keys and clicks, a
// new message (dialog 4010), the change of an own message (dialog 4011) or the view of
// another's in its popup, the answer (dialog 4007 over the message's popup), the deletion of a
// message's whole sending or of an answer, and the display period (dialog 4003). The mail,
// address book and print commands do nothing here.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "plugins/messages/quelm/MessageWindow.h"

class MessageOperations;
class MessagePopup;
class MessageStore;

class MessageCommandHandler : public MessageCommands {
public:
    // operations may be null: then nothing is stored.
    MessageCommandHandler(MessageWindowState& window, MessageOperations* operations);
    ~MessageCommandHandler() override;
    MessageCommandHandler(const MessageCommandHandler&) = delete;
    MessageCommandHandler& operator=(const MessageCommandHandler&) = delete;

    void Open(int row, int side) override;
    void Delete(int row, int side) override;
    void AnswerUrgent(const MessageRecord& record) override;
    void Command(unsigned id) override;
    void ContextMenu(int x, int y, bool overRow) override;

    void NewMessage();
    void ChangeOrView(int row);
    void Answer(MessageRecord& record);
    void DeleteMessage(int row);
    void DeleteAnswer(int row);
    void DisplayPeriod();

private:
    bool MayEdit(int32_t sender);
    void ChangeMessages(MessageRecord& copy, MessageStore& store, int position);
    void View(MessageRecord& row);
    std::string SenderTitle(const MessageRecord& record, const char* tail) const;
    void KeepPopup(std::unique_ptr<MessagePopup> popup, HWND window);

    MessageWindowState& window_;
    MessageOperations* operations_;
    std::vector<std::pair<HWND, std::unique_ptr<MessagePopup>>> popups_;
};
