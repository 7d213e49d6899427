/*
 * Looks up a record's writer with one request to the organisation and builds the title and tip
 * texts from the answer; a writer equal to the column's user is settled before any request is
 * made.
 */
#include "plugins/schedule/model/WriterNames.h"

#include "foundation/protocol/OrgCommandBlock.h"
#include "plugins/shared/orgselect/OrgCommandSender.h"

#include <cstring>

namespace {

const size_t kNameSize = 32;

}  // namespace

int WriterNames::Find(int32_t user, std::string* name) const
{
    char buffer[kNameSize + 1] = {};
    OrgCommandBlock block = {user, 0, buffer, nullptr};
    if (org_.Send(ORG_GET_USER_NAME, &block) != 1) return 0;
    // At most 32 bytes are taken, even when no zero byte ends the name within them.
    name->assign(buffer, strnlen(buffer, kNameSize));
    return 1;
}

std::string WriterNames::TitleSuffix(int32_t writer, int32_t columnUser) const
{
    if (writer == columnUser) return std::string();
    std::string name;
    return Find(writer, &name) ? " 記入-" + name : std::string(" 記入者 不明");
}

std::string WriterNames::TipLine(int32_t writer, int32_t columnUser) const
{
    if (writer == columnUser) return "\n";
    std::string name;
    return Find(writer, &name) ? "記入 " + name + "\n" : std::string("?\n");
}
