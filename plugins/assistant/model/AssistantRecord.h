#pragma once

#include <cstddef>

class DataServiceLink;

// A user's help level, by the number the record stores.
enum AssistantHelpLevel : int {
    kHelpLevelUnchosen = 0,  // between a first start and its level choice
    kHelpBeginner = 1,
    kHelpExpert = 2,
};

// Whether the character chatters unasked, by the number the record stores.
enum AssistantSpeakMode : int {
    kSpeakSilent = 0,
    kSpeakChatter = 1,
    kSpeakChatterHeld = 2,  // chatter held while the user is active
};

// The three per-user settings of the assistant.
struct AssistantSettings {
    int helpLevel;  // an AssistantHelpLevel
    int character;  // 0, 1 or 2
    int speakMode;  // an AssistantSpeakMode
};

// The "Tobrin" settings record: a named data block of the host's data service (kind 0, owner
// the user) of exactly 12 characters, "000%d000%d000%d" from help level, character and speak
// mode, so three fields of four decimal digits. A field read as out of range gives the
// default: help level not 1 or 2 is 1, character not 0 to 2 is 0, speak mode not 0 or 1 is 2.
// A field that does not lie wholly inside the block, or is not four decimal digits, reads as
// out of range; no block, or an empty one, was never written (a first start).
class AssistantRecord {
public:
    static constexpr const char* kTag = "Tobrin";
    static const int kLength = 12;

    // 1 with the settings read from the block; 0 when it was never written.
    static int Parse(const unsigned char* block, size_t length, AssistantSettings* settings);
    // The 12 characters and a NUL.
    static void Format(const AssistantSettings& settings, char text[kLength + 1]);
    // What a first start writes: help level 0, character 0, speak mode 1.
    static AssistantSettings FirstStart() { return AssistantSettings{0, 0, 1}; }

    // Reads the user's record through the host: 1 with the settings, or 0 for a user without
    // one, whose first-start record is then written at once and returned.
    static int Load(DataServiceLink& link, int userId, AssistantSettings* settings);
    // Writes the record; the host's answer (1 written).
    static int Save(DataServiceLink& link, int userId, const AssistantSettings& settings);
};
