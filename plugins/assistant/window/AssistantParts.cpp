/*
 * Creates the window objects and hands their ownership to the caller in one struct; firstStart
 * stays null without the flag, so test it before use.
 */
#include "plugins/assistant/window/AssistantParts.h"

AssistantParts MakeAssistantParts(HINSTANCE module, int firstStart, int speakMode,
                                  IdleChoice& idleChoice)
{
    AssistantParts parts;
    parts.board.reset(new Blackboard(module));
    parts.signboard.reset(new Tobrin_Kanban(module));
    parts.menu.reset(new DetailOmakeKanban(module, speakMode));
    parts.characterChoice.reset(new CharaSelect(module));
    if (firstStart) parts.firstStart.reset(new FirstAssistant(module, idleChoice));
    return parts;
}
