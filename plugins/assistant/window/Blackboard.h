#pragma once

#include <windows.h>

#include <vector>

#include "foundation/GdiOwners.h"
#include "plugins/assistant/window/CDib.h"
#include "plugins/assistant/model/HelpTextFile.h"
#include "plugins/assistant/board/BoardModel.h"

// One of the board's drop-down lists as the board model sees it. The item data are kept here
// too: the model reads them for every key it lists, and a message for each is slow.
class ComboBoardList : public BoardList {
public:
    void SetWindow(HWND combo) { combo_ = combo; }
    void Clear() override;
    int Add(const char* text, int itemData) override;
    int GetCount() const override { return static_cast<int>(data_.size()); }
    int GetItemData(int index) const override { return data_[index]; }
    int GetSelection() const override;
    void Select(int index) override;

private:
    HWND combo_ = nullptr;
    std::vector<int> data_;
};

// The consultation board: a 170 x 240 popup of class "Blackboard" above the character with
// three cascading lists (topic 100, subject 150, question 180) and the buttons "教えて" (200)
// and "終わる" (250). "教えて" posts the page of the chosen question to the assistant, "終わる",
// Esc or Alt+F4 on any control posts the end. What the lists hold is BoardModel's.
class Blackboard : private BoardFileSource {
public:
    static constexpr const char* kClassName = "Blackboard";
    enum { kTopicId = 100, kSubjectId = 150, kQuestionId = 180, kTellId = 200, kEndId = 250 };
    static const int kWidth = 170;
    static const int kHeight = 240;

    explicit Blackboard(HINSTANCE module);
    ~Blackboard();

    int Init();
    int Create(HWND owner, const char* callerName, int side, int level);
    int SwitchLevel(int level);
    int SetTopic(const char* name);
    void Place();
    void FlipSide();
    void Show(int flag);
    void FocusFirst();
    HWND GetWindow() const { return window_; }

    const BoardModel& GetModel() const { return model_; }
    int GetSide() const { return side_; }

private:
    template <class Object>
    friend LRESULT DispatchToObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleControl(int slot, HWND control, UINT message, WPARAM wParam, LPARAM lParam);

    int Read(int level, const char** text, size_t* length) override;
    void Refused(int level, int failure, int line) override;

    int CreateControls();
    void OnCommand(int id, int notification);
    void OnKeyUp(WPARAM key);
    void OnPaint();
    int RealizeOwnPalette(HDC dc) const;

    static const int kControls = 5;

    HINSTANCE module_;       // the assistant's module: the picture, the class and the controls
    HWND owner_ = nullptr;   // the character the board stands above
    HWND window_ = nullptr;  // the board; null until made
    int side_ = 1;           // 1 reaching left of the character, 0 from its left edge
    GdiFont font_;           // the controls' font
    HWND controls_[kControls] = {};  // the three lists and the two buttons
    WNDPROC procs_[kControls] = {};  // their own procedures, put back at the end
    ComboBoardList lists_[3];        // the lists as the model sees them
    BoardModel model_{lists_[0], lists_[1], lists_[2]};  // what the lists hold
    HelpTextFile file_;    // the board file being read, freed once read
    CDib picture_;         // the board's background picture
    int initialised_ = 0;  // 1 once the picture is loaded and the class registered
};
