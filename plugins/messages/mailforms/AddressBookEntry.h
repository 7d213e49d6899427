#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One entry of a user's address book, as stored: 368 bytes, little-endian,
//   offset   0  int32     row: the kana row 1-11 of the reading (KanaRow)
//   offset   4  int32     id: 100 + the entry's place in the book
//   offset   8  char[257] mail address
//   offset 265  char[21]  name
//   offset 286  char[41]  sort reading: the reading in half-width katakana (NormaliseReading)
//   offset 327  char[41]  the reading as the user typed it
// each text NUL-terminated and NUL-filled. A text is read up to its NUL and never past its
// own field: a field without a NUL gives the whole characters of all but its last byte, so
// every text fits a buffer of its field's width with its NUL.
struct AddressBookEntry {
    static const size_t kSize = 368;
    static const size_t kAddressSize = 257;
    static const size_t kNameSize = 21;
    static const size_t kReadingSize = 41;
    static const int kOtherRow = 11;

    int32_t row = kOtherRow;
    int32_t id = 0;
    std::string address;
    std::string name;
    std::string sortReading;
    std::string reading;

    // The row the entry is filed under: a stored row outside 1-11 counts as 11, "その他".
    int FiledRow() const { return row >= 1 && row <= kOtherRow ? row : kOtherRow; }

    // Writes the kSize bytes; a longer text is cut to whole characters that leave its NUL.
    void Write(uint8_t* out) const;
    // Reads kSize bytes.
    static AddressBookEntry Read(const uint8_t* bytes);
};
