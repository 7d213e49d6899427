#pragma once

#include <cstddef>
#include <string>

// The texts of the notices that are composed from names and message texts; the fixed parts
// are the plug-in's strings, handed in by the window side.
namespace NoticeTexts {

const size_t kExcerptSize = 300;
const size_t kExcerptBytes = 256;

// The excerpt of a message text that a notice quotes: its first 256 bytes cut before an
// incomplete character; when they hold two line feeds, only the first two lines (the second
// without the carriage return before its line feed). Written into out (kExcerptSize bytes,
// NUL-terminated); nothing for a null text or out.
void MakeExcerpt(const char* text, char* out);
std::string Excerpt(const char* text);

// A user as a notice names them: the section's name, then the user's.
struct Person {
    std::string section;
    std::string name;
};

// The fixed parts of the new-message notice: strings 112, 113, 114 and 116.
struct ReplyNowParts {
    std::string arrived;  // "からメッセージが届いています。"
    std::string open;     // "「"
    std::string close;    // "」"
    std::string ask;      // "いますぐ返答しますか？"
};
std::string ReplyNow(const Person& sender, const std::string& excerpt, const ReplyNowParts& parts);

// The fixed parts of the answer notice: strings 117, 119, 120, 113 and 114.
struct ReplyArrivedParts {
    std::string arrived;       // "から返答メッセージが届いています。"
    std::string from;          // "から"
    std::string proxyArrived;  // "の代理返答メッセージが届いています。"
    std::string open;
    std::string close;
};
// The answer of the receiver, or (with proxy) of a user acting for the receiver.
std::string ReplyArrived(const Person& receiver, const Person* proxy, const std::string& excerpt,
                         const ReplyArrivedParts& parts);

}  // namespace NoticeTexts
