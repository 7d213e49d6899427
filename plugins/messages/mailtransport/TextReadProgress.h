#pragma once

// Told how far the decoding of a mail's text has read through a long part, block by block:
// the decoding reads the bytes before that point at most rarely again (a part's header
// fields, read once more for the next part), so a holder that can give their memory back
// and have it again on the next read (a mapped file) may give it back.
class TextReadProgress {
public:
    virtual ~TextReadProgress() = default;
    // The bytes before end have been read.
    virtual void Passed(const unsigned char* end) = 0;
};
