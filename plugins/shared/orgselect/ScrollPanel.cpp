/*
 * Keeps the list's scroll state in the scroll bar control itself, with no copy here: State reads
 * it, Set writes it, and OnVScroll works out a new position from it and moves the thumb. Create
 * has to succeed first.
 */
#include "plugins/shared/orgselect/ScrollPanel.h"

int ScrollPanel::Create(HWND pane)
{
    RECT client;
    GetClientRect(pane, &client);
    const RECT place = {client.right - 16, 0, client.right, client.bottom};
    if (control_.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN, &place, pane, nullptr) ==
        0) {
        return 0;
    }
    control_.Enable(ESB_ENABLE_BOTH);
    Set(ScrollState{});
    control_.Show(TRUE);
    return 1;
}

ScrollState ScrollPanel::State() const
{
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    ScrollState state;
    // A failed read gives the default state.
    if (!control_.GetInfo(&info, SIF_ALL)) {
        return state;
    }
    state.minimum = info.nMin;
    state.maximum = info.nMax;
    state.page = static_cast<int>(info.nPage);
    state.position = info.nPos;
    return state;
}

// A state the bar has already is not set again: setting it redraws the bar.
void ScrollPanel::Set(const ScrollState& state)
{
    const ScrollState now = State();
    // nPage is unsigned, so a negative page is raised to 0 before it is compared and stored.
    const int page = state.page > 0 ? state.page : 0;
    if (now.minimum == state.minimum && now.maximum == state.maximum && now.page == page &&
        now.position == state.position) {
        return;
    }
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = state.minimum;
    info.nMax = state.maximum;
    info.nPage = static_cast<UINT>(page);
    info.nPos = state.position;
    control_.SetInfo(&info, TRUE);
}

int ScrollPanel::OnVScroll(WPARAM wParam)
{
    const ScrollState state = State();
    // The high word carries a position only for thumb requests, and just 16 bits of it.
    const int target = ScrollTarget(state, LOWORD(wParam), static_cast<int>(HIWORD(wParam)));
    if (target == state.position) {
        return 0;
    }
    control_.MoveThumb(target);
    return 1;
}
