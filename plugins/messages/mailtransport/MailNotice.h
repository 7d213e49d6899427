#pragma once

// The mail library's two failure message boxes. Every user in the library
// constructs it without owner window.
class MailNotice {
public:
    explicit MailNotice(void* owner = nullptr) : owner_(owner) {}

    void ShowMemoryShortage() const;
    void ShowUndeliverableDeleted() const;

private:
    void Show(const char* text) const;

    void* owner_;
};
