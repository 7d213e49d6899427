/*
 * Checks that a mail longer than MailMessage::kPieceSize can be cut into message/partial parts and
 * put together again byte for byte. Split and Join wrap SplitMessage and JoinParts so that the
 * tests can work on plain strings, while StuffedMail builds texts of an exact length to move the
 * cuts byte by byte. The parts also go through CheckPartial, which tracks a set in number, total
 * and id variables that the caller passes in again for each part. Further tests pin down which
 * headers make a mail a part and when splitting or joining gives up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MailTestSupport.h"

namespace {

// The limit counts the text before the terminator: a mail of kPiece bytes plus the 5 bytes of its
// terminator still stays in one part.
const uint32_t kPiece = MailMessage::kPieceSize;

// A composed-looking, dot-stuffed mail whose text before its terminator is exactly
// length bytes. Many lines begin with dots, so cuts land next to them at every size.
std::string StuffedMail(size_t length)
{
    // Leading dots are already doubled, so no line is a lone dot that would end the data early.
    // The fifth entry switches to two-byte characters and back with ISO-2022-JP escape sequences,
    // so the letters appended to it are single-byte text again.
    static const char* const kLines[] = {"..", "...two", "plain line", "..x", "\x1b$B$\"$$\x1b(J",
                                         "",   "a"};
    std::string text =
        "From: <a@x.jp>\r\nTo: <b@x.jp>\r\nSubject: s\r\nX-Mailer: m\r\n"
        "MIME-Version: 1.0\r\nContent-Type: text/plain\r\n\r\n";
    // Stops short of the end so that one last line can fill up the exact length. A line added here
    // has at most 34 bytes (10 + 22 letters + line break), so 167 to 200 bytes are left when the
    // loop has run.
    for (size_t i = 0; text.size() + 200 < length; ++i)
        text += std::string(kLines[i % 7]) + std::string(i % 23, 'w') + "\r\n";
    // length must be at least 104: the headers take 102 bytes and this line break 2. With less,
    // the unsigned subtraction would wrap to a huge count.
    text += std::string(length - text.size() - 2, 'z') + "\r\n";
    return text + "\r\n.\r\n";
}

std::vector<std::string> Split(const std::string& text)
{
    MailMessage message;
    PtrArray pieces;
    message.SplitMessage(Buf(text), &pieces);
    std::vector<std::string> out;
    for (int i = 0; i < pieces.GetSize(); ++i) {
        // SplitMessage leaves its heap buffers to the caller, so each is copied into a string and
        // then deleted.
        ByteBuffer* piece = static_cast<ByteBuffer*>(pieces.GetAt(i));
        out.push_back(Str(*piece));
        delete piece;
    }
    return out;
}

std::string Join(const std::vector<std::string>& parts)
{
    PtrArray list;
    std::vector<ByteBuffer> buffers;
    // The list keeps bare pointers into this vector. Without the reserve, a later push_back could
    // move the elements and leave the pointers added before dangling.
    buffers.reserve(parts.size());
    for (const std::string& part : parts) {
        buffers.push_back(Buf(part));
        list.Add(&buffers.back());
    }
    ByteBuffer out;
    MailMessage::JoinParts(list, &out);
    return Str(out);
}

TEST(MailSplitTest, SplitThenJoinGivesTheTextBackAroundEveryPartBoundary)
{
    std::vector<size_t> sizes;
    for (size_t parts = 1; parts <= 3; ++parts) {
        // Gives kPiece - 3 to kPiece + 3, then the same around two and three pieces. A negative
        // delta wraps when converted to unsigned, and the sum wraps back to the intended size.
        for (int delta = -3; delta <= 3; ++delta) sizes.push_back(parts * kPiece + delta);
    }
    // 40 sizes from 2 * kPiece - 20 to 2 * kPiece + 19 shift the end of the text across the second
    // boundary.
    for (size_t offset = 0; offset < 40; ++offset) sizes.push_back(2 * kPiece - 20 + offset);
    for (size_t size : sizes) {
        std::string text = StuffedMail(size);
        std::vector<std::string> parts = Split(text);
        if (size <= kPiece) {
            ASSERT_EQ(1u, parts.size()) << size;
            EXPECT_EQ(text, parts[0]);
            continue;
        }
        // Rounded up, so kPiece + 1 bytes need at least 2 parts. More are allowed, since a cut
        // that steps back over a dot leaves a piece shorter than kPiece.
        ASSERT_GE(parts.size(), (size + kPiece - 1) / kPiece) << size;
        int number = 0;
        int total = 0;
        // Declared outside the loop because the set lives in these three variables: the first part
        // starts it and the later ones must match it.
        ByteBuffer setId;
        for (size_t n = 0; n < parts.size(); ++n) {
            const std::string& part = parts[n];
            // Only the terminator ends the data: no early end inside a part.
            EXPECT_EQ(part.size() - 5, part.find("\r\n.\r\n")) << size << " part " << n;
            size_t bodyStart = part.find("\r\n\r\n") + 4;
            // The 7 bytes taken off are the line break added behind the piece and the 5 byte
            // terminator.
            EXPECT_LE(part.size() - bodyStart - 7, kPiece) << size << " part " << n;
            MailMessage check;
            check.SetText(Buf(part));
            EXPECT_TRUE(check.CheckPartial(&number, &total, &setId)) << size << " part " << n;
            EXPECT_EQ(int(n + 1), number);
        }
        EXPECT_EQ(int(parts.size()), total);
        // Joining leaves the terminator out, so only the first size bytes are compared.
        // EXPECT_TRUE keeps a mismatch from printing both long texts.
        EXPECT_TRUE(text.substr(0, size) == Join(parts)) << size;
    }
}

TEST(MailSplitTest, PartHeadersRepeatTheMailHeaders)
{
    MailMessage message;
    message.SetFromAddress(Buf("a@x.jp"));
    message.AddAddress(MailMessage::kTo, Buf("b@x.jp"), Buf("B"));
    message.AddAddress(MailMessage::kBcc, Buf("c@x.jp"), Buf(""));
    message.SetSubject(Buf("件名"));
    // Every second line is a lone dot, which has to be stuffed for sending and must come back as
    // one dot after decoding.
    std::string body;
    while (body.size() < 2 * kPiece) body += "本文の行です。.dots\r\n.\r\n";
    message.SetBody(Buf(body));
    message.Compose();
    std::string text = Str(message.GetText());
    std::vector<std::string> parts = Split(text);
    ASSERT_EQ(3u, parts.size());
    std::string mailHeader = text.substr(0, text.find("MIME-Version"));
    for (const std::string& part : parts) {
        EXPECT_EQ(0u,
                  part.find(mailHeader + "MIME-Version: 1.0\r\nContent-Transfer-Encoding: 7bit\r\n"
                                         "Content-Type: message/partial; number="));
    }
    std::string joined = Join(parts);
    EXPECT_TRUE(text.substr(0, text.size() - 5) == joined);
    // The terminator that Join left out is put back for Decode, which then returns the body
    // without its final line break.
    DecodedMail mail = Decode(joined + "\r\n.\r\n");
    EXPECT_EQ("件名", mail.subject);
    EXPECT_TRUE(body.substr(0, body.size() - 2) == mail.body);
}

TEST(MailSplitTest, MailWithoutMimeHeaderIsNotCutIntoBareFragments)
{
    std::string text = StuffedMail(kPiece + 100);
    // Both names have 12 characters, so the text stays 100 bytes over the limit and only the
    // missing MIME header can keep it whole.
    text.replace(text.find("MIME-Version"), 12, "X-Other-Line");
    std::vector<std::string> parts = Split(text);
    ASSERT_EQ(1u, parts.size());
    EXPECT_EQ(text, parts[0]);
}

struct PartialCase {
    const char* line;
    bool accepted;
};

TEST(MailSplitTest, CheckPartialStartsASetOnlyForWellFormedPartHeaders)
{
    // Accepted numbers run from 1 to total and have at most 8 digits: 12345678 passes, 123456789
    // does not. Parameters may come in either order, folded or in other case, and the id may lack
    // quotes, but it must not be empty or have an unclosed quote.
    const PartialCase cases[] = {
        {"Content-Type: message/partial; number=2; total=3; id=\"abc\"", true},
        {"content-type: MESSAGE/PARTIAL; NUMBER=1; TOTAL=1; ID=\"x\"", true},
        {"Content-Type: message/partial; number=0; total=3; id=\"abc\"", false},
        {"Content-Type: message/partial; number=a; total=3; id=\"abc\"", false},
        {"Content-Type: message/partial; number=123456789; total=3; id=\"abc\"", false},
        {"Content-Type: message/partial; number=12345678; total=99999999; id=\"abc\"", true},
        {"Content-Type: message/partial; number=4; total=3; id=\"abc\"", false},
        {"Content-Type: message/partial; number=1; total=3 id=\"abc\"", false},
        {"Content-Type: message/partial; number=1; total=3; id=\"abc", false},
        {"Content-Type: message/partial; number=1; total=3; id=\"\"", false},
        {"Content-Type: text/plain; charset=ISO-2022-JP", false},
        {"Content-Type: message/partial; id=\"abc\"; number=2; total=2", true},
        {"Content-Type: message/partial; id=abc; number=2; total=2 ", true},
        {"Content-Type: message/partial;\r\n\tnumber=2;\r\n total=2; id=\"abc\"", true},
        {"Content-Type: text/plain; number=1; total=2; id=\"abc\"", false},
    };
    for (const PartialCase& c : cases) {
        MailMessage message;
        message.SetText(Buf(std::string("From: a@x.jp\r\n") + c.line + "\r\n\r\nbody\r\n"));
        int number = 0;
        int total = 0;
        ByteBuffer setId;
        EXPECT_EQ(c.accepted, message.CheckPartial(&number, &total, &setId)) << c.line;
    }
    // Only the mail's own header counts: a part header quoted in the body or named in the
    // subject does not make the mail a part.
    const char* const kPlainMails[] = {
        "From: a@x.jp\r\n\r\nbody\r\nContent-Type: message/partial; number=1; total=2; "
        "id=\"x\"\r\n",
        "Subject: Content-Type: message/partial; number=1; total=2; id=\"x\"\r\n"
        "Content-Type: text/plain\r\n\r\nbody\r\n",
        "From: a@x.jp\r\nX-Note: see\r\n Content-Type: message/partial; number=1; total=2; "
        "id=\"x\"\r\n\r\n",
    };
    for (const char* text : kPlainMails) {
        MailMessage message;
        message.SetText(Buf(text));
        int number = 0, total = 0;
        ByteBuffer setId;
        EXPECT_FALSE(message.CheckPartial(&number, &total, &setId)) << text;
    }
    MailMessage none;
    none.SetText(Buf("From: a@x.jp\r\n\r\nbody"));
    int number = 0, total = 0;
    ByteBuffer setId;
    EXPECT_FALSE(none.CheckPartial(&number, &total, &setId));
}

TEST(MailSplitTest, CheckPartialFollowsOneSet)
{
    auto part = [](int number, int total, const char* id) {
        MailMessage* message = new MailMessage;
        message->SetText(Buf("Content-Type: message/partial; number=" + std::to_string(number) +
                             "; total=" + std::to_string(total) + "; id=\"" + id + "\"\r\n\r\nx"));
        return message;
    };
    int number = 0, total = 0;
    ByteBuffer setId;
    struct Step {
        int number;
        int total;
        const char* id;
        bool accepted;
    };
    // Part 2 starts a set of 3. Its repetition, a total of 4 and a foreign id are refused, and
    // these refusals must not disturb the set, or part 1 would no longer fit. The id is compared
    // without regard to case.
    const Step steps[] = {{2, 3, "Set", true},    {2, 3, "Set", false}, {1, 4, "Set", false},
                          {1, 3, "other", false}, {1, 3, "SET", true},  {3, 3, "set", true}};
    for (const Step& step : steps) {
        MailMessage* message = part(step.number, step.total, step.id);
        EXPECT_EQ(step.accepted, message->CheckPartial(&number, &total, &setId)) << step.number;
        delete message;
    }
    EXPECT_EQ(3, number);
    EXPECT_EQ(3, total);
}

TEST(MailSplitTest, JoinFailsOnAPartWithoutHeaderEnd)
{
    // One part without an empty line behind its header makes the whole result empty, even though
    // the first part is sound.
    EXPECT_EQ("", Join({"A: b\r\n\r\none\r\n\r\n.\r\n", "no header end"}));
    // The first part loses the terminator and one line break, so the line break belonging to its
    // piece stays. The second shows that a bare line feed may end the header and that a missing
    // terminator is accepted.
    EXPECT_EQ("one\r\ntwo", Join({"A: b\r\n\r\none\r\n\r\n\r\n.\r\n", "A: b\r\n\ntwo"}));
}

}  // namespace

TEST(MailSplitTest, LinesLongerThanAPieceAreJoinedWithoutLineBreaksAddedAtTheCuts)
{
    // One long line cut twice inside, one ending just behind a cut, one with a dot behind
    // a cut (which the cut steps back over).
    std::string text =
        "From: <a@x.jp>\r\nTo: <b@x.jp>\r\nSubject: s\r\nMIME-Version: 1.0\r\n"
        "Content-Type: text/plain\r\n\r\nshort\r\n" +
        std::string(kPiece * 2 + 100, 'L') + "\r\n" + std::string(kPiece, 'M') + "\r\n" +
        std::string(kPiece - 1, 'N') + ".." + std::string(50, 'N') + "\r\nend\r\n";
    std::vector<std::string> parts = Split(text + "\r\n.\r\n");
    // The text has 4 * kPiece + 258 bytes with its terminator, which cannot fit into four pieces.
    ASSERT_GT(parts.size(), 4u);
    for (const std::string& part : parts) EXPECT_EQ(part.size() - 5, part.find("\r\n.\r\n"));
    std::string joined = Join(parts);
    EXPECT_EQ(joined.size(), text.size());
    EXPECT_TRUE(joined == text);
}
