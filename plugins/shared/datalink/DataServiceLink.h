#pragma once

#include "plugins/shared/datalink/DataMessageSender.h"

#include <cstdint>

class DataRequest;

// The plug-in side of the host's data messages, one wrapper per message; each returns the
// host's answer unchanged. Every plug-in that keeps data carries this one class.
// - Query: non-zero on success; one block per record is appended to the request. The blocks
//   are the host's: always hand the request back with FreeBlocks after reading them.
// - Store: 0 stored, 10 or 20 when the record was deleted meanwhile, negative on a failure of
//   the folder or the server. For an added record the host writes the key it assigns into
//   block 0 of the request in place.
// - ReadFile: non-zero when the named block exists; it is then block 0 of the request.
// - WriteFile stores block 0 as the named block.
// There is no wrapper for UM_DATA_RELEASE_ALL: no plug-in sends it.
class DataServiceLink {
public:
    // The sender is not owned; it outlives the link.
    explicit DataServiceLink(DataMessageSender& sender) : sender_(sender) {}

    intptr_t Query(DataRequest* request, int mode);
    intptr_t Store(DataRequest* request);
    intptr_t ReadFile(DataRequest* request, intptr_t lParam);
    intptr_t WriteFile(DataRequest* request);
    intptr_t FreeBlocks(DataRequest* request);
    intptr_t Release(DataRequest* request);
    // <windows.h> defines DeleteFile as a macro naming DeleteFileA, so a caller reaches one
    // name or the other depending on what it included; both spellings are the same call.
#pragma push_macro("DeleteFile")
#undef DeleteFile
    intptr_t DeleteFile(DataRequest* request);
    intptr_t DeleteFileA(DataRequest* request)
    {
        return DeleteFile(request);
    }
#pragma pop_macro("DeleteFile")

private:
    DataMessageSender& sender_;
};
