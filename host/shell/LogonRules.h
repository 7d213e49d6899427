#pragma once

#include <cstdint>

class OrgData;

// The checks of the logon and password-change dialogs, apart from their windows.
namespace LogonRules {

const int kMaxPasswordLength = 8;
// Sizes of the session's names and password, terminator included.
const int kUserNameSize = 22;
const int kSectionNameSize = 40;
const int kPasswordSize = 20;

// The user with his primary section and both names; ids -1 and empty names when the user is
// unknown or stands only in the section of deleted users.
struct Identity {
    int32_t userId;
    int32_t sectionId;
    char userName[kUserNameSize];
    char sectionName[kSectionNameSize];
};

// 1 found, 0 cleared.
int LookUpUser(const OrgData& data, int32_t userId, Identity* identity);

// A typed password against the user's stored one: 0 accepted, 8 too long, 7 wrong.
int CheckPassword(const OrgData& data, int32_t userId, const char* typed);

// A new password and its confirmation: 0 usable, 9 a character other than an ASCII letter or
// digit (field 0 the password, 1 the confirmation), 7 the two differ, 8 too long.
int CheckNewPassword(const char* text, const char* confirmation, int* badField);

}  // namespace LogonRules
