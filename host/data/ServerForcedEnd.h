#pragma once

#include "host/data/ServerFrame.h"
// The reasons that UM_FORCED_END carries in wParam. Each cause of a forced end has one reason,
// and the main window's box for a reason names that cause; whoever ends the program for a
// status of the data server takes the reason from ReasonFor.

namespace ServerForcedEnd {

const int kByAdministrator = 1;  // an administrator ended the session
const int kConnectionLost = 2;   // the server cannot be reached
const int kSessionEnded = 3;     // the server no longer knows the session
const int kQuiet = 100;          // closes without a box

// The reason for a status that ends the program; 0 for a status that does not.
inline int ReasonFor(int status)
{
    switch (status) {
    case SRV_STATUS_ENDED_BY_ADMINISTRATOR: return kByAdministrator;
    case SRV_STATUS_SESSION_UNKNOWN: return kSessionEnded;
    case SRV_STATUS_CONNECT_FAILED: return kConnectionLost;
    default: return 0;
    }
}

}  // namespace ServerForcedEnd
