// The mail address checks of the mail dialogs and the address form: one address with the
// place of its fault, the To and CC lists, and the form's check and entry.
#include "plugins/messages/mailforms/ListedAddresses.h"

#include "plugins/messages/mailforms/AddressForm.h"
#include "plugins/messages/model/MessageRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks how mail addresses are judged and gathered. CheckMailAddress names a fault and its byte
// position, ParseAddressList applies such a check to each part of a list and adds the good ones
// with their kind, and AddListedAddresses files them in a message record. To must be parsed before
// CC into the same list, since an empty CC passes only after a To. The address form checks name
// and address and then builds the book entry, cutting texts to their fields.
TEST(MailAddressCheck, OneAddressGivesItsFaultAndPlace)
{
    // 251 + 4 = 255 bytes, the longest address accepted. One byte more is reported at position
    // 255, the first byte too many.
    const std::string longest = std::string(251, 'a') + "@b.c";
    ASSERT_EQ(255u, longest.size());
    // Without an at sign the position is the length of the text, so "ab" gives 2. A lone "@"
    // counts as first rather than last, and a second at sign that ends the text counts as last.
    const struct {
        std::string text;
        int result;
        size_t position;
    } cases[] = {
        {"a@b", kAddressValid, 0},
        {longest, kAddressValid, 0},
        {"a" + longest, kAddressTooLong, 255},
        {"", kAddressNoAtSign, 0},
        {"ab", kAddressNoAtSign, 2},
        {"@a", kAddressAtSignFirst, 0},
        {"@", kAddressAtSignFirst, 0},
        {"a@", kAddressAtSignLast, 1},
        {"a@b@", kAddressAtSignLast, 3},  // the second at sign is also the last character
        {"a@@b", kAddressSecondAtSign, 2},
        {"a@b@c", kAddressSecondAtSign, 3},
        {"a\r@b", kAddressBadCharacter, 1},
        {"a@b\n", kAddressBadCharacter, 3},
        {"a\t@b", kAddressBadCharacter, 1},
        {std::string("a@\0b", 4), kAddressBadCharacter, 2},
        {"a@b\x7F", kAddressBadCharacter, 3},
        {"<a@b>", kAddressBadCharacter, 0},
        {"a>@b", kAddressBadCharacter, 1},
        {"a b@c", kAddressBadCharacter, 1},
        {"a@b;", kAddressBadCharacter, 3},
        {"山@b", kAddressBadCharacter, 0},
        {"a@ｶ", kAddressBadCharacter, 2},
        {"a@b\xA0", kAddressBadCharacter, 3},
        {"@a\r", kAddressAtSignFirst, 0},  // the first fault from the left
    };
    for (const auto& c : cases) {
        // Data and size are passed, not a C string, so the address with a NUL inside is judged
        // over all four bytes.
        const MailAddressCheck check = CheckMailAddress(c.text.data(), c.text.size());
        EXPECT_EQ(c.result, check.result) << c.text;
        EXPECT_EQ(c.position, check.position) << c.text;
        EXPECT_EQ(c.result == kAddressValid ? 1 : 0,
                  IsValidMailAddress(c.text.data(), c.text.size()));
    }
}

TEST(MailAddressCheck, ListsOfAddressesPartedBySeparators)
{
    const std::string address255 = std::string(251, 'a') + "@b.c";
    // Semicolon, comma, colon and space part addresses, and one may follow the last. A second in a
    // row or one at the start makes an empty address, which has no at sign. Positions count from
    // the start of the whole list: in "a@b;c" the address c begins at 4 and ends without an at
    // sign at 5. The limit of 255 holds for one address, not for the list.
    const struct {
        std::string text;
        int result;
        size_t position;
        std::vector<std::string> addresses;
    } cases[] = {
        {"a@b", kAddressValid, 0, {"a@b"}},
        {"a@b;", kAddressValid, 0, {"a@b"}},
        {"a@b;c@d e@f,g@h:i@j", kAddressValid, 0, {"a@b", "c@d", "e@f", "g@h", "i@j"}},
        {address255 + ";x@y", kAddressValid, 0, {address255, "x@y"}},
        {"x@y;a" + address255, kAddressTooLong, 4 + 255, {}},
        {"a@b; c@d", kAddressNoAtSign, 4, {}},  // two separators in a row
        {"a;  b", kAddressNoAtSign, 1, {}},
        {";a@b", kAddressNoAtSign, 0, {}},
        {"@a", kAddressAtSignFirst, 0, {}},
        {"a@", kAddressAtSignLast, 1, {}},
        {"a@@b", kAddressSecondAtSign, 2, {}},
        {"a@;b", kAddressAtSignLast, 1, {}},
        {"a@b;c", kAddressNoAtSign, 5, {}},
        {"a@b;c\r\n@d", kAddressBadCharacter, 5, {}},
        {"a@b;c<d@e>", kAddressBadCharacter, 5, {}},
        {"a@b;\t", kAddressBadCharacter, 4, {}},
        {"a@b;ｶ@d", kAddressBadCharacter, 4, {}},
        {"", kAddressNoAtSign, 0, {}},
    };
    for (const auto& c : cases) {
        std::vector<ListedAddress> list;
        const MailAddressCheck check =
            ParseAddressList(c.text.data(), c.text.size(), ListedAddress::kCc, &list);
        EXPECT_EQ(c.result, check.result) << c.text;
        EXPECT_EQ(c.position, check.position) << c.text;
        std::vector<std::string> addresses;
        for (const auto& listed : list) {
            addresses.push_back(listed.address);
            EXPECT_EQ(ListedAddress::kCc, listed.kind);
        }
        // After a fault the list must be empty, even where good addresses came before it, as in
        // "a@b;c".
        EXPECT_EQ(c.addresses, addresses) << c.text;
    }
}

TEST(MailAddressCheck, ToAndCcFillOneListAndTheRecord)
{
    // The calls add to this one list, and the kind given with each call is what later parts To
    // from CC.
    std::vector<ListedAddress> list;
    ASSERT_TRUE(ParseAddressList("to@x;", 5, ListedAddress::kTo, &list).Valid());
    ASSERT_TRUE(
        ParseAddressList("", 0, ListedAddress::kCc, &list).Valid());  // an empty CC with a To
    ASSERT_TRUE(ParseAddressList("cc@x cc2@x", 10, ListedAddress::kCc, &list).Valid());
    ASSERT_EQ(3u, list.size());

    MessageRecord record;
    // With false each address goes where its kind says, one To and two CC; with true, below, all
    // three become reply-to addresses whatever their kind.
    ASSERT_EQ(1, AddListedAddresses(list, false, &record));
    ASSERT_EQ(1, record.GetToCount());
    EXPECT_STREQ("to@x", record.GetTo(0)->address);
    EXPECT_EQ(0, record.GetTo(0)->nameLength);
    ASSERT_EQ(2, record.GetCcCount());
    EXPECT_STREQ("cc2@x", record.GetCc(1)->address);
    ASSERT_EQ(1, AddListedAddresses(list, true, &record));
    EXPECT_EQ(3, record.GetReplyToCount());

    // A fault in CC drops what To gave as well.
    EXPECT_FALSE(ParseAddressList("cc@", 3, ListedAddress::kCc, &list).Valid());
    // A caller that goes on after a CC fault must therefore parse To again, not only CC.
    EXPECT_TRUE(list.empty());
}

TEST(AddressForm, NameThenAddressAndTheEntryItFiles)
{
    // The fields are reading, name and address. An empty reading is accepted, and an empty name is
    // reported before a bad address, so only one fault comes back at a time.
    const struct {
        AddressForm form;
        AddressForm::Fault fault;
    } cases[] = {
        {{"カトウ", "加藤", "kato@example.jp"}, AddressForm::kNone},
        {{"", "加藤", "a@b"}, AddressForm::kNone},
        {{"カトウ", "", "a@b"}, AddressForm::kName},
        {{"カトウ", "", "bad"}, AddressForm::kName},
        {{"カトウ", "加藤", "@b"}, AddressForm::kAddress},
        {{"カトウ", "加藤", "a@"}, AddressForm::kAddress},
        {{"カトウ", "加藤", "a@@b"}, AddressForm::kAddress},
        {{"カトウ", "加藤", "加@b"}, AddressForm::kAddress},
        {{"カトウ", "加藤", "a<x>@b"}, AddressForm::kAddress},
        {{"カトウ", "加藤", std::string(256, 'a') + "@b"}, AddressForm::kAddress},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fault, c.form.Check()) << c.form.address;

    // The row comes from the first character, カ giving 2, and the sort reading is the normalised
    // form, while the reading itself is kept as typed. Half-width Latin letters normalise to
    // nothing and go to row 11.
    const AddressBookEntry entry = AddressForm{"カガミ", "鏡", "k@x"}.ToEntry();
    EXPECT_EQ(2, entry.row);
    EXPECT_EQ("ｶｶﾐ", entry.sortReading);
    EXPECT_EQ("カガミ", entry.reading);
    const AddressBookEntry latin = AddressForm{"Kagami", "鏡", "k@x"}.ToEntry();
    EXPECT_EQ(11, latin.row);
    EXPECT_EQ("", latin.sortReading);
    // A reading cut inside its last character keeps the whole ones.
    std::string reading;
    // 21 characters are 42 bytes and the field holds 40, so twenty stay. The sort reading has
    // twenty ｶ as well, although 21 single bytes would fit, so it matches the cut reading and not
    // the typed one.
    for (int i = 0; i < 21; ++i) reading += "カ";
    const AddressBookEntry cut = AddressForm{reading, "あいうえおかきくけこさ", "k@x"}.ToEntry();
    EXPECT_EQ(40u, cut.reading.size());
    EXPECT_EQ(std::string(20, '\xB6'), cut.sortReading);
    EXPECT_EQ(20u, cut.name.size());
}

}  // namespace
