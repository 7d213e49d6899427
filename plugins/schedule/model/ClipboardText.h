#pragma once

#include "plugins/schedule/model/AppointmentRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// An appointment on the clipboard as CF_TEXT: a NUL byte that marks the text as the
// schedule's own, then "YYYY/MM/DD HH:MM-YYYY/MM/DD HH:MM-CCCCCCCC-" (start, end and the
// colour in decimal, 43 characters) and the appointment's text, then a NUL.
namespace ClipboardText {

const int kHeaderLength = 43;

struct Pasted {
    int32_t start, end;  // local times, seconds 0
    uint32_t colour;
    char text[129];
};

// The clipboard block of record (text length + 4 bytes, zero-filled behind the text), or an
// empty vector when a time cannot be written. A private item (its text starts with the
// private header) is written with its real colour and with TABs in place of its 8 header
// bytes; the colour always has 8 digits, and white is written as 65280.
std::vector<char> Build(const AppointmentRecord& record);
// Reads a clipboard block of size bytes (which need not end in a NUL). 1 and out, or 0 when
// it is not ours (first byte not 0), too short, or its header is not exactly the layout above
// with a minute that exists, an end not before the start and a colour of at most 0xFFFFFF.
// A white colour comes back green. The text is at most 128 bytes, cut between characters;
// a text that begins with the 8 TABs of a copied private item comes back private: byte 0 set
// to 0 and the colour in bytes 4-7.
int Parse(const char* data, size_t size, Pasted* out);
// The pasted period moved to start at `at`: 1 and the times, or 0 when the start or the end
// falls outside 1990-01-01 00:00 .. 2029-12-31 23:59.
int Place(const Pasted& pasted, int32_t at, int32_t* start, int32_t* end);

}  // namespace ClipboardText
