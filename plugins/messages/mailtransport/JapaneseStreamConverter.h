#pragma once

#include <cstdint>

#include "plugins/messages/mailtransport/ByteBuffer.h"

// Converts Japanese text block by block, with exactly the results of converting the whole
// text at once (JapaneseTextConverter's whole-text conversions are this converter given one
// block). Put hands over the next bytes; what cannot be decided yet (a lead byte whose
// trail is in the next block, an escape cut in two, a double-byte run not yet closed, a UTF-8
// character cut in two) is
// held back until the next Put or Finish. Output is appended to out.
class JapaneseStreamConverter {
public:
    enum Direction {
        kShiftJisToJis,  // double-byte runs in ESC $ B, katakana in ESC ( I
        kShiftJisToEuc,
        kEucToShiftJis,
        kNormaliseJisEscapes,      // only ESC $ B, ESC ( B, SO and SI left, modes closed
        kNormalisedJisToShiftJis,  // kanji runs, then SO ... SI katakana sections
        kJisToShiftJis,            // the two above, one after the other
        kUtf8ToShiftJis,           // what code page 932 cannot hold as the geta mark
    };

    explicit JapaneseStreamConverter(Direction direction);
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
        kUtf8ToSjis
    };
    struct StepState {
        Step step;
        int mode;          // JIS mode of the output or of the input so far
        bool raw;          // the rest is copied unchanged (an unreadable kanji run)
        ByteBuffer held;   // input held back from the last block
        uint32_t scanned;  // bytes of held already searched for a closing byte or escape
    };
    static const int kMaxSteps = 3;

    bool Run(int index, const unsigned char* data, uint32_t length, bool final, ByteBuffer& out);
    static uint32_t Convert(StepState& state, const unsigned char* in, uint32_t n, bool final,
                            ByteBuffer& out);

    StepState steps_[kMaxSteps];
    int stepCount_;
    ByteBuffer between_[kMaxSteps - 1];
};
