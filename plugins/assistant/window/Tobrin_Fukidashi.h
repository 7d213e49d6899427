#pragma once

#include <windows.h>

#include "foundation/GdiOwners.h"

#include "plugins/assistant/model/FukidashiGeometry.h"
#include "plugins/assistant/model/FukidashiTalk.h"
#include "plugins/assistant/model/Tobrin_List.h"

// The speech balloon beside the character: a borderless popup of class "fukidashi" shaped as a
// rounded rectangle with a tail towards its owner, showing one text of the character's speech
// lists and up to two buttons (1001 "next", 1002 "end"). What it says and what the buttons do
// is FukidashiTalk; the end of a talk is reported to the owner with UM_ASSISTANT_COMMAND.
// Two balloons may exist at once (the assistant's and the first start's); they share the class.
class Tobrin_Fukidashi {
public:
    static constexpr const char* kClassName = "fukidashi";

    explicit Tobrin_Fukidashi(HINSTANCE module);
    ~Tobrin_Fukidashi();

    Tobrin_Fukidashi(const Tobrin_Fukidashi&) = delete;
    Tobrin_Fukidashi& operator=(const Tobrin_Fukidashi&) = delete;

    // Registers the class unless it is registered; 1 or 0.
    int Init();
    // The window, owned by owner, on side 1 (left of the owner) or 0 (right of it); 1 or 0.
    int Create(HWND owner, int side);
    // Beside the owner as it stands now; repainted.
    void Place();
    // 1 shows without activating; 0 hides (a chatter text then moves on).
    void Show(int flag);
    void SetLevel(int level) { talk_.SetLevel(level); }
    // The speech lists of character 0 to 2 into the live (0) or staged (1) set; 1 or 0.
    int LoadCharacter(int character, int set);
    void CommitCharacter() { lists_.CommitStaged(); }
    // Placed on its old side, then turned to the other; it follows the owner at its next move.
    void FlipSide();
    void ResetTalk();
    void StartIntroduction();
    void AskLevel();

    HWND GetWindow() const { return window_; }
    int IsVisible() const { return window_ != nullptr && IsWindowVisible(window_); }
    int GetSide() const { return side_; }
    int GetMode() const { return talk_.GetMode(); }
    const Tobrin_List& GetLists() const { return lists_; }
    // Whether the character has chatter to say; without it no balloon pops up empty.
    int HasChatter() const { return lists_.GetCount(0, Tobrin_List::kLive) > 0; }
    const FukidashiGeometry& GetGeometry() const { return geometry_; }
    // The region of a side's shape, new for each call; the caller owns it.
    HRGN MakeRegion(int side) const;

private:
    template <class Object>
    friend LRESULT DispatchToObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButton(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
    // Gives the window the region of its side; the system owns a region it took.
    void ApplyRegion();
    void Apply(const FukidashiTalk::Effect& effect);
    void SetCaption(HWND button, int stringId);
    // Widens the balloon so that sixteen of its font's widest characters fit.
    void FitCharacters();
    int CreateButtons();
    int Ready() const;
    void OnPaint();
    void OnCommand(int id);
    void OnKeyUp(WPARAM key);
    void OnActivate();
    void OnLButtonDown();
    void ShowError(int stringId);

    HINSTANCE module_;            // the assistant's module, where the class and buttons are made
    HWND owner_ = nullptr;        // the character the balloon speaks for
    HWND window_ = nullptr;       // the balloon; null until made
    HWND nextButton_ = nullptr;   // 1001 "next"
    HWND endButton_ = nullptr;    // 1002 "end"
    int side_ = 1;                // 1 left of the owner, 0 right of it
    Tobrin_List lists_;           // the character's speech lists
    FukidashiTalk talk_{lists_};  // what is said and which buttons show
    FukidashiGeometry geometry_;  // the shape and place of the side
    GdiFont font_;                // the text's font
    GdiBrush background_;         // the balloon's colour, 0x00AAFFFF
    GdiBrush frame_;              // its black outline
    WNDPROC nextProc_ = nullptr;  // the buttons' own procedures
    WNDPROC endProc_ = nullptr;
    // The button and key of the last key press: a release acts only on the button its press
    // went to (the logon's Enter is released after the balloon took the focus).
    HWND keyButton_ = nullptr;
    WPARAM pressedKey_ = 0;
    int initialised_ = 0;  // 1 once the class is registered
};
