/*
 * Compares our mail code with Python's through files under the current directory: "corpus" is
 * read, "composed" is written, each with an index.txt that names its cases. A case is a .eml with
 * the raw mail and a .expected with one record per line, whose fields are in hex so that line
 * ends, zero bytes and UTF-8 survive the splitting into tokens. The first test decodes each .eml
 * and compares it with the record from ReadExpected. The second sends records through
 * ComposeThroughItem, reads the result back with our own parser and writes both files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "MailTestSupport.h"
#include "plugins/messages/mailtransport/MailItem.h"

// Differential tests with Python's email package. The mails of "corpus" were made by
// pymail/make_corpus.py before this test runs; the mails this test composes into
// "composed" are parsed by pymail/check_composed.py after it.
namespace {

// A file that cannot be opened gives an empty string, not an error; the parsing test relies on
// this to report a missing index.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The ASSERT leaves just this function, so a caller goes on to its next file after a failed write.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

std::vector<std::string> Index(const std::string& folder)
{
    std::istringstream lines(ReadFile(folder + "/index.txt"));
    std::vector<std::string> names;
    for (std::string name; std::getline(lines, name);) {
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

// Takes two digits at a time, so "0d0a" gives CR LF; an odd digit at the end is dropped. "-"
// stands for an empty field, since an empty token would vanish between the blanks and let the next
// field slip into its place.
std::string Unhex(const std::string& token)
{
    std::string bytes;
    if (token == "-") return bytes;
    for (size_t i = 0; i + 1 < token.size(); i += 2)
        bytes += static_cast<char>(std::stoi(token.substr(i, 2), nullptr, 16));
    return bytes;
}

// The loop variable is unsigned so that bytes from 0x80 on do not give a negative index: 0xE4
// gives 14 and 4, "e4".
std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    if (bytes.empty()) return "-";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// A subject or body line has one field, so second stays empty there. Lines of an unknown kind are
// passed over. Recipients and attachments keep the order of the file, which the comparison depends
// on.
DecodedMail ReadExpected(const std::string& path)
{
    DecodedMail mail;
    std::istringstream lines(ReadFile(path));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream tokens(line);
        std::string kind, first, second;
        tokens >> kind >> first >> second;
        if (kind == "from") {
            mail.fromAddress = Unhex(first);
            mail.fromName = Unhex(second);
        } else if (kind == "to" || kind == "cc" || kind == "bcc") {
            int list = kind == "to" ? 0 : kind == "cc" ? 1 : 2;
            mail.recipients[list].emplace_back(Unhex(first), Unhex(second));
        } else if (kind == "subject") {
            mail.subject = Unhex(first);
        } else if (kind == "body") {
            mail.body = Unhex(first);
        } else if (kind == "attachment") {
            mail.attachments.emplace_back(Unhex(first), Unhex(second));
        }
    }
    return mail;
}

// Writes the format that ReadExpected reads, with the recipient lists in the order to, cc, bcc.
std::string ExpectedText(const DecodedMail& mail)
{
    std::string text = "from " + Hex(mail.fromAddress) + " " + Hex(mail.fromName) + "\n";
    const char* const kinds[3] = {"to", "cc", "bcc"};
    for (int list = 0; list < 3; ++list) {
        for (const auto& entry : mail.recipients[list])
            text +=
                std::string(kinds[list]) + " " + Hex(entry.first) + " " + Hex(entry.second) + "\n";
    }
    text += "subject " + Hex(mail.subject) + "\nbody " + Hex(mail.body) + "\n";
    for (const auto& file : mail.attachments)
        text += "attachment " + Hex(file.first) + " " + Hex(file.second) + "\n";
    return text;
}

TEST(MailPythonTest, ParsesMailsMadeByPython)
{
    std::vector<std::string> names = Index("corpus");
    // Without this check an empty index would let the test pass with nothing compared.
    ASSERT_FALSE(names.empty()) << "corpus/index.txt missing: run pymail/make_corpus.py first";
    for (const std::string& name : names) {
        DecodedMail expected = ReadExpected("corpus/" + name + ".expected");
        DecodedMail mail = Decode(ReadFile("corpus/" + name + ".eml"));
        EXPECT_EQ(expected.fromAddress, mail.fromAddress) << name;
        EXPECT_EQ(expected.fromName, mail.fromName) << name;
        for (int list = 0; list < 3; ++list)
            EXPECT_EQ(expected.recipients[list], mail.recipients[list]) << name << " list " << list;
        EXPECT_EQ(expected.subject, mail.subject) << name;
        EXPECT_EQ(expected.body, mail.body) << name;
        EXPECT_EQ(expected.attachments.size(), mail.attachments.size()) << name;
        // Compared with == inside EXPECT_TRUE so that a mismatch does not print whole attachments.
        EXPECT_TRUE(expected.attachments == mail.attachments) << name;
    }
}

struct ComposedCase {
    const char* name;
    DecodedMail mail;
};

// The generator's sequence is fixed by the C++ standard, so the seed 11 below gives the same
// attachment in each run.
std::string Random(std::mt19937& random, size_t size)
{
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Composes through the send path: record fields into a mail item, item into a message.
std::string ComposeThroughItem(const DecodedMail& mail)
{
    MailItem item(1, uint32_t(mail.fromAddress.size()), mail.fromAddress.c_str());
    item.SetFrom(uint32_t(mail.fromAddress.size()), mail.fromAddress.c_str());
    for (int list = 0; list < 3; ++list) {
        for (const auto& entry : mail.recipients[list])
            item.AddAddress(list, entry.first.data(), uint32_t(entry.first.size()),
                            entry.second.data(), uint32_t(entry.second.size()));
    }
    item.SetSubject(uint32_t(mail.subject.size()), mail.subject.data());
    item.SetBody(uint32_t(mail.body.size()), mail.body.data());
    for (const auto& file : mail.attachments)
        item.AddAttachment(new MailAttachment(file.first.c_str(), uint32_t(file.second.size()),
                                              file.second.data()));
    MailMessage message;
    item.ToMessage(&message);
    message.Compose();
    return Str(message.GetText());
}

TEST(MailPythonTest, WritesComposedMailsForPythonToCheck)
{
    std::mt19937 random(11);
    std::vector<ComposedCase> cases(3);
    cases[0].name = "japanese_text";
    cases[0].mail.fromAddress = "taro@example.jp";
    cases[0].mail.recipients[0] = {{"hanako@example.jp", "佐藤花子"}, {"jiro@example.jp", ""}};
    cases[0].mail.recipients[1] = {{"boss@example.jp", "Boss"}};
    cases[0].mail.subject = "会議のお知らせ";
    // Lines that begin with a dot are the ones a mail transport has to escape, and the last line
    // has no CR LF; both must come back unchanged.
    cases[0].mail.body =
        "お世話になっております。\r\n.先頭のドット\r\n..\r\n\r\nカタカナも書きます。\r\n以上";

    cases[1].name = "long_subject_attachments";
    cases[1].mail.fromAddress = "a@example.jp";
    cases[1].mail.recipients[0] = {{"b@example.jp", "受信者"}};
    cases[1].mail.recipients[2] = {{"hidden@example.jp", ""}};
    cases[1].mail.subject =
        "来週の定例会議の議題と資料についてのご連絡、ならびに出欠確認のお願いです";
    cases[1].mail.body = "添付を送ります。";
    // The length 7 is needed: without it the string would end at the zero byte and lose the 0xff
    // behind it too.
    cases[1].mail.attachments = {{"data.bin", Random(random, 3000)},
                                 {"資料.txt", std::string("\r\n.\r\n\0\xff", 7)},
                                 {"empty.dat", ""}};

    cases[2].name = "ascii_only";
    cases[2].mail.fromAddress = "plain@example.jp";
    cases[2].mail.recipients[0] = {{"to@example.jp", "Mr. To"}};
    cases[2].mail.subject = "Plain subject";
    cases[2].mail.body = "Just ASCII.\r\n.\r\nEnd";

    std::string index;
    for (const ComposedCase& c : cases) {
        std::string text = ComposeThroughItem(c.mail);
        // What we compose must also read back the same in our own parser.
        DecodedMail own = Decode(text);
        EXPECT_EQ(c.mail.subject, own.subject) << c.name;
        EXPECT_EQ(c.mail.body, own.body) << c.name;
        EXPECT_TRUE(c.mail.attachments == own.attachments) << c.name;
        WriteFile(std::string("composed/") + c.name + ".eml", text);
        WriteFile(std::string("composed/") + c.name + ".expected", ExpectedText(c.mail));
        index += std::string(c.name) + "\n";
    }
    WriteFile("composed/index.txt", index);
}

}  // namespace
