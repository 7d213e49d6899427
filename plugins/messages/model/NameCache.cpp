/*
 * Answers name requests from a map, asking the host for both the user's and the section's name
 * when an id is first seen.
 */
#include "plugins/messages/model/NameCache.h"

#include "plugins/messages/model/HostQueries.h"

namespace {

// The host copies names of up to 31 bytes whole.
const int kNameSize = 32;

}  // namespace

void NameCache::Clear()
{
    // References returned earlier by UserName and SectionName dangle after this, whereas later
    // insertions into the map leave them valid.
    names_.clear();
}

const std::string& NameCache::UserName(int32_t user)
{
    return Find(user).user;
}

const std::string& NameCache::SectionName(int32_t user)
{
    return Find(user).section;
}

const NameCache::Names& NameCache::Find(int32_t user)
{
    auto found = names_.find(user);
    if (found != names_.end()) return found->second;
    char name[kNameSize] = {};
    Names names;
    queries_.GetUserName(user, name, kNameSize);
    names.user = name;
    queries_.GetSectionName(queries_.GetParent(user), name, kNameSize);
    names.section = name;
    return names_.emplace(user, names).first->second;
}
