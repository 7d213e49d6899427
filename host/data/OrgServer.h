#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstdint>

#include "host/data/LoggedOnUsers.h"
#include "host/data/OrgDataServer.h"
#include "host/data/ServerClient.h"

class OrgData;
class OrgFileSystem;
struct SectionInfo;
struct UserInfo;

// The organisation in access mode 2: the download into the snapshot files, the sessions of the
// logged-on user and of the administrator, the changes sent to the data server, the server-wide
// operations, the logged-on users list and the box that reports a failed request. All requests
// go through the one ServerClient owned here, with the current session.
class OrgServer : public OrgDataServer {
public:
    // The data clean-up is a long job of the server: it may stay silent this long, and take
    // ServerClient::kExchangeTimeouts times it in all (five and ten minutes), while the
    // program's window stays alive (ServerWait).
    static constexpr long kCleanupTimeout = 300;

    OrgServer(OrgData& data, OrgFileSystem& files);

    // SV_ADDR, SV_PORTNO and SV_TIMEOUT; a bad address surfaces as status 34 at the first request.
    void SetServer(const char* host, int port, long seconds);

    int DownloadOrgData(OrgData& data) override;
    int RunChange(OrgData& data, int code, OrgCommandBlock* block) override;

    int32_t Logon(int flag, HWND owner);
    int Logoff(int32_t session);
    int ChangePassword(const char* text);
    int32_t AdminLogon();
    int AdminLogoff();
    int ServerCleanup();
    int ServerLogoffAll();
    int ServerSetAuthorities(const uint8_t* matrix);
    void ReportServerError(int flag, HWND owner, bool passwordMode);
    int GetLastStatus() const { return client_.GetLastStatus(); }

    int32_t GetCurrentSession() const { return currentSession_; }
    int32_t GetNormalSession() const { return normalSession_; }
    uint32_t GetStamp(int number) const
    {
        return number >= 1 && number <= 6 ? stamps_[number - 1] : 0;
    }

    // 1 unchanged, 2 changed, 0 on a failed request or a malformed reply (the list is kept).
    int RefreshLogonUsers();
    LoggedOnUsers& LogonUsers() { return logonUsers_; }

    ServerClient& Client() { return client_; }

private:
    int Failed(int flag);
    int32_t ReplyId();
    int AddSection(OrgCommandBlock* block);
    int DeleteSection(OrgCommandBlock* block);
    int ChangeSection(OrgCommandBlock* block);
    int AddUser(OrgCommandBlock* block);
    int DeleteUser(OrgCommandBlock* block);
    int ChangeUser(OrgCommandBlock* block);
    int Link(OrgCommandBlock* block, bool add);

    OrgData& data_;               // the organisation the replies are taken into
    OrgFileSystem& files_;        // writes the server's snapshots ("SV_SDATA" and the others)
    ServerClient client_;         // the data server connection
    int32_t currentSession_ = 0;  // the session requests go with: the administrator's in his mode
    int32_t normalSession_ = 0;   // the user's own session, kept during administrator mode
    uint32_t stamps_[6] = {};     // the six stamps of the last organisation download
    LoggedOnUsers logonUsers_;    // the logged-on users, as the server last listed them
};
