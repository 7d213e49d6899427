#pragma once
// The probe window of the messages fixture plug-in (tests/fixtures/MessagesFixturePlugin.cpp)
// and the messages a test posts to it while the host runs. Each logs to "fixture.log" as
// "messages_fixture <event>" once its work is done. The probe window is also the fixture's
// message list: the header, the rows, the scroll bar and the tooltip of the messages plug-in.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace MessagesProbe {

const char kClassName[] = "MessagesFixtureProbe";
// wParam the receiver, lParam a serial: a message "message <serial> from <user>" is written
// and the host asked to fetch and tick at once. Logs "sent <serial> <store result>".
const UINT kSend = WM_USER + 510;
// wParam a serial: the listed message of that serial is answered "answer from <user>".
// Logs "answered <serial> <store result>".
const UINT kAnswer = WM_USER + 511;
// wParam a serial: the listed message of that serial is deleted with its answer. Logs
// "deleted <serial> <store result>".
const UINT kDelete = WM_USER + 512;
// The host is asked to fetch the other PCs' changes and to tick every window; the tick logs
// "rows: <text>[ / <answer text>] | ..." (or "rows refused" while the host holds messages),
// each text on one line ("<br>" for its line breaks) and cut to kLoggedBytes bytes.
const size_t kLoggedBytes = 40;
const UINT kTick = WM_USER + 513;

// Stores the messages of "probe-records.txt" in the program folder, one a line:
//   sender receiver kind urgent writeTime answer answeredBy replyUrgent replyTime|text|answer
// (times in seconds since 1970, 0 for now; answer -1 for none; "<br>" in a text is a line
// break), each with its answer when it has one. Logs "stored <count> <last store result>".
const UINT kStoreRecords = WM_USER + 514;
// wParam an organisation id (a section or user): the list shows the messages of its users
// that the own user may see. Logs the rows as a tick does.
const UINT kShowUsers = WM_USER + 515;
// wParam the lines per row (1 to 6), lParam the font size (1 to 5, 0 keeps it): repaints.
// Logs "layout <text height> <row height> <header height>".
const UINT kLayout = WM_USER + 516;
// wParam the current row, lParam the current half (0 left, 1 right): the focus frame.
const UINT kSelect = WM_USER + 517;
// wParam a scroll code of the list (0 row up ... 5 bottom). Logs "scrolled <position>
// <bar shown>".
const UINT kScroll = WM_USER + 518;
// A popup message window of the text in "probe-popup.txt" (the program folder), keys
// (wParam, 0, 0), placement lParam. Logs "popup <keys> <window>" (the window in hex).
const UINT kPopup = WM_USER + 519;
// wParam a popup window: its pane's text is read with WM_GETTEXT and compared with
// "probe-popup.txt". Logs "pane <bytes> <1 when the same, else 0>".
const UINT kPaneText = WM_USER + 523;
// wParam a window or 0, lParam the first key: MessagePopup::Activate(window, lParam, 0, 0).
// Logs "activated <result>".
const UINT kActivate = WM_USER + 520;
// wParam 1 the new-message notice, 2 the answer notice, of listed row lParam. Logs
// "notice <button>" once it is answered.
const UINT kNotice = WM_USER + 521;
// The send-date texts of the listed rows. Logs "dates: <text> | <text> ...".
const UINT kDates = WM_USER + 522;

// wParam a window of the program: the files named in "probe-drop.txt" (the program folder,
// one path a line) are dropped on it as the shell drops them, a WM_DROPFILES with a block of
// their paths made in this process (a drop from another process cannot carry one). Logs
// "dropped <count>" once the window has taken them.
const UINT kDropFiles = WM_USER + 524;
// wParam a user: the attachments of that user's stored mails that have any, read through the
// data service as a second PC reads them. Logs "attachments <user>: <subject>: <name> <size>
// <hash>, ... | <subject>: ..." (ContentHash below), "<subject>: unreadable" for a mail whose
// items are not all there, or "attachments refused" while the host holds queries back.
const UINT kReadAttachments = WM_USER + 525;

// A file's bytes in a log line: their FNV-1a 64-bit hash in 16 hexadecimal digits.
inline std::string ContentHash(const uint8_t* data, size_t size)
{
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    static const char kDigits[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) hex[static_cast<size_t>(i)] = kDigits[hash & 15];
    return hex;
}

// Header notifications arrive in the log as
// "notify <code> <wParam low word> <lParam high word> <lParam low word> widths <w0> <w1> <w2>
// <w3> weights <g0> <g1> <g2> <g3>".

}  // namespace MessagesProbe
