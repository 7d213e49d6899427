// The functions of the message window's parts that take stored text, on any bytes: the
// excerpt, the tag and colour buffers, the section-and-name join, a mail's sender text and the
// tooltip's runs never reach outside a buffer nor cut a double-byte character in two.
#include "plugins/messages/model/MailboxText.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/view/NoticeTexts.h"
#include "plugins/messages/view/TaggedText.h"
#include "plugins/messages/view/ToolTipRules.h"
#include "foundation/ShiftJisCut.h"
#include "support/FuzzCheck.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 1 when every lead byte of the first length bytes has its second byte among them.
bool Whole(const char* text, size_t length)
{
    return ShiftJisCut::WholeLength(text, length, length) == length;
}

// The text up to its first NUL, as the stored texts are kept.
std::string Stored(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    return std::string(text, strnlen(text, size));
}

// The tooltip's text drawn from a long text, worked out character by character: a line feed
// after each run of whole characters as long as a run may be; a lead byte that ends the text
// is a run of its own.
std::string Runs(const std::string& text)
{
    if (text.size() < ToolTipRules::kLongText) return text;
    std::string runs;
    for (size_t at = 0; at < text.size();) {
        size_t run = 0;
        while (at + run < text.size()) {
            const bool lead = ShiftJisCut::IsLeadByte(static_cast<unsigned char>(text[at + run]));
            const size_t step = lead ? 2 : 1;
            if (run + step > ToolTipRules::kRunBytes || at + run + step > text.size()) break;
            run += step;
        }
        if (run == 0) run = 1;
        runs += text.substr(at, run) + '\n';
        at += run;
    }
    return runs;
}

}  // namespace

// A seed: marks and limits, then a text of double-byte characters and line breaks across the
// tooltip's run length.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::vector<uint8_t> seed = {0xFF, 0x10, 0x01, 0};
    while (seed.size() < 3200) {
        for (uint8_t byte : {0x8A, 0xBF, 0x82, 0xA0, 0x5C, 0x0D, 0x0A}) seed.push_back(byte);
    }
    mkdir("corpus", 0755);
    for (size_t length : {size_t(4), size_t(300), size_t(3076), size_t(3077), seed.size()}) {
        FILE* file = std::fopen(("corpus/seed_text_" + std::to_string(length)).c_str(), "wb");
        if (file == nullptr) return 0;
        std::fwrite(seed.data(), 1, length, file);
        std::fclose(file);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) return 0;
    // The first bytes choose the marks and the limits; the rest is the text.
    const uint8_t flags = data[0];
    const size_t limit = static_cast<size_t>(data[1]) * 16 + data[2];
    const std::string text = Stored(data + 4, size - 4);
    const std::string half = text.substr(0, text.size() / 2);

    char excerpt[NoticeTexts::kExcerptSize + 1];
    std::memset(excerpt, 0x7F, sizeof excerpt);
    NoticeTexts::MakeExcerpt(text.c_str(), excerpt);
    const size_t excerptLength = strnlen(excerpt, NoticeTexts::kExcerptSize);
    Check(excerptLength < NoticeTexts::kExcerptSize && excerpt[NoticeTexts::kExcerptSize] == 0x7F);
    Check(excerptLength <= NoticeTexts::kExcerptBytes && Whole(excerpt, excerptLength));
    Check(std::memcmp(excerpt, text.data(), excerptLength) == 0);

    MessageRecord record;
    record.SetKind(flags & 1);
    record.SetUrgent(static_cast<int16_t>((flags >> 1) & 3));
    record.SetReplyUrgent((flags >> 3) & 3);
    record.SetReceiverId(10002);
    record.SetAnsweredBy(flags & 0x20 ? 10005 : 10002);
    record.SetText(text.c_str());
    record.SetReplyText(half.c_str());
    const TagWords words = {"URGENT", "SECRET"};
    TaggedText tagged;
    RowTexts::MessageSide(record, flags >> 6 & 1, words, limit, &tagged);
    Check(tagged.Text().size() == tagged.Codes().size() &&
          Whole(tagged.Text().data(), tagged.Text().size()));
    RowTexts::ReplySide(record, flags >> 7, words, half, limit, &tagged);
    Check(tagged.Text().size() == tagged.Codes().size() &&
          Whole(tagged.Text().data(), tagged.Text().size()));

    const std::string joined =
        RowTexts::SectionAndName(half.c_str(), text.c_str(), flags & 1, limit);
    Check(joined.size() <= limit && Whole(joined.data(), joined.size()));

    // A mail's sender text: the name shown and the address answered are the text itself, or,
    // when it has a name, parts of whole characters that make it again.
    const std::string shown = MailboxText::ShownName(text.c_str());
    const std::string address = MailboxText::Address(text.c_str());
    if (shown == text) {
        Check(address == text);
    } else {
        Check(shown + " <" + address + ">" == text);
        Check(Whole(shown.data(), shown.size()) && Whole(address.data(), address.size()));
    }

    const std::string drawn = ToolTipRules::DrawnText(text.data(), text.size());
    Check(drawn == Runs(text));
    return 0;
}
