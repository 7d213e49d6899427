#pragma once

#include <cstdint>
#include <map>
#include <string>

class HostQueries;

// The names a message record shows: a user's name and the name of the user's primary
// section, each asked of the host once until Clear (the list model clears it at every
// refresh), so that loading thousands of messages does not ask for the same names again.
class NameCache {
public:
    explicit NameCache(HostQueries& queries) : queries_(queries) {}

    void Clear();
    // Empty for an id the host does not know.
    const std::string& UserName(int32_t user);
    const std::string& SectionName(int32_t user);

private:
    struct Names {
        std::string user;
        std::string section;
    };

    const Names& Find(int32_t user);

    HostQueries& queries_;            // the host, asked once per user
    std::map<int32_t, Names> names_;  // each user's names, kept until Clear
};
