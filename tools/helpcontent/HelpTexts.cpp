/*
 * Converts help text in steps that each take and return whole strings: UTF-8 to code page 932,
 * line ends to CR LF, and bytes to their complement. The functions share no state.
 */
#include "HelpTexts.h"

#include <iconv.h>

#include <vector>

namespace HelpTexts {

int ToShiftJis(const std::string& utf8, std::string* sjis, int* badLine)
{
    *badLine = 0;
    sjis->clear();
    iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return 0;
    }
    std::vector<char> in(utf8.begin(), utf8.end());
    // Two bytes per input byte is ample, as a code page 932 character takes at most two, so one
    // iconv call suffices.
    std::vector<char> out(utf8.size() * 2 + 16);
    char* from = in.data();
    size_t fromLeft = in.size();
    char* to = out.data();
    size_t toLeft = out.size();
    const size_t result = iconv(converter, &from, &fromLeft, &to, &toLeft);
    iconv_close(converter);
    // When iconv stops early, from rests on the failing input; with two line feeds before it,
    // badLine becomes 3. A failed iconv_open leaves badLine at 0.
    if (result == static_cast<size_t>(-1) || fromLeft != 0) {
        *badLine = 1;
        for (const char* c = in.data(); c < from; ++c) *badLine += *c == '\n';
        return 0;
    }
    sjis->assign(out.data(), to);
    return 1;
}

std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops this CR because the LF after it brings its own; a CR without LF stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n') out += '\r';
        out += text[i];
    }
    return out;
}

std::string Inverted(std::string text)
{
    for (char& c : text) c = static_cast<char>(c ^ 0xFF);
    return text;
}

}  // namespace HelpTexts
