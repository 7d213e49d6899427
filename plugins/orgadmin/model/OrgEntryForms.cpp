/*
 * Checks the fields of the user entry form and names the first one at fault, with a notice text
 * where the address check gives a reason. CheckUserForm drives the other checks and stops at the
 * first failure, so their order decides which field the user is sent to. Mail fields matter only
 * when the form has mail switched on.
 */
#include "plugins/orgadmin/model/OrgEntryForms.h"

#include "foundation/ShiftJisCut.h"
#include "plugins/shared/mailaddress/MailAddressCheck.h"

namespace OrgEntryForms {

namespace {

bool IsLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A server name or an account: not empty, single-byte only.
bool IsPlainField(const std::string& text)
{
    if (text.empty()) return false;
    // The bytes are read as unsigned because a signed char would never reach 0x80, and double-byte
    // text would pass.
    for (unsigned char byte : text) {
        if (byte >= 0x80) return false;
    }
    return true;
}

}  // namespace

std::string CutText(const char* text, size_t limit)
{
    // A null text becomes an empty string, since building a std::string from a null pointer is
    // undefined.
    if (text == nullptr) return std::string();
    return std::string(text, ShiftJisCut::WholeLength(text, limit));
}

int IsValidPassword(const std::string& password)
{
    // The limit itself is allowed. An empty password passes too, because the loop then finds
    // nothing to refuse.
    if (password.size() > kMaxPassword) return 0;
    for (char c : password) {
        if (!IsLetterOrDigit(c)) return 0;
    }
    return 1;
}

// The messages plug-in's check, which sends mail to these addresses: what it refuses could
// never be used.
int CheckAddress(const std::string& address)
{
    return CheckMailAddress(address.data(), address.size()).result;
}

int AddressNoticeText(int answer)
{
    switch (answer) {
    case kAddressNoAtSign: return kNoticeNoAtSign;
    case kAddressAtSignFirst: return kNoticeAtSignFirst;
    case kAddressAtSignLast: return kNoticeAtSignLast;
    case kAddressSecondAtSign: return kNoticeSecondAtSign;
    // An answer without a text of its own gives 0, the same value CheckUserForm uses for a fault
    // that has no special notice.
    default: return 0;
    }
}

FormFault CheckUserForm(const UserForm& form, int checkPassword)
{
    if (form.name.empty()) return {kName, 0};
    if (checkPassword && !IsValidPassword(form.password)) return {kPassword, 0};
    // Without mail the form is accepted here, so the address, server and account fields may hold
    // anything.
    if (!form.mail) return {};
    // Tested apart from CheckAddress, so an empty address is reported without a notice text.
    if (form.address.empty()) return {kAddress, 0};
    const int answer = CheckAddress(form.address);
    if (answer != kAddressValid) return {kAddress, AddressNoticeText(answer)};
    if (!IsPlainField(form.smtp)) return {kSmtp, 0};
    if (!IsPlainField(form.pop3)) return {kPop3, 0};
    if (!IsPlainField(form.account)) return {kAccount, 0};
    return {};
}

}  // namespace OrgEntryForms
