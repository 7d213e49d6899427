#include "plugins/assistant/AssistantParts.h"

// None of the parts is built yet: the assistant animates, chats and opens pages on its own.
AssistantParts MakeAssistantParts(HINSTANCE, int)
{
    return AssistantParts();
}
