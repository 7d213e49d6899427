#pragma once

#include <string>

// The sender text of a received mail: the From address, after the display name the mail gave
// its sender when it gave one ("佐藤花子 <sato@example.jp>"). The list shows the name, which is
// what the user knows the sender by; an answer and the address book take the address. A text
// stored before the name was kept is the address alone, and serves both.
namespace MailboxText {

// "name <address>", or the address alone when the name is empty or the address itself.
std::string Join(const std::string& name, const std::string& address);

// The name of a text that has one, else the whole text.
std::string ShownName(const char* text);

// The address of a text that has a name, else the whole text.
std::string Address(const char* text);

}  // namespace MailboxText
