#pragma once

#include <windows.h>

#include <memory>

// The assistant's windows through which the user talks to it: the consultation board, the
// signboard above the character, the picture menu, the character choice and the first-start
// windows. The assistant reaches each through what it asks of it here. A part that this build
// does not make is null, and the assistant behaves as without it: no board is a board that
// could not be read (no signboard, and F1 does nothing), but without a notice about its files.

class AssistantBoard {
public:
    virtual ~AssistantBoard() = default;
    virtual int Init() = 0;
    // 1 the level's board file was read, 2 only the other level's, 3 neither; 0 failure.
    virtual int Create(HWND owner, const char* callerName, int side, int level) = 0;
    // The same results for a level switch.
    virtual int SwitchLevel(int level) = 0;
    // 1 when the plug-in's base name names a topic, which the lists then show.
    virtual int SetTopic(const char* name) = 0;
    virtual void Place() = 0;
    virtual void FlipSide() = 0;
    virtual void Show(int flag) = 0;
    virtual void FocusFirst() = 0;
    virtual HWND GetWindow() const = 0;
};

// The signboard, the picture menu and the character choice: a picture window each.
class AssistantPicture {
public:
    virtual ~AssistantPicture() = default;
    // 0 failure, else 1 (the picture menu: 2 when it took its other picture).
    virtual int Init() = 0;
    virtual int Create(HWND owner) = 0;
    virtual void Show(int flag) = 0;
    virtual HWND GetWindow() const = 0;
};

// The first start: the character alone on the screen, then the level choice.
class AssistantFirstStart {
public:
    virtual ~AssistantFirstStart() = default;
    virtual int Init() = 0;
    virtual int Create(HWND assistantWindow, HWND owner) = 0;
    virtual int Start() = 0;
};

struct AssistantParts {
    std::unique_ptr<AssistantBoard> board;
    std::unique_ptr<AssistantPicture> signboard;
    std::unique_ptr<AssistantPicture> menu;
    std::unique_ptr<AssistantPicture> characterChoice;
    std::unique_ptr<AssistantFirstStart> firstStart;  // made only at a first start
};

// The parts of this build, for the module; the first-start part only when asked for.
AssistantParts MakeAssistantParts(HINSTANCE module, int firstStart);
