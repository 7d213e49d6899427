/*
 * Holds the window handles of the plug-ins and fixed libraries and forwards messages to them with
 * SendMessageA, so a call returns after the receiver has answered. SetPlugins has to come before
 * SetPlugin, which ignores a slot at or beyond the count. The sends and the navigation share
 * count_ and current_, and SendToEach moves current_ while it runs.
 */
#include "host/shell/PluginRoster.h"

#include "foundation/protocol/OrgLibraryMessages.h"
#include "foundation/protocol/PluginMessages.h"

void PluginRoster::SetPlugins(HWND, int count)
{
    // The clamp keeps an index below count_ inside the array: 25 becomes 20. Resetting current_
    // stops it pointing past a smaller count.
    count_ = count < 0 ? 0 : count > kMaxPlugins ? kMaxPlugins : count;
    current_ = 0;
}

void PluginRoster::SetPlugin(int index, HWND window, HICON, HICON, const char*)
{
    if (index >= 0 && index < count_) plugins_[index] = window;
}

void PluginRoster::SetFixed(int target, HWND window, HICON, HICON)
{
    if (target >= kOrganisation && target <= kAssistant) fixed_[target] = window;
}

LRESULT PluginRoster::SendToPlugins(UINT message, WPARAM wParam, LPARAM lParam, int mode)
{
    switch (mode) {
    case kCurrent: return SendToCurrent(message, wParam, lParam);
    case kAll:
        for (int i = 0; i < count_; ++i) {
            if (plugins_[i]) SendMessageA(plugins_[i], message, wParam, lParam);
        }
        // The windows' answers are dropped; 1 means there are slots, even if none holds a window.
        return count_ > 0 ? 1 : 0;
    case kEach: return SendToEach(message, wParam, lParam);
    default: return 0;
    }
}

LRESULT PluginRoster::SendToCurrent(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = GetCurrentWindow();
    if (!window) return 0;
    const LRESULT answer = SendMessageA(window, message, wParam, lParam);
    // A plug-in that reports no selection of its own clears the organisation selection.
    if (message == PluginMessage::UM_ACTIVATED && answer == 0) {
        SendToFixed(OrgLibraryMessage::UM_SELECT_ENTRIES, 0, 0, kOrganisation);
    }
    return answer;
}

LRESULT PluginRoster::SendToEach(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Next runs before the first send, so the current plug-in comes last: with three and current 1
    // the order is 2, 0, 1. Meanwhile GetCurrentWindow gives the window being addressed, and the
    // start is restored afterwards.
    const int start = current_;
    for (int i = 0; i < count_; ++i) {
        Next();
        const HWND window = plugins_[current_];
        if (!window) continue;
        SendMessageA(window, PluginMessage::UM_ACTIVATED, wParam, lParam);
        SendMessageA(window, message, wParam, lParam);
    }
    current_ = start;
    return 1;
}

LRESULT PluginRoster::SendToFixed(UINT message, WPARAM wParam, LPARAM lParam, int target)
{
    if (target < kOrganisation || target > kAssistant || !fixed_[target]) return 0;
    return SendMessageA(fixed_[target], message, wParam, lParam);
}

void PluginRoster::SetCurrent(int index)
{
    // The remainder of a negative index is negative, hence the added count: with five plug-ins, -1
    // becomes 4.
    if (count_ > 0) current_ = ((index % count_) + count_) % count_;
}

void PluginRoster::Next()
{
    if (count_ > 1) current_ = (current_ + 1) % count_;
}

void PluginRoster::Previous()
{
    if (count_ > 1) current_ = (current_ + count_ - 1) % count_;
}

HWND PluginRoster::GetCurrentWindow() const
{
    return count_ > 0 ? plugins_[current_] : nullptr;
}

HWND PluginRoster::GetPlugin(int index) const
{
    return index >= 0 && index < count_ ? plugins_[index] : nullptr;
}

HWND PluginRoster::GetFixed(int target) const
{
    return target >= kOrganisation && target <= kAssistant ? fixed_[target] : nullptr;
}
