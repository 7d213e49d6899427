#pragma once
// Records the boxes shown through the message-box seam (foundation/MessageBoxSeam.h) and
// answers each with OK: install RecordBox with SetMessageBoxHandler.

#include <string>
#include <vector>

struct RecordedBox {
    std::string text;
    std::string caption;
    unsigned flags;
};

// The boxes recorded so far, in order; a test clears them itself.
inline std::vector<RecordedBox>& RecordedBoxes()
{
    static std::vector<RecordedBox> boxes;
    return boxes;
}

inline int RecordBox(void*, const char* text, const char* caption, unsigned flags)
{
    RecordedBoxes().push_back(RecordedBox{text, caption, flags});
    return 1;  // IDOK
}
