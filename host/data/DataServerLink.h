#pragma once

#include <cstdint>

// The data commands of the data-server protocol as the data service's server back end sends
// them: one request each, 1 when the server answered status 0, else 0; the client's last status
// and the reply data stay readable until the next request. The Winsock client is one; the
// native tests put a scripted server in its place.
class DataServerLink {
public:
    virtual ~DataServerLink() = default;

    virtual int GetData(int32_t session, const unsigned char* payload, int length,
                        int32_t appended) = 0;
    virtual int AddRecords(int32_t session, const unsigned char* payload, int length) = 0;
    virtual int ChangeRecords(int32_t session, const unsigned char* payload, int length) = 0;
    virtual int DeleteRecords(int32_t session, const unsigned char* payload, int length) = 0;
    virtual int DeleteData(int32_t session, const char* tag, int32_t value) = 0;
    virtual int GetUpdateTable(int32_t session) = 0;

    // Bounds the requests from now on, as a whole, by what that many requests may take each
    // (connect attempts and exchange): a request that the bound cuts short, or that starts
    // past it, ends with the time-out status 52; and a connect attempt that failed is not made
    // again within it. 0 lifts the bound.
    virtual void BoundRequests(int requests) = 0;

    virtual int GetLastStatus() const = 0;
    virtual const unsigned char* GetReplyData() const = 0;
    virtual int GetReplyDataLength() const = 0;
};
