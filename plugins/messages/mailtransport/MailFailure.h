#pragma once

#include <cstdint>

// The failure code that the communicator reports from the status words of its boxes:
// 0 none, 1 SMTP failed after its greeting or set a part aside, 2 POP3 failed after the
// password, 3 no SMTP connection or greeting, 4 no POP3 connection or greeting, 5 POP3 user
// refused, 6 POP3 password refused. A receive failure hides a send failure.
int MailFailureCode(bool receiving, uint32_t receiveStatus, bool sending, uint32_t sendStatus);
