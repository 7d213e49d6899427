/*
 * Checks how a message record becomes a painted table row: its text colour, its tagged texts, the
 * boxes and lines of the row, and the runs in which a text is drawn. Fill turns a short Row
 * description into a record, from which RowTexts builds a TaggedText holding the characters and a
 * colour code for each byte. RowGeometry works out the boxes from the column edges, the text
 * height and the lines in a row. ColouredText then takes a tagged text and a box and reports runs
 * of one code each, which LaidOut collects as strings. The tests share only constants, so they can
 * run in any order.
 */
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/view/ColouredText.h"
#include "plugins/messages/view/RowColours.h"
#include "plugins/messages/view/RowGeometry.h"
#include "plugins/messages/view/TaggedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RowColours::Rgb;

// The user whose view is tested. Cases put this id in as sender or receiver to make a row his own
// or someone else's.
const int32_t kOwn = 10002;
const TagWords kWords = {"緊急", "秘密"};
// The expected texts are built from these two words while the tested code gets kWords, so both
// places must hold the same words.
const std::string kUrgent = "緊急";
const std::string kSecret = "秘密";

// The cases fill this by position and leave off the tail, so the order of the fields matters and
// the defaults must stay those of a plain, unanswered message to the own user.
struct Row {
    int16_t kind = 0;
    int32_t sender = 10003, receiver = kOwn;
    int16_t urgent = 0;
    int32_t replyUrgent = 0;
    // Zero means not answered; the cases use 1000 for an answered row.
    int32_t replyTime = 0;
    // Zero names nobody. An id other than the receiver's marks an answer given in his place.
    int32_t answeredBy = 0;
};

// The texts are the same for every row, four bytes each, which is why an untagged body shows as
// FFFF in the code strings.
void Fill(MessageRecord* record, const Row& row)
{
    record->SetKind(row.kind);
    record->SetSenderId(row.sender);
    record->SetReceiverId(row.receiver);
    record->SetUrgent(row.urgent);
    record->SetReplyUrgent(row.replyUrgent);
    record->SetReplyTime(TimeValue(row.replyTime));
    record->SetAnsweredBy(row.answeredBy);
    record->SetText("本文");
    record->SetReplyText("返答");
}

// Red and green are for messages that the own user received, and a reply time turns red into
// green. Own sent messages, messages between two others and kinds outside 0 to 3 stay black even
// when a reply time is set.
TEST(RowColours, TextColourByKindReceiverAndAnswer)
{
    const struct {
        Row row;
        RowColours::Colour expected;
    } cases[] = {
        {{0, 10003, kOwn}, Rgb(255, 0, 0)},              // to the own user, unanswered
        {{0, 10003, kOwn, 0, 0, 1000}, Rgb(0, 128, 0)},  // answered
        {{1, 10003, kOwn}, Rgb(255, 0, 0)},              // secret, to the own user
        {{0, kOwn, 10003}, Rgb(0, 0, 0)},                // from the own user
        {{0, 10003, 10004, 0, 0, 1000}, Rgb(0, 0, 0)},   // between two others
        {{2, kOwn, 10003, 0, 0, 1000}, Rgb(0, 0, 0)},    // a mail to send
        {{3, 10003, kOwn}, Rgb(255, 0, 0)},              // a received mail
        {{3, 10003, kOwn, 0, 0, 1000}, Rgb(0, 128, 0)},
        {{7, 10003, kOwn}, Rgb(0, 0, 0)},  // a kind outside 0 to 3
        {{-1, 10003, kOwn}, Rgb(0, 0, 0)},
    };
    for (const auto& test : cases) {
        MessageRecord record;
        Fill(&record, test.row);
        EXPECT_EQ(test.expected, RowColours::TextColour(record, kOwn)) << test.row.kind;
    }
    // Code 8 has a colour of its own, so the second argument is ignored. The codes in the loop
    // have none and return that argument, the row's colour, unchanged.
    EXPECT_EQ(Rgb(191, 143, 0), RowColours::OfCode(8, 1));
    for (uint8_t code : {0, 10, 128, 255}) EXPECT_EQ(42u, RowColours::OfCode(code, 42));
}

// The tags as text and codes: each code one letter, F the row's colour.
std::string Coded(const TaggedText& text)
{
    std::string letters;
    for (char code : text.Codes()) {
        // Where char is signed, the filler code 255 would read as -1 and never match without the
        // cast. Adding to '0' gives a readable digit only for codes up to 9.
        letters += static_cast<uint8_t>(code) == RowColours::kCodeFiller ? 'F' : '0' + code;
    }
    return letters;
}

// There is one code for each byte, so a double-byte character has two. Urgent and secret together
// give F5555F, F9999F and FFFF: brackets and body keep the row's colour, and only the words are
// coloured. On a row that is not the own one the urgent tag stays but loses code 5, while the
// secret tag keeps code 9.
TEST(TaggedText, MessageTagsForEachUrgentSecretAndOwnRow)
{
    const std::string body = "本文";
    const struct {
        int16_t kind, urgent;
        int own;
        std::string text, codes;
        int coloured;
    } cases[] = {
        {0, 0, 1, body, "FFFF", 0},
        {0, 1, 1, "[" + kUrgent + "]" + body, "F5555FFFFF", 1},
        {0, 2, 0, "[" + kUrgent + "]" + body, "FFFFFFFFFF", 0},  // not the own row: no red
        {0, 3, 1, body, "FFFF", 0},                              // a mark of 3 is none
        {1, 0, 0, "[" + kSecret + "]" + body, "F9999FFFFF", 1},
        {1, 1, 1, "[" + kUrgent + "][" + kSecret + "]" + body, "F5555FF9999FFFFF", 1},
        {1, 1, 0, "[" + kUrgent + "][" + kSecret + "]" + body, "FFFFFFF9999FFFFF", 1},
    };
    for (const auto& test : cases) {
        // A new record for each case matters here: the refused mark 3 would otherwise leave the 2
        // of the case before in place.
        MessageRecord record;
        Fill(&record, {test.kind, 10003, kOwn, test.urgent});
        record.SetUrgent(test.urgent);  // 3 is refused: the record keeps 0
        TaggedText text;
        RowTexts::MessageSide(record, test.own, kWords, 100, &text);
        EXPECT_EQ(test.text, text.Text()) << test.kind << test.urgent << test.own;
        EXPECT_EQ(test.codes, Coded(text)) << test.kind << test.urgent << test.own;
        EXPECT_EQ(test.coloured, text.IsColoured());
    }
}

// The urgent tag comes before the name of the user who answered. Answerer 10005 with a known name
// gives the name in code 7; with an empty name the whole tag is dropped, brackets included.
TEST(TaggedText, ReplyTagsNameAnActingAnswererInSilver)
{
    const std::string reply = "返答";
    const struct {
        int32_t replyUrgent, answeredBy;
        std::string proxy;
        std::string text, codes;
    } cases[] = {
        {0, 0, "", reply, "FFFF"},
        {0, kOwn, "", reply, "FFFF"},  // the receiver answered
        {0, 10005, "代理", "[代理]" + reply, "F7777FFFFF"},
        {0, 10005, "", reply, "FFFF"},  // a user the organisation no longer has
        {1, 10005, "代理", "[" + kUrgent + "][代理]" + reply, "F5555FF7777FFFFF"},
    };
    for (const auto& test : cases) {
        MessageRecord record;
        Fill(&record, {0, 10003, kOwn, 0, test.replyUrgent, 1000, test.answeredBy});
        TaggedText text;
        RowTexts::ReplySide(record, 1, kWords, test.proxy, 100, &text);
        EXPECT_EQ(test.text, text.Text());
        EXPECT_EQ(test.codes, Coded(text));
    }
}

// Limits count bytes, but a cut never splits a character. With a limit of 3, "ab" is kept and the
// next character, bytes 3 and 4, is left out. A lone lead byte at the end is dropped even when
// there is room.
TEST(TaggedText, BodiesAreCutToWholeCharactersAndNamesJoinedWithinTheLimit)
{
    MessageRecord record;
    Fill(&record, {});
    record.SetText("ab本文\x82");  // ends in a lone lead byte
    TaggedText text;
    RowTexts::MessageSide(record, 1, kWords, 3, &text);
    EXPECT_EQ("ab", text.Text());
    RowTexts::MessageSide(record, 1, kWords, 100, &text);
    EXPECT_EQ("ab本文", text.Text());

    EXPECT_EQ("総務部  山田", RowTexts::SectionAndName("総務部", "山田", 0, 100));
    EXPECT_EQ("山田", RowTexts::SectionAndName("総務部", "山田", 1, 100));
    // A mail's sender shows by the name its text gives him.
    EXPECT_EQ("佐藤花子", RowTexts::SectionAndName("", "佐藤花子 <sato@example.jp>", 1, 100));
    // The first two characters take four bytes and the third would need bytes 5 and 6, so the
    // result stops one byte short of the limit.
    EXPECT_EQ("佐藤", RowTexts::SectionAndName("", "佐藤花子 <sato@example.jp>", 1, 5));
    // Six bytes of section, two spaces and one character make 10; the next character would need
    // 12.
    EXPECT_EQ("総務部  山", RowTexts::SectionAndName("総務部", "山田", 0, 11));
    // The section is cut to four bytes, and one of the two separating spaces fills the fifth.
    EXPECT_EQ("総務 ", RowTexts::SectionAndName("総務部", "山田", 0, 5));
    // An empty section still brings its two spaces, while a null one brings none.
    EXPECT_EQ("  ", RowTexts::SectionAndName("", nullptr, 0, 100));
    EXPECT_EQ("", RowTexts::SectionAndName(nullptr, nullptr, 0, 100));
}

// The expected value allows two lines and two characters more than fit: 42 / 14 + 2 = 5 lines of
// 33 + 2 = 35 characters, each two bytes, plus two bytes for the line break. An empty or negative
// box shows nothing.
TEST(TaggedText, VisibleBytesGrowWithTheBoxNotTheText)
{
    // 100 pixels at 3 pixels a character: 33 characters of two bytes a line, a line break.
    EXPECT_EQ(5u * (2 * 35 + 2), RowTexts::VisibleBytes(100, 42, 14, 3));
    EXPECT_EQ(0u, RowTexts::VisibleBytes(0, 42, 14, 3));
    EXPECT_EQ(0u, RowTexts::VisibleBytes(100, -1, 14, 3));
    EXPECT_GT(RowTexts::VisibleBytes(100, 42, 0, 0), 0u);  // no division by nothing
}

// Edges are not plain sums of the widths: 201 counts as 200 and 203 as 201, so the edges are 0,
// 100, 300, 400 and 601. Edge 2 parts the message half from the answer half.
const RowGeometry::Edges kEdges = RowGeometry::Edges::FromWidths(100, 201, 100, 203);

TEST(RowGeometry, EdgesFollowTheHeaderButtons)
{
    EXPECT_EQ(0, kEdges.x[0]);
    EXPECT_EQ(100, kEdges.x[1]);
    EXPECT_EQ(300, kEdges.x[2]);
    EXPECT_EQ(400, kEdges.x[3]);
    EXPECT_EQ(601, kEdges.x[4]);
}

// A row of three lines is 3 x 14 + 9 = 51 high. Its first line starts 6 below the top of the area,
// at 24 + 6 = 30, and the next row's at 30 + 51 = 81. The body's box begins one line lower, at 44,
// and holds the other two lines, down to 72.
TEST(RowGeometry, RowsCellsAndTextAreas)
{
    const RowGeometry::Layout layout({0, 24, 620, 400}, kEdges, 14, 3);
    EXPECT_EQ(51, layout.RowHeight());
    EXPECT_EQ(30, layout.LineTop(0));
    EXPECT_EQ(81, layout.LineTop(1));
    EXPECT_EQ(8, layout.VisibleRows());  // 376 / 51, the last one cut
    const RowGeometry::Box send = layout.HeaderCell(RowGeometry::kSendDate, 30);
    EXPECT_EQ((std::vector<int>{6, 30, 100, 44}),
              (std::vector<int>{send.left, send.top, send.right, send.bottom}));
    const RowGeometry::Box replier = layout.HeaderCell(RowGeometry::kReplier, 30);
    EXPECT_EQ(404, replier.left);
    EXPECT_EQ(599, replier.right);
    const RowGeometry::Box message = layout.MessageText(30);
    EXPECT_EQ((std::vector<int>{6, 44, 296, 72}),
              (std::vector<int>{message.left, message.top, message.right, message.bottom}));
    const RowGeometry::Box reply = layout.ReplyText(30);
    EXPECT_EQ(306, reply.left);
    EXPECT_EQ(595, reply.right);
    const RowGeometry::Box own = layout.OwnHeaderLine(1, 30);
    EXPECT_EQ((std::vector<int>{303, 27, 601, 44}),
              (std::vector<int>{own.left, own.top, own.right, own.bottom}));
    // Bands run down to the bottom, also below the last row.
    const std::vector<RowGeometry::Box> bands = layout.Bands();
    // Two bands for each of the eight visible rows, the left half's before the right half's. The
    // assertion ends the test here if there are fewer, since the lines below index into the
    // vector.
    ASSERT_EQ(16u, bands.size());
    EXPECT_EQ(27, bands[0].top);
    EXPECT_EQ(44, bands[0].bottom);
    EXPECT_EQ(302, bands[1].left);
}

// Each row's date and name share one cell, so no vertical line may stand at edge 1 or 3. The black
// lines are four for each of the eight visible rows and two more.
TEST(RowGeometry, TheGridHasNoLinesAtTheDateColumnsEnds)
{
    const RowGeometry::Layout layout({0, 24, 620, 400}, kEdges, 14, 3);
    int black = 0;
    for (const RowGeometry::Line& line : layout.Grid()) {
        EXPECT_FALSE(line.x1 == line.x2 && (line.x1 == kEdges.x[1] || line.x1 == kEdges.x[3]));
        if (line.colour == RowColours::kBlack) ++black;
    }
    EXPECT_EQ(8 * 4 + 2, black);
}

// With three lines the stamp is 28 by 28 and starts at 300 + 150 - 14 = 436. With one line the
// height is 0 and the box is empty.
TEST(RowGeometry, TheStampForOneToSixLines)
{
    // W = x4 - x2 = 301; H = (L - 1) x 14, squeezed to H x H in the middle of the answer half
    // while it is lower than W - 7.
    for (int lines = 1; lines <= 6; ++lines) {
        const RowGeometry::Layout layout({0, 24, 620, 400}, kEdges, 14, lines);
        const RowGeometry::Box stamp = layout.Stamp(30);
        const int height = (lines - 1) * 14;
        EXPECT_EQ(height, stamp.bottom - stamp.top) << lines;
        EXPECT_EQ(height, stamp.right - stamp.left) << lines;
        EXPECT_EQ(300 + 150 - height / 2, stamp.left) << lines;
        EXPECT_EQ(44, stamp.top) << lines;
    }
    // A narrow answer half: the stamp is stretched over it.
    const RowGeometry::Layout narrow({0, 24, 200, 400},
                                     RowGeometry::Edges::FromWidths(50, 51, 20, 22), 14, 6);
    // The edges here are 100 and 140, so W is 40 and H is 5 x 14 = 70, no longer below W - 7 = 33.
    // The box is now 29 wide and 32 high and no square.
    const RowGeometry::Box stamp = narrow.Stamp(30);
    EXPECT_EQ((std::vector<int>{106, 44 + 35 - 20 + 3, 106 + 29, 44 + 35 - 20 + 3 + 32}),
              (std::vector<int>{stamp.left, stamp.top, stamp.right, stamp.bottom}));
}

TEST(RowGeometry, TheFocusFrameHasThreeRingsAroundTheCurrentHalf)
{
    const RowGeometry::Layout layout({0, 24, 620, 400}, kEdges, 14, 3);
    const std::vector<RowGeometry::Layout::Ring> rings = layout.FocusFrame(1, 2);
    ASSERT_EQ(3u, rings.size());
    // Right half: x2 + 3 .. x4 - 1; row 2 from top + 3 + 2 x 51, L x h + 5 high.
    EXPECT_EQ((std::vector<int>{303, 129, 600, 176}),
              (std::vector<int>{rings[0].box.left, rings[0].box.top, rings[0].box.right,
                                rings[0].box.bottom}));
    // Each ring lies one pixel inside the one before, so the third starts at 303 + 2. The
    // innermost ring has the outermost one's two colours swapped.
    EXPECT_EQ(305, rings[2].box.left);
    EXPECT_EQ(Rgb(0, 128, 255), rings[0].topLeft);
    EXPECT_EQ(Rgb(0, 0, 0), rings[0].bottomRight);
    EXPECT_EQ(Rgb(0, 0, 255), rings[1].topLeft);
    EXPECT_EQ(Rgb(0, 0, 0), rings[2].topLeft);
    EXPECT_EQ(Rgb(0, 128, 255), rings[2].bottomRight);
    EXPECT_EQ(3, layout.FocusFrame(0, 0)[0].box.left);
}

// Every character 10 pixels wide, double-byte ones 20; lines of 14.
class FixedMeasurer : public RowTextMeasurer {
public:
    int CharacterWidth(const char*, int length) override { return 10 * length; }
    int LineHeight() override { return 14; }
};

// Each run becomes "x,y:text/code", so one comparison checks place, characters and colour
// together. A run carries only an offset and a length into the tagged text, which is why the text
// is needed again here.
std::vector<std::string> LaidOut(const TaggedText& text, const RowGeometry::Box& area)
{
    FixedMeasurer measurer;
    std::vector<std::string> runs;
    ColouredText::LayOut(text, area, measurer, [&](const ColouredText::Run& run) {
        runs.push_back(std::to_string(run.x) + "," + std::to_string(run.y) + ":" +
                       text.Text().substr(run.at, run.length) + "/" + std::to_string(run.code));
    });
    return runs;
}

// The tag is 10 + 40 + 10 = 60 pixels and fills the first line exactly, so the body starts on the
// next. The body's first line fills its line too, and the line break after it adds no empty one. A
// line is laid out only if it fits whole: with the bottom at 128, a third line would end at 142.
TEST(ColouredText, RunsWrapAtTheRightEdgeAndStopAtTheBottom)
{
    TaggedText text;
    text.AddTag("緊急", RowColours::kCodeUrgent);
    text.AddBody("abcdef\r\ngh", 100);
    // 60 pixels wide, three lines from y 100.
    const std::vector<std::string> expected = {"0,100:[/255", "10,100:緊急/5", "50,100:]/255",
                                               "0,114:abcdef/255", "0,128:gh/255"};
    EXPECT_EQ(expected, LaidOut(text, {0, 100, 60, 142}));
    // Two lines: the third never starts.
    EXPECT_EQ((std::vector<std::string>{"0,100:[/255", "10,100:緊急/5", "50,100:]/255",
                                        "0,114:abcdef/255"}),
              LaidOut(text, {0, 100, 60, 128}));
}

// No character fits into 5 pixels, so each wraps before it is placed, the first one too: the line
// at 0 stays empty and the bracket lands at 14.
TEST(ColouredText, ACharacterWiderThanTheAreaTakesALineOfItsOwn)
{
    TaggedText text;
    text.AddTag("秘", RowColours::kCodeSecret);
    EXPECT_EQ((std::vector<std::string>{"0,14:[/255", "0,28:秘/9", "0,42:]/255"}),
              LaidOut(text, {0, 0, 5, 100}));
    // An empty word leaves two brackets of the same code side by side, which join into one run.
    // The line feeds after them yield no runs.
    TaggedText breaks;
    breaks.AddTag("", RowColours::kCodeSecret);
    breaks.AddBody(std::string(1000, '\n').c_str(), 1000);
    EXPECT_EQ((std::vector<std::string>{"0,0:[]/255"}), LaidOut(breaks, {0, 0, 100, 100}));
}

}  // namespace
