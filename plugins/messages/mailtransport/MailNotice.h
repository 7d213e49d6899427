#pragma once

#include <string>
#include <vector>

// The mail library's message boxes to the user. The texts are made apart from the showing:
// a session on the mail worker thread only makes a notice's text, and the communicator
// shows it on the plug-in's window thread (a box on the worker would stop its sessions and
// hold up the program's end until someone pressed OK).
class MailNotice {
public:
    explicit MailNotice(void* owner = nullptr) : owner_(owner) {}

    void ShowMemoryShortage() const;
    void ShowUndeliverableDeleted() const;
    void ShowText(const std::string& text) const;

    // Parts that could not go to any recipient were set aside; refused names the addresses
    // the server refused (empty when none was).
    static std::string UndeliverableText(const std::vector<std::string>& refused);
    // The mail went out, but not to these addresses, which the server refused.
    static std::string RecipientsRefusedText(const std::vector<std::string>& refused);
    // A mail on the POP3 server is too large to fetch and stays there.
    static std::string TooLargeText();

private:
    void* owner_;
};
