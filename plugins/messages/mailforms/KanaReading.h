#pragma once

#include <cstddef>
#include <string>

// Readings of the address book: how a name is pronounced, typed in kana. The book files each
// entry under the kana row of its reading's first character and sorts a row by the reading
// reduced to half-width katakana. Code page 932 throughout, with tables of our own in place of
// the system's mapping, so that the rules are the same on every machine.

// The single-byte form of the double-byte character lead, trail: the ASCII character of a
// full-width form ("Ａ" gives 'A'), and the half-width katakana of the base sound of a
// full-width katakana or hiragana (ガ and か give ｶ, small ァ gives ｧ, ヮ ﾜ, ヰ ｲ, ヱ ｴ, ヴ ｳ,
// ヵ ｶ, ヶ ｹ); 0 for every other character (kanji, the long vowel mark, other symbols).
unsigned char HalfWidthOf(unsigned char lead, unsigned char trail);

// The kana row 1-10 (あ行 to わ行) of the reading's first character, taken in its single-byte
// form; 11 for everything else: small kana, letters, digits, kanji, an empty reading and a
// lead byte without its trail byte.
int KanaRow(const char* reading, size_t length);

// The reading as the book sorts it: every double-byte character with a single-byte form
// replaced by it, every other double-byte character (and a lead byte without its trail byte)
// dropped, and of the single bytes only half-width katakana and punctuation (0xA1-0xDF)
// kept. カガミ gives ｶｶﾐ, ｶｶﾞﾐ stays, コーヒー gives ｺﾋ. Never longer than the reading.
std::string NormaliseReading(const char* reading, size_t length);

// The order of two sort readings: 1 when a comes first or both are equal, else 2. The long
// vowel marks (ｰ and '-') and the voiced marks (ﾞ, ﾟ) are left out of both before the bytes
// are compared unsigned, so that the answer never depends on which reading is the first.
int CompareReading(const std::string& a, const std::string& b);

// The bytes CompareReading compares: the sort reading without its long vowel and voiced
// marks. Keys compare as std::string does: a <= b exactly when CompareReading(a, b) is 1.
std::string ReadingOrderKey(const std::string& sortReading);
