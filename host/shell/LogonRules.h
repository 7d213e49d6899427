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

// The codes of the logon error box. A failure of the slot file is told by its own code
// negated (LogonSlotFile::Result); any code without a text of its own gets the general one.
enum ErrorCode {
    kErrorGeneral = 0,                 // the organisation files could not be read again
    kErrorAdministratorBusy = 4,       // another session does administration
    kErrorAllSlotsHeld = 5,            // every slot of the slot file is held today
    kErrorWrongPassword = 7,           // also: a new password and its confirmation differ
    kErrorPasswordLength = 8,          // over kMaxPasswordLength
    kErrorPasswordCharacters = 9,      // a character other than an ASCII letter or digit
    kErrorPasswordNotChanged = 10,     // the user file not written
    kErrorChooseUser = 11,             // OK with no user chosen
    kErrorForcedByAdministrator = 15,  // the own slot was set free by an administrator
    kErrorDeletedUser = 24,            // the user stands only in the deleted users' section
};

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

// A typed password against the user's stored one: 0 accepted, kErrorPasswordLength or
// kErrorWrongPassword.
int CheckPassword(const OrgData& data, int32_t userId, const char* typed);

// A new password and its confirmation: 0 usable, kErrorPasswordCharacters (badField 0 the
// password, 1 the confirmation), kErrorWrongPassword (the two differ) or kErrorPasswordLength.
int CheckNewPassword(const char* text, const char* confirmation, int* badField);

}  // namespace LogonRules
