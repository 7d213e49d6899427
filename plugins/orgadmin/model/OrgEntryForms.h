#pragma once
// The checks of the section and user dialogs, without their windows: the names cut to what the
// organisation's records hold, the password of letters and digits, and the user form's fields
// in the order the dialog checks them, each fault naming the field that gets the focus and the
// notice it shows, if any.

#include <cstddef>
#include <string>

namespace OrgEntryForms {

// Names hold at most 20 bytes (10 double-byte characters); passwords 8 letters or digits; the
// mail fields 256 bytes each.
constexpr size_t kMaxName = 20;
constexpr size_t kMaxPassword = 8;
constexpr size_t kMaxMailField = 256;

// The text cut to at most limit bytes on a character boundary of code page 932.
std::string CutText(const char* text, size_t limit);

// 1 when every byte is an ASCII letter or digit (an empty password passes), at most 8 of them.
int IsValidPassword(const std::string& password);

// The mail address's answer: 1 accepted; 2 no "@" (also empty), 3 "@" first, 4 "@" last,
// 5 a second "@"; 6 a byte no address may hold (a double-byte character, a blank, a control
// byte); 7 too long.
int CheckAddress(const std::string& address);
// The notice's string id of an answer 2-5; 0 for the others, which show none.
int AddressNoticeText(int answer);

// Fields of the user dialogs.
enum UserField { kNoField = 0, kName, kPassword, kAddress, kSmtp, kPop3, kAccount };

struct UserForm {
    std::string name;
    std::string password;
    int mail = 0;  // "メールを使用する" checked
    std::string address;
    std::string smtp;
    std::string pop3;
    std::string account;
};

struct FormFault {
    int field = kNoField;  // kNoField: the form is accepted
    int notice = 0;        // string id of the notice, 0 for none
};

// checkPassword: 0 where the password is not typed (the change dialog keeps or clears it).
FormFault CheckUserForm(const UserForm& form, int checkPassword);

// String ids of the notices.
constexpr int kNoticeNoAtSign = 54;
constexpr int kNoticeAtSignFirst = 55;
constexpr int kNoticeAtSignLast = 56;
constexpr int kNoticeSecondAtSign = 57;
constexpr int kNoticeAddressCaption = 48;

}  // namespace OrgEntryForms
