#pragma once
// The box that reports a failed request to the data server, chosen by the client's last status.

#include <string>

struct OrgServerErrorBox {
    enum Icon { kNone, kInformation, kStop };
    Icon icon = kNone;  // kNone: no box
    std::string text;
    // After the box: UM_FORCED_END (forcedEndReason, status) to the main window; 0 posts nothing.
    int forcedEndReason = 0;
};

class OrgServerError {
public:
    static const char* const kCaption;
    // flag 1 at the download and in administrator work, 0 for a normal user's request. A
    // request the program gave up (status 60, it closes) has no box.
    static OrgServerErrorBox Choose(int status, int flag, bool passwordMode);
    // The box of a data request that failed: the connection's, with the status, whatever the
    // status (a reply that did not hold what it announced counts as a connection's, 54); no
    // box for a request the program gave up.
    static OrgServerErrorBox RequestFailed(int status);
};
