/*
 * Walks the text once, gathering neighbouring characters of one colour code on one line into a
 * run, which is drawn when the colour or line changes or the text ends.
 */
#include "plugins/messages/view/ColouredText.h"

#include "foundation/ShiftJisCut.h"

namespace ColouredText {

void LayOut(const TaggedText& text, const RowGeometry::Box& area, RowTextMeasurer& measurer,
            const std::function<void(const Run&)>& draw)
{
    const std::string& bytes = text.Text();
    const std::string& codes = text.Codes();
    const int lineHeight = measurer.LineHeight();
    int x = area.left;
    int y = area.top;
    Run run = {x, y, 0, 0, 0};
    auto flush = [&] {
        if (run.length > 0) draw(run);
        run.length = 0;
    };
    for (size_t at = 0; at < bytes.size() && y < area.bottom;) {
        // A lead byte that ends the text counts as a single byte, so the measurer is never given a
        // byte past the end.
        const bool pair =
            ShiftJisCut::IsLeadByte(static_cast<unsigned char>(bytes[at])) && at + 1 < bytes.size();
        const size_t length = pair ? 2 : 1;
        const uint8_t code = static_cast<uint8_t>(codes[at]);
        if (bytes[at] == '\r') {  // the line break's first half: nothing to draw
            flush();
            ++at;
            continue;
        }
        if (bytes[at] == '\n') {
            flush();
            x = area.left;
            y += lineHeight;
            at += length;
            continue;
        }
        const int width = measurer.CharacterWidth(bytes.data() + at, static_cast<int>(length));
        // With an area from 0 to 20 and characters 6 wide, the fourth would end at 24, so it
        // starts the next line at 0.
        if (x + width > area.right) {
            flush();
            x = area.left;
            y += lineHeight;
            if (y >= area.bottom) break;
        }
        if (run.length == 0 || run.code != code) {
            flush();
            run = {x, y, at, 0, code};
        }
        run.length += length;
        x += width;
        at += length;
    }
    flush();
}

}  // namespace ColouredText
