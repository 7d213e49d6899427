#include "plugins/messages/mailtransport/MailFailure.h"

#include "plugins/messages/mailtransport/Mailbox.h"

namespace {

bool EndedWithoutQuit(uint32_t status)
{
    return (status & Mailbox::kEnded) != 0 && (status & Mailbox::kQuit) == 0;
}

}  // namespace

int MailFailureCode(bool receiving, uint32_t receiveStatus, bool sending, uint32_t sendStatus)
{
    if (receiving && EndedWithoutQuit(receiveStatus)) {
        if (!(receiveStatus & Mailbox::kGreeting)) return 4;
        if (!(receiveStatus & Mailbox::kUser)) return 5;
        if (receiveStatus & Mailbox::kPass) return 2;
        return 6;
    }
    if (sending && EndedWithoutQuit(sendStatus)) return (sendStatus & Mailbox::kGreeting) ? 1 : 3;
    // A part set aside reached nobody: the session went through, but that mail was not sent.
    if (sending && (sendStatus & Mailbox::kEnded) && (sendStatus & Mailbox::kSetAside)) return 1;
    return 0;
}
