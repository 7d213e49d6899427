#pragma once

#include <cstdint>
#include <vector>

// Results of receiving one reply (the client's status is 50 + result).
enum ServerReceiveResult : int {
    SRV_RECEIVE_OK = 0,
    SRV_RECEIVE_SOCKET_ERROR = 1,
    SRV_RECEIVE_TIMEOUT = 2,
    SRV_RECEIVE_NO_SERVER = 3,
    SRV_RECEIVE_MALFORMED = 4,  // closed early, bad length, or more bytes than announced
    SRV_RECEIVE_NO_MEMORY = 5,
    SRV_RECEIVE_NO_SOCKET = 6,
    SRV_RECEIVE_NOT_STARTED = 7,
};

// One reply, {int32 total length, int16 status, data}, assembled from the chunks the socket
// delivers and then parsed. The length prefix comes from the peer: it is checked before
// anything is allocated, and no chunk ever reaches past it.
class ServerReply {
public:
    static constexpr int kHeadLength = 6;
    static constexpr int kChunkLength = 32768;
    static constexpr int32_t kMaxLength = 64 * 1024 * 1024;

    // Starts a new reply; the receive buffer is kept for reuse.
    void Restart();
    // Where the next received bytes go and how many may come now (never past the reply's end).
    unsigned char* NextChunk(int* room);
    // Accounts for bytes written at NextChunk: SRV_RECEIVE_OK, _MALFORMED or _NO_MEMORY.
    int Commit(int count);
    bool IsComplete() const { return begun_ && received_ == expected_; }

    // Reads the status and copies the data of a complete reply; returns the status
    // (1 for a reply too short to hold one, 15 when the copy cannot be allocated).
    int Parse();

    const unsigned char* Raw() const { return begun_ ? buffer_.data() : nullptr; }
    int RawLength() const { return begun_ ? received_ : 0; }
    void FreeRaw();
    const unsigned char* Data() const { return data_.empty() ? nullptr : data_.data(); }
    int DataLength() const { return static_cast<int>(data_.size()); }
    void FreeData();

private:
    int Begin();

    unsigned char head_[4] = {};         // the length prefix, until all four bytes came
    std::vector<unsigned char> buffer_;  // the whole reply, as long as the prefix announced
    std::vector<unsigned char> data_;    // the parsed reply's data
    int expected_ = 0;                   // the announced length; 0 until the prefix came
    int received_ = 0;                   // bytes received so far, prefix included
    bool begun_ = false;                 // the prefix came and buffer_ holds the reply
};
