#pragma once

#include "plugins/messages/mailtransport/ByteBuffer.h"

// 10 MB of lines of JIS X 0208 characters (rows 4 and 16-47: kana and level-1 kanji) with
// some ASCII, as Japanese mail looks, in Shift_JIS; made once.
const ByteBuffer& ShiftJisSample();
