#pragma once

#include <cstdint>

#include "plugins/messages/mailtransport/ByteBuffer.h"

// Converts Japanese text, and text in the other codes mail is read in, block by block, with
// exactly the results of converting the whole text at once (JapaneseTextConverter's whole-text
// conversions are this converter given one block). Put hands over the next bytes; what cannot
// be decided yet (a lead byte whose trail is in the next block, an escape cut in two, a
// double-byte run not yet closed, a UTF-8 or UTF-16 character cut in two) is held back until
// the next Put or Finish. Output is appended to out. Whatever code page 932 cannot hold, and
// each malformed piece, becomes the geta mark.
class JapaneseStreamConverter {
public:
    enum Direction {
        kShiftJisToJis,  // double-byte runs in ESC $ B, katakana in ESC ( I
        kShiftJisToEuc,
        kEucToShiftJis,
        kNormaliseJisEscapes,      // only ESC $ B, ESC ( B, SO and SI left, modes closed
        kNormalisedJisToShiftJis,  // kanji runs, then SO ... SI katakana sections
        kJisToShiftJis,            // the two above, one after the other
        kUtf8ToShiftJis,
        kSingleByteToShiftJis,  // a set of SingleByteTables, given at construction
        kUtf16ToShiftJis,       // byte order from a byte-order mark, else big-endian
        kUtf16BeToShiftJis,
        kUtf16LeToShiftJis,
        kUtf7ToShiftJis,
        kGb18030ToShiftJis,  // GBK and GB2312 too
        kBig5ToShiftJis,
        kUhcToShiftJis,  // EUC-KR too
        kIso2022KrToShiftJis,
        kHzToShiftJis,
        // Normalised JIS whose 8-bit bytes outside the runs are EUC-JP, or UTF-8: those are
        // converted first, the 7-bit bytes left as they are.
        kEucAndNormalisedJisToShiftJis,
        kUtf8AndNormalisedJisToShiftJis,
    };
    static const Direction kLastDirection = kUtf8AndNormalisedJisToShiftJis;

    // Where a UTF-16 or UTF-7 text stands between two blocks.
    struct UnicodeState {
        int byteOrder;           // UTF-16: 0 until read, 1 big-endian, 2 little-endian
        bool atStart;            // UTF-16: before the byte-order mark's place
        uint32_t highSurrogate;  // waiting for its low half; 0 for none
        bool inBase64;           // UTF-7: inside a "+" section
        bool justShifted;        // UTF-7: right behind the "+"
        uint32_t bits;           // UTF-7: base64 bits not yet taken
        int bitCount;
    };

    // highHalf: the code points of the bytes 0x80-0xFF, for kSingleByteToShiftJis.
    explicit JapaneseStreamConverter(Direction direction, const uint16_t* highHalf = nullptr);
    JapaneseStreamConverter(const JapaneseStreamConverter&) = delete;
    JapaneseStreamConverter& operator=(const JapaneseStreamConverter&) = delete;

    // False when out (or a buffer between two steps) could not grow.
    bool Put(const unsigned char* data, uint32_t length, ByteBuffer& out);
    // The end of the text: held bytes are converted and an open mode is closed.
    bool Finish(ByteBuffer& out);

private:
    enum Step {
        kSjisToJis,
        kSjisToEuc,
        kEucToSjis,
        kNormalise,
        kKanjiRuns,
        kKatakana,
        kUtf8ToSjis,
        kSingleByteToSjis,
        kUtf16ToSjis,
        kUtf7ToSjis,
        kDoubleByteToSjis,
        kIso2022KrToSjis,
        kHzToSjis
    };
    struct StepState {
        Step step;
        int mode;                  // JIS (ISO-2022-KR, HZ) mode of the output or the input
        bool raw;                  // the rest is copied unchanged (an unreadable kanji run)
        ByteBuffer held;           // input held back from the last block
        uint32_t scanned;          // bytes of held already searched for a closing byte or escape
        const uint16_t* highHalf;  // single-byte code points
        int doubleByteSet;         // the DoubleByteTables::SetId of kDoubleByteToSjis
        UnicodeState unicode;
    };
    static const int kMaxSteps = 3;

    bool Run(int index, const unsigned char* data, uint32_t length, bool final, ByteBuffer& out);
    static uint32_t Convert(StepState& state, const unsigned char* in, uint32_t n, bool final,
                            ByteBuffer& out);

    StepState steps_[kMaxSteps];
    int stepCount_;
    ByteBuffer between_[kMaxSteps - 1];
};
