/*
 * Turns the assistant's settings into a 12-character record and back, and moves that record
 * through the host's data service. Load writes and returns the first-start settings when it gets
 * no block to parse, and Save sends the formatted text as one block. Both name the record by the
 * same kind, tag and user, so their requests must stay alike.
 */
#include "plugins/assistant/model/AssistantRecord.h"

#include <cstdio>

#include "foundation/DataRequest.h"
#include "plugins/shared/datalink/DataServiceLink.h"

namespace {

const int kFieldLength = 4;

// Field n (0 to 2) as a number, or -1 when it is not four decimal digits inside the block.
int ReadField(const unsigned char* block, size_t length, int field)
{
    const size_t start = static_cast<size_t>(field) * kFieldLength;
    if (start + kFieldLength > length) {
        return -1;
    }
    int value = 0;
    for (size_t i = start; i < start + kFieldLength; ++i) {
        if (block[i] < '0' || block[i] > '9') {
            return -1;
        }
        value = value * 10 + (block[i] - '0');
    }
    return value;
}

// A value outside 0 to 9 becomes 0, which keeps Format's text at exactly 12 characters.
int Digit(int value)
{
    return value >= 0 && value <= 9 ? value : 0;
}

}  // namespace

int AssistantRecord::Parse(const unsigned char* block, size_t length, AssistantSettings* settings)
{
    if (block == nullptr || length == 0) {
        return 0;
    }
    // Each field falls back by itself: "000200050000" gives level 2, character 0 in place of the
    // 5, and speak mode 0.
    const int level = ReadField(block, length, 0);
    const int character = ReadField(block, length, 1);
    const int speak = ReadField(block, length, 2);
    // The level 0 that FirstStart stores reads back as 1.
    settings->helpLevel = level == 1 || level == 2 ? level : 1;
    settings->character = character >= 0 && character <= 2 ? character : 0;
    settings->speakMode = speak == 0 || speak == 1 ? speak : 2;
    return 1;
}

void AssistantRecord::Format(const AssistantSettings& settings, char text[kLength + 1])
{
    snprintf(text, kLength + 1, "000%d000%d000%d", Digit(settings.helpLevel),
             Digit(settings.character), Digit(settings.speakMode));
}

int AssistantRecord::Load(DataServiceLink& link, int userId, AssistantSettings* settings)
{
    DataRequest request(kRecordKindNone, kTag, userId);
    request.SetKeys(userId, 0, 0, 0);
    const intptr_t answer = link.ReadFile(&request, 0);
    const int read = answer != 0 && request.GetBlockCount() > 0 &&
                     Parse(request.GetBlock(0), request.GetBlockLength(0), settings);
    // Parse reads from the request's blocks, so they are freed only after it.
    link.FreeBlocks(&request);
    if (read) {
        return 1;
    }
    *settings = FirstStart();
    Save(link, userId, *settings);
    return 0;
}

int AssistantRecord::Save(DataServiceLink& link, int userId, const AssistantSettings& settings)
{
    char text[kLength + 1];
    Format(settings, text);
    DataRequest request(kRecordKindNone, kTag, userId);
    request.SetKeys(userId, 0, 0, 0);
    // kLength leaves the NUL out of the block.
    if (request.AddBlock(text, kLength) < 0) {
        return 0;
    }
    const int written = link.WriteFile(&request) == 1;
    request.Clear();
    return written;
}
