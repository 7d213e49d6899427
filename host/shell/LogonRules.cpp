/*
 * Looks up a user with his primary section, and checks typed and newly chosen passwords against
 * the organisation data and the rules on length and characters. The functions keep no state of
 * their own; the password checks answer 0 or an error code, the lookup 1 or 0.
 */
#include "host/shell/LogonRules.h"

#include "foundation/protocol/OrgCommandBlock.h"
#include "host/data/OrgData.h"
#include "host/shell/SjisText.h"

#include <cstring>

namespace LogonRules {

int LookUpUser(const OrgData& data, int32_t userId, Identity* identity)
{
    *identity = Identity{-1, -1, "", ""};
    const UserRecord* user = data.FindUser(userId);
    if (!user) return 0;
    const int32_t sectionId = data.PrimaryParent(userId);
    const SectionRecord* section = sectionId == -1 ? nullptr : data.FindSection(sectionId);
    // A user without a primary section, or whose primary section is the one for deleted users,
    // counts as not found; identity then still holds the cleared values set at the start.
    if (!section || sectionId == ORG_DELETED_SECTION) return 0;
    identity->userId = userId;
    identity->sectionId = sectionId;
    // The stored names may be longer than the session keeps; cut on a character boundary.
    char name[sizeof user->name + 1];
    std::memcpy(name, user->name, sizeof user->name);
    name[sizeof user->name] = '\0';
    SjisText::CopyBounded(identity->userName, sizeof identity->userName, name);
    char sectionName[sizeof section->name + 1];
    std::memcpy(sectionName, section->name, sizeof section->name);
    sectionName[sizeof section->name] = '\0';
    SjisText::CopyBounded(identity->sectionName, sizeof identity->sectionName, sectionName);
    return 1;
}

int CheckPassword(const OrgData& data, int32_t userId, const char* typed)
{
    if (std::strlen(typed) > static_cast<size_t>(kMaxPasswordLength)) return kErrorPasswordLength;
    const char* stored = data.GetUserPassword(userId);
    if (!stored) return kErrorWrongPassword;
    // The bound is the size of the stored field, so a password that fills it needs no terminator.
    return std::strncmp(stored, typed, sizeof(UserRecord::password)) == 0 ? 0 : kErrorWrongPassword;
}

static bool IsPasswordText(const char* text)
{
    for (const char* at = text; *at; ++at) {
        const char c = *at;
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            return false;
        }
    }
    return true;
}

int CheckNewPassword(const char* text, const char* confirmation, int* badField)
{
    *badField = 0;
    if (!IsPasswordText(text)) return kErrorPasswordCharacters;
    if (!IsPasswordText(confirmation)) {
        *badField = 1;
        return kErrorPasswordCharacters;
    }
    // Length comes last: the two texts are equal by now, so measuring one is enough. Nine letters
    // typed twice give kErrorPasswordLength; with a differing confirmation they give
    // kErrorWrongPassword.
    if (std::strcmp(text, confirmation) != 0) return kErrorWrongPassword;
    return std::strlen(text) > static_cast<size_t>(kMaxPasswordLength) ? kErrorPasswordLength : 0;
}

}  // namespace LogonRules
