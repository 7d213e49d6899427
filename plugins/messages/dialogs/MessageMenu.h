#pragma once
// The message list's right-button menu, by what lies under the pointer: a row's message side
// or answer side, or the room below the rows; the row's kind, whether it has an answer,
// whether this user may edit its message, and whether mail is on for him.

#include <cstdint>
#include <vector>

struct MessageMenuFacts {
    bool overRow = false;
    int side = 0;  // 0 message, 1 answer
    int kind = 0;  // a MessageRecord kind
    bool hasAnswer = false;
    bool mayEdit = false;
    bool mailOn = false;
};

// One line of the menu: a command (its text is the menu's string of it), greyed or not;
// command 0 is a separator.
struct MessageMenuLine {
    unsigned command = 0;
    bool greyed = false;
};

std::vector<MessageMenuLine> MessageMenuLines(const MessageMenuFacts& facts);

// A message may be changed and deleted by its sender, and by his secretaries, while the
// sender is a user of the organisation (has a message store).
bool MayEditMessage(int32_t sender, bool senderHasStore, int32_t user,
                    const std::vector<int32_t>& secretaryOf);

// What a command id of the message window does.
enum class MessageAction {
    kNone,
    kNewMessage,
    kChangeMessage,
    kDeleteMessage,
    kAnswer,
    kDeleteAnswer,
    kDisplayPeriod,
    kMail,  // the mail, address book and print commands: carried out elsewhere
};

MessageAction MessageActionOf(unsigned command);
