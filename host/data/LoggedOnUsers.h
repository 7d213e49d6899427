#pragma once
// The sessions that the data server last reported as logged on, in the order they were first
// reported, with a selection mark per entry for the logged-on users dialog.

#include <cstdint>
#include <string>
#include <vector>

class LoggedOnUsers {
public:
    struct Entry {
        int32_t session;
        int32_t userId;
        int32_t logonTime;  // as the server sends it
        std::string address;
        int32_t selected;
    };

    static constexpr size_t kAddressLimit = 255;

    // The answer of Merge for a reply that does not hold what it announces.
    static constexpr int kMalformed = -2;

    // Merges the reply data of SRV_GET_LOGON_USERS: 1 unchanged, 2 changed, kMalformed for a reply
    // that does not hold exactly what its counts announce or lists more sessions than its capacity
    // (the list is then left as it was).
    int Merge(const unsigned char* data, int length);
    void Clear() { entries_.clear(); }

    int Count() const { return static_cast<int>(entries_.size()); }
    int32_t Capacity() const { return capacity_; }
    int32_t Session(int i) const { return Valid(i) ? entries_[static_cast<size_t>(i)].session : 0; }
    int32_t User(int i) const { return Valid(i) ? entries_[static_cast<size_t>(i)].userId : 0; }
    int32_t Time(int i) const { return Valid(i) ? entries_[static_cast<size_t>(i)].logonTime : 0; }
    const char* Address(int i) const
    {
        return Valid(i) ? entries_[static_cast<size_t>(i)].address.c_str() : nullptr;
    }
    int IsSelected(int i) const { return Valid(i) ? entries_[static_cast<size_t>(i)].selected : 0; }
    int SetSelected(int i, int flag);

    // A dotted IPv4 address in 15 columns ("10.1.22.133" -> " 10.  1. 22.133"); other texts
    // of 16 characters or more are kept as they are, shorter ones that are no dotted address too.
    static std::string FormatAddress(const std::string& text);

private:
    bool Valid(int i) const { return i >= 0 && i < Count(); }

    std::vector<Entry> entries_;  // the sessions listed, with the user's selection marks
    int32_t capacity_ = 0;        // the sessions the server can hold, as it last said
};
