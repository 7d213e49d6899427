#include "plugins/messages/view/NoticeTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(NoticeTexts, AnExcerptIsTheFirstTwoLinesOfTheFirst256Bytes)
{
    const std::string a250(250, 'a');
    const std::string kanji = "漢";
    const struct {
        std::string text, expected;
    } cases[] = {
        {"一行目\r\n二行目\r\n三行目", "一行目\r\n二行目"},  // three lines: the first two
        {"一行目\n二行目\n三行目", "一行目\n二行目"},        // a lone line feed keeps the text
        {"一行目\r\n二行目", "一行目\r\n二行目"},
        {"\n\n", "\n"},
        {"", ""},
        {std::string(300, 'x'), std::string(256, 'x')},
        // A double-byte character across byte 256 is left out, not split.
        {std::string(255, 'x') + kanji + "y", std::string(255, 'x')},
        {std::string(254, 'x') + kanji + "y", std::string(254, 'x') + kanji},
        // A second line feed past byte 256 does not count.
        {a250 + "\r\n" + a250 + "\r\n", a250 + "\r\n" + "aaaa"},
        {"末尾\x82", "末尾"},  // a lone lead byte at the end
        // A lead byte takes the byte after it, a carriage return or line feed too.
        {"a\n\x82\r\nb", "a\n\x82\r"},
        {"a\n\x82\nb\nc", "a\n\x82\nb"},
    };
    for (const auto& test : cases) {
        char out[NoticeTexts::kExcerptSize];
        std::memset(out, '#', sizeof out);
        NoticeTexts::MakeExcerpt(test.text.c_str(), out);
        EXPECT_EQ(test.expected, std::string(out)) << test.text.substr(0, 20);
    }
    char untouched[4] = "abc";
    NoticeTexts::MakeExcerpt(nullptr, untouched);
    EXPECT_EQ("abc", std::string(untouched));
    NoticeTexts::MakeExcerpt("text", nullptr);
}

TEST(NoticeTexts, ArrivalNoticesNameTheUsers)
{
    const NoticeTexts::ReplyNowParts now = {"からメッセージが届いています。", "「", "」",
                                            "いますぐ返答しますか？"};
    EXPECT_EQ("営業部山田からメッセージが届いています。\n「抜粋」\nいますぐ返答しますか？",
              NoticeTexts::ReplyNow({"営業部", "山田"}, "抜粋", now));
    const NoticeTexts::ReplyArrivedParts arrived = {"から返答メッセージが届いています。", "から",
                                                    "の代理返答メッセージが届いています。", "「",
                                                    "」"};
    const NoticeTexts::Person receiver = {"総務部", "鈴木"};
    const NoticeTexts::Person proxy = {"秘書室", "佐藤"};
    EXPECT_EQ("総務部鈴木から返答メッセージが届いています。\n「はい」",
              NoticeTexts::ReplyArrived(receiver, nullptr, "はい", arrived));
    EXPECT_EQ("秘書室佐藤から総務部鈴木の代理返答メッセージが届いています。\n「はい」",
              NoticeTexts::ReplyArrived(receiver, &proxy, "はい", arrived));
}

}  // namespace
