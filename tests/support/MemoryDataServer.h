#pragma once
// A data server in memory, behind the data commands' link: items of records per (tag, owner)
// with a sequence number per change, numbers per record, an update table of per-owner stamps
// and a generation, as the test data server (tools/dataserver) keeps them. It counts the
// commands it answered and the reply bytes it handed out, and can be told to answer the next
// commands with a status or with reply data of the test's own.
#include "host/data/DataServerLink.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

class MemoryDataServer : public DataServerLink {
public:
    struct Record {
        int32_t sequence;
        int32_t number;
        int type;  // 0 added, 1 changed, 2 deleted
        std::vector<uint8_t> data;
    };
    struct Scripted {
        int command;
        int status;
        std::vector<uint8_t> data;
    };

    int GetData(int32_t session, const unsigned char* payload, int length,
                int32_t appended) override;
    int AddRecords(int32_t session, const unsigned char* payload, int length) override;
    int ChangeRecords(int32_t session, const unsigned char* payload, int length) override;
    int DeleteRecords(int32_t session, const unsigned char* payload, int length) override;
    int DeleteData(int32_t session, const char* tag, int32_t value) override;
    int GetUpdateTable(int32_t session) override;
    void BoundRequests(int requests) override { bounds.push_back(requests); }
    int GetLastStatus() const override { return status_; }
    const unsigned char* GetReplyData() const override
    {
        return reply_.empty() ? nullptr : reply_.data();
    }
    int GetReplyDataLength() const override { return static_cast<int>(reply_.size()); }

    // The next request of that command is answered with this instead of being served.
    void Script(int command, int status, std::vector<uint8_t> data = {})
    {
        scripted_.push_back({command, status, data});
    }
    void StartGeneration(int32_t generation);

    int commands = 0;
    int64_t replyBytes = 0;
    std::vector<int> commandLog;
    // Each bound set on the requests, 0 for each one lifted.
    std::vector<int> bounds;

private:
    int Answer(int command, int status, std::vector<uint8_t> data);
    bool TakeScripted(int command);
    int Records(int command, const unsigned char* payload, int length);
    void Touch(int32_t owner);

    std::map<std::string, std::vector<Record>> items_;
    // In the order the owners first had data, as the test data server keeps them: a new
    // owner never moves the ones before it.
    std::vector<std::pair<int32_t, int32_t>> stamps_;
    std::deque<Scripted> scripted_;
    int32_t generation_ = 1;
    int32_t sequence_ = 0;
    int32_t nextNumber_ = 1;
    int status_ = 0;
    std::vector<uint8_t> reply_;
};
