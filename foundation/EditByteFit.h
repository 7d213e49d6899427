#pragma once

#include <cstddef>
#include <string>

// What an edit keeps of a change that made its text (code page 932) longer than the bytes its
// field stores: the text before the change with the selection replaced by as much of the
// inserted text as fits whole; the text before the change when the change was no replacement
// of the selection (an undo). Positions are counted in characters, as the edit counts them.
namespace EditByteFit {

struct Kept {
    std::string text;
    size_t caret;  // characters before the caret: the end of what was inserted
};

// Characters of the text (a double-byte character counts once).
size_t CharacterCount(const std::string& text);

// Byte offset of the character at that position; the text's length past its end.
size_t ByteOffset(const std::string& text, size_t characters);

// Whether the change from before to after is one to fit: it made the text longer, and too long.
// A change that shortens a text stored longer than the limit is let through.
bool NeedsFit(const std::string& before, const std::string& after, size_t limit);

// before: the text before the change, with the characters [selectionStart, selectionEnd)
// selected; after: the text the change made.
Kept Fit(const std::string& before, size_t selectionStart, size_t selectionEnd,
         const std::string& after, size_t limit);

}  // namespace EditByteFit
