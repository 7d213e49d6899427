#pragma once

#include <cstdint>
#include <string>

class OrgCommandSender;

// Who last wrote a record, as the change dialogs' title and the hover tip name them: one
// ORG_GET_USER_NAME to the host per lookup, nothing when the writer is the column's user.
class WriterNames {
public:
    // The sender is not owned.
    explicit WriterNames(OrgCommandSender& org) : org_(org) {}

    // 1 and the user's name, or 0 when the organisation does not know the user.
    int Find(int32_t user, std::string* name) const;
    // The change dialogs' title suffix: " 記入-" and the name, " 記入者 不明" when unknown,
    // empty when the writer is the column's user.
    std::string TitleSuffix(int32_t writer, int32_t columnUser) const;
    // The hover tip's line after the last time's line: an empty line when the writer is the
    // column's user, else "記入 " and the name, "?" when unknown; each ends in "\n".
    std::string TipLine(int32_t writer, int32_t columnUser) const;

private:
    OrgCommandSender& org_;
};
