#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class MessageRecord;

// The text of one half of a row as the painter draws it: its tags ("[緊急]", "[秘密]", an
// acting answerer's "[name]") in front of the message or answer text, with one colour code per
// byte (RowColours.h). The two strings keep their capacity from row to row, so a paint
// allocates only when a longer text comes.
class TaggedText {
public:
    // Empties both strings.
    void Clear();
    // Appends "[" word "]": the word coded wordCode, the brackets in the row's colour.
    void AddTag(const std::string& word, uint8_t wordCode);
    // Appends the whole characters of the text's first limit bytes, in the row's colour.
    void AddBody(const char* text, size_t limit);
    // 1 when some byte is coded other than the row's colour: the text is drawn character by
    // character in its colours.
    int IsColoured() const;

    const std::string& Text() const { return text_; }
    const std::string& Codes() const { return codes_; }

private:
    std::string text_;
    std::string codes_;
};

// The words of the tags, from the plug-in's strings.
struct TagWords {
    std::string urgent;  // "緊急"
    std::string secret;  // "秘密"
};

namespace RowTexts {

// The message half of a message: the urgent tag (its word red in a row of the own user), the
// secret tag of a secret message (blue), then the text; at most limit bytes of the text.
void MessageSide(const MessageRecord& record, int ownRow, const TagWords& words, size_t limit,
                 TaggedText* out);
// The answer half: the answer's urgent tag, the acting answerer's name (silver) when someone
// other than the receiver answered and proxyName is not empty, then the answer text.
void ReplySide(const MessageRecord& record, int ownRow, const TagWords& words,
               const std::string& proxyName, size_t limit, TaggedText* out);
// 1 when the answer was written by a user acting for the receiver, whose name goes in front.
int HasProxy(const MessageRecord& record);

// "section  name" (nameOnly, a mail: the name of its sender text alone, MailboxText), at most
// limit bytes of whole characters.
std::string SectionAndName(const char* section, const char* name, int nameOnly, size_t limit);

// At most how many bytes of a text can show in a box of width x height pixels with lines of
// lineHeight, when no character is narrower than narrowest pixels: more bytes are never
// drawn, so that a long text costs no more than a short one that fills the box.
size_t VisibleBytes(int width, int height, int lineHeight, int narrowest);

}  // namespace RowTexts
