#pragma once
// What a plug-in's window (messages, schedule, activity) accepts from the host and from the
// calendar. Numbers that the main window accepts with another meaning are in
// MainWindowMessages.h.

namespace PluginMessage {

constexpr unsigned int UM_REFRESH_NOW = 1028;  // ahead of a forced timer tick
constexpr unsigned int UM_DATE_FORMAT = 1029;  // wParam era base (1988 or 0), lParam date pattern
constexpr unsigned int UM_FONT_SIZE = 1030;    // wParam 2, lParam size 1 to 5
// From the calendar, which talks to the current plug-in without the host.
// GET_RANGE: wParam and lParam point to two int64_t time values (start, end) that the plug-in
// fills with the range it shows and answers 1. RANGE_PICKED: the clicked day, wParam its
// 00:00:01 and lParam its 23:59:59 local time as time values.
constexpr unsigned int UM_CALENDAR_GET_RANGE = 1031;
constexpr unsigned int UM_CALENDAR_RANGE_PICKED = 1032;
constexpr unsigned int UM_SELECTION_CHANGED = 1046;  // forwarded from the organisation library
constexpr unsigned int UM_ACTIVATED = 1048;
constexpr unsigned int UM_ADMIN_MODE = 1050;
constexpr unsigned int UM_RELOGON = 1051;
constexpr unsigned int UM_ORG_LINKS_CHANGED = 1055;
constexpr unsigned int UM_HOST_CLOSING = 1065;
// Broadcasts meant for the assistant; a plug-in answers 1 and does nothing.
constexpr unsigned int UM_USER_ACTIVE = 1073;
constexpr unsigned int UM_ASSISTANT_RESERVED = 1074;
constexpr unsigned int UM_COMPLAINT_MAIL = 1085;
// From the messages plug-in's mail worker to the message window that asked it to send or
// receive now: the sessions of that request have ended (the mail they fetched is in the box).
constexpr unsigned int UM_MAIL_REQUEST_ENDED = 0x8001;  // WM_APP + 1

}  // namespace PluginMessage
