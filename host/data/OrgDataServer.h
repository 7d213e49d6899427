#pragma once
// What OrgData asks of the data server in access mode 2: the organisation download into the
// snapshot files and the server variants of the changing commands. Implemented by the
// server-mode operations; OrgData only calls through this interface.

#include "foundation/protocol/OrgCommandBlock.h"

class OrgData;

class OrgDataServer {
public:
    // The answer of DownloadOrgData when the request itself failed.
    static constexpr int kRequestFailed = -1;

    virtual ~OrgDataServer() = default;
    // Writes the four snapshot files named by OrgData::FilePath, as plain (unescaped) lines of
    // OrgFileFormat; a text that is not OrgFileFormat::IsPlainText would shift the fields of its
    // line and must be cleaned first. 1; 0 when the reply came but could not be read or
    // written; kRequestFailed, which the server operations have already told.
    virtual int DownloadOrgData(OrgData& data) = 0;
    // Codes 21-26, 48 and 49 with the block of UM_ORG_COMMAND; 1 or 0.
    virtual int RunChange(OrgData& data, int code, OrgCommandBlock* block) = 0;
};
