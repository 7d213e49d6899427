#pragma once

#include <windows.h>

#include <memory>

#include "plugins/assistant/window/Blackboard.h"
#include "plugins/assistant/window/CharaSelect.h"
#include "plugins/assistant/window/DetailOmakeKanban.h"
#include "plugins/assistant/window/FirstAssistant.h"
#include "plugins/assistant/window/Tobrin_Kanban.h"

class IdleChoice;

// The assistant's windows through which the user talks to it: the consultation board, the
// signboard above the character, the picture menu, the character choice and the first-start
// windows.
struct AssistantParts {
    std::unique_ptr<Blackboard> board;
    std::unique_ptr<Tobrin_Kanban> signboard;
    std::unique_ptr<DetailOmakeKanban> menu;
    std::unique_ptr<CharaSelect> characterChoice;
    std::unique_ptr<FirstAssistant> firstStart;  // made only at a first start
};

// The parts for the module; the first-start part only when asked for. The menu starts with
// the picture of the speak mode.
AssistantParts MakeAssistantParts(HINSTANCE module, int firstStart, int speakMode,
                                  IdleChoice& idleChoice);
