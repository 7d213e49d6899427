#pragma once
// What the message window receives from its own parts: the WM_COMMAND ids of its popup menus
// and the WM_NOTIFY codes of its column header (the code in the high word of wParam). None of
// them goes to the host.

namespace MessageWindowCommand {

const unsigned kReplyDeadline = 10001;
const unsigned kMailSettings = 10002;
const unsigned kReply = 10003;
const unsigned kChangeReply = 10004;
const unsigned kDeleteReply = 10005;
const unsigned kReplyMail = 10006;
const unsigned kViewMail2 = 10007;
const unsigned kDeleteMail2 = 10008;
const unsigned kForwardMail2 = 10009;
const unsigned kNewMessage = 10010;
const unsigned kChangeMessage = 10011;
const unsigned kDeleteMessage = 10012;
const unsigned kNewMail = 10013;
const unsigned kViewMail = 10014;
const unsigned kDeleteMail = 10015;
const unsigned kForwardMail = 10016;
const unsigned kSortDescending = 10017;
const unsigned kSortAscending = 10018;
const unsigned kPrint = 10100;
const unsigned kPrintSetup = 10101;
const unsigned kAddressBook = 135;
const unsigned kAddToAddressBook = 21;

}  // namespace MessageWindowCommand

namespace MessageWindowNotify {

// lParam: the new width of the boundary's left column in its high word.
const unsigned kColumnsEvened = 100;
// lParam: as above after a double click, the mouse position after a drag.
const unsigned kColumnsResized = 101;
// wParam's low word: the sorted column; lParam: its new state (1 ascending, 2 descending).
const unsigned kSortChanged = 103;

}  // namespace MessageWindowNotify
