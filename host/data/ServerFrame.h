#pragma once

#include <cstdint>
#include <vector>

// Command codes of the data-server protocol.
enum ServerCommand : int {
    SRV_GET_ORG_DATA = 1,
    SRV_LOGON = 2,
    SRV_LOGOFF = 3,
    SRV_CHANGE_PASSWORD = 4,
    SRV_LINK = 5,
    SRV_GET_DATA = 6,
    SRV_ADD_RECORDS = 7,
    SRV_CHANGE_RECORDS = 8,
    SRV_DELETE_RECORDS = 9,
    SRV_COMMAND_10 = 10,
    SRV_COMMAND_11 = 11,
    SRV_CLEANUP = 12,
    SRV_ADD_USER = 13,
    SRV_CHANGE_USER = 14,
    SRV_DELETE_USER = 15,
    SRV_ADD_SECTION = 16,
    SRV_CHANGE_SECTION = 17,
    SRV_DELETE_SECTION = 18,
    SRV_SET_AUTHORITIES = 19,
    SRV_ADMIN_LOGON = 20,
    SRV_ADMIN_LOGOFF = 21,
    SRV_DELETE_DATA = 22,
    SRV_GET_UPDATE_TABLE = 23,
    SRV_LOGOFF_ALL = 24,
    SRV_GET_LOGON_USERS = 25,
};

// Client-side statuses; any other value is the server's own status from the reply.
enum ServerStatus : int {
    SRV_STATUS_OK = 0,
    SRV_STATUS_SHORT_REPLY = 1,
    SRV_STATUS_BAD_ARGUMENT = 2,
    SRV_STATUS_NO_MEMORY = 15,
    SRV_STATUS_CONNECT = 30,                             // + connect result 1..4
    SRV_STATUS_CONNECT_FAILED = SRV_STATUS_CONNECT + 3,  // no server answered 3 attempts
    SRV_STATUS_NO_SERVER = SRV_STATUS_CONNECT + 4,       // none configured, or not resolved
    SRV_STATUS_SEND = 40,                                // + send result 1..4
    SRV_STATUS_SEND_LAST = SRV_STATUS_SEND + 4,
    SRV_STATUS_RECEIVE = 50,                        // + receive result 1..7
    SRV_STATUS_TIMED_OUT = SRV_STATUS_RECEIVE + 2,  // no answer within the time-out
    // The connection closed, or the reply does not hold what it announces.
    SRV_STATUS_MALFORMED = SRV_STATUS_RECEIVE + 4,
    SRV_STATUS_RECEIVE_LAST = SRV_STATUS_RECEIVE + 7,
    // The program gave the request up while it waited (it closes, or its closing time ran out).
    SRV_STATUS_GIVEN_UP = 60,
};

// The server's own statuses that the host tells apart.
enum ServerOwnStatus : int {
    // An administrator ended the session; to an administrator logon: another one works.
    SRV_STATUS_ENDED_BY_ADMINISTRATOR = 3,
    SRV_STATUS_CLEANING = 4,  // the data is being cleaned up
    SRV_STATUS_VERSION = 9,   // the program's version is not the server's
    SRV_STATUS_WRONG_PASSWORD = 11,
    SRV_STATUS_SESSION_UNKNOWN = 12,  // the server no longer knows the session
};

// One framed request: {int32 total length, command byte, [int32 argument], payload}, little-endian.
// Every builder checks its arguments first and answers 0 (framed), SRV_STATUS_BAD_ARGUMENT
// (refused, nothing framed) or SRV_STATUS_NO_MEMORY.
class ServerFrame {
public:
    static constexpr int kMinimumLength = 9;
    static constexpr int kPasswordLimit = 8;
    static constexpr int kNameLimit = 20;
    static constexpr int kTagLimit = 32;

    int GetOrgData(int32_t argument, const unsigned char* block, int blockLength);
    int Logon(int32_t userId, const char* password);
    int Logoff(int32_t session);
    int ChangePassword(int32_t session, const char* oldPassword, const char* newPassword);
    int Link(int32_t session, const unsigned char* payload, int length);
    int GetData(int32_t session, const unsigned char* payload, int length, int32_t appended);
    int AddRecords(int32_t session, const unsigned char* payload, int length);
    int ChangeRecords(int32_t session, const unsigned char* payload, int length);
    int DeleteRecords(int32_t session, const unsigned char* payload, int length);
    int Command10(int32_t session, const unsigned char* payload, int length);
    int Command11(int32_t session, const char* tag, int32_t value);
    int Cleanup(int32_t session);
    int AddUser(int32_t session, const unsigned char* payload, int length);
    int ChangeUser(int32_t session, const unsigned char* payload, int length);
    int DeleteUser(int32_t session, int32_t userId);
    int AddSection(int32_t session, const char* name, int32_t parentId);
    int ChangeSection(int32_t session, int32_t sectionId, const char* name, int32_t parentId,
                      int32_t displayOrder);
    int DeleteSection(int32_t session, int32_t sectionId);
    int SetAuthorities(int32_t session, const unsigned char* block, int length);
    int AdminLogon(int32_t userId, const char* password);
    int AdminLogoff(int32_t session);
    int DeleteData(int32_t session, const char* tag, int32_t value);
    int GetUpdateTable(int32_t session);
    int LogoffAll(int32_t session);
    int GetLogonUsers(int32_t session);

    // The payload rules of each command, applied to an assembled payload (for SRV_GET_DATA:
    // the caller's part, without the appended int32).
    static bool IsValid(int command, int32_t argument, const unsigned char* payload, int length);

    const unsigned char* Data() const { return bytes_.empty() ? nullptr : bytes_.data(); }
    int Length() const { return static_cast<int>(bytes_.size()); }
    void Clear();

private:
    int Build(int command, int32_t argument, const std::vector<unsigned char>& payload);
    int BuildChecked(int command, int32_t argument, const unsigned char* payload, int length);
    int BuildSessionOnly(int command, int32_t session);
    int BuildPassword(int command, int32_t userId, const char* password);
    int BuildTagAndValue(int command, int32_t session, const char* tag, int32_t value);
    int BuildId(int command, int32_t session, int32_t id);
    template <typename Fill>
    int Compose(int command, int32_t argument, Fill fill);
    int Refuse();
    int Frame(int command, int32_t argument, const unsigned char* payload, int length,
              const unsigned char* tail, int tailLength);

    std::vector<unsigned char> bytes_;  // the last request framed
};
