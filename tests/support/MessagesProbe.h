#pragma once
// The probe window of the messages fixture plug-in (tests/fixtures/MessagesFixturePlugin.cpp)
// and the messages a test posts to it while the host runs. Each logs to "fixture.log" as
// "messages_fixture <event>" once its work is done.

#include <windows.h>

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
// "rows: <text>[ / <answer text>] | ..." (or "rows refused" while the host holds messages).
const UINT kTick = WM_USER + 513;

}  // namespace MessagesProbe
