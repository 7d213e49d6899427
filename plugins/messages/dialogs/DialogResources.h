#pragma once
// The resource ids of the message dialogs (Dialogs.rc), used by the .rc and the code alike.

#define IDD_QUELM_DISPLAY_PERIOD 4003
#define IDD_QUELM_REPLY 4007
#define IDD_QUELM_MESSAGE 4010
#define IDD_QUELM_MESSAGE_CHANGE 4011

// Controls of the message dialogs.
#define IDC_QUELM_TEXT 1004
#define IDC_QUELM_URGENT 1005
#define IDC_QUELM_SECRET 1032
#define IDC_QUELM_RECIPIENTS 1059
#define IDC_QUELM_SELECTOR 1060
#define IDC_QUELM_SEND 1068
#define IDC_QUELM_DEADLINE 1070
// Of the answer dialog: its text and the two fixed answers (second, first).
#define IDC_QUELM_REPLY_TEXT 1014
#define IDC_QUELM_ANSWER_NO 1013
#define IDC_QUELM_ANSWER_YES 1012
// Of the display period dialog.
#define IDC_QUELM_PERIOD 1033

// The selector's class icon and the answer buttons' icons (first, second answer).
#define IDI_QUELM_SELECTOR 5001
#define IDI_QUELM_BUTTON_YES 5002
#define IDI_QUELM_BUTTON_NO 5007

// The deadline and period choices: 32 "なし", 33 to 43 "今日中" to "１ヶ月(３０日)後まで".
#define IDS_QUELM_DEADLINE_NONE 32
#define IDS_QUELM_DEADLINE_FIRST 33
// A picked section's line in the recipient box: its name and "全員".
#define IDS_QUELM_EVERYONE 68
// The selector's window class.
#define IDS_QUELM_SELECTOR_CLASS 275

// The delete confirmations around the excerpt of a message or answer (captions in Quelm.rc).
#define IDS_QUELM_DELETE_ASK 96
#define IDS_QUELM_DELETE_ASK_END 97
#define IDS_QUELM_DELETE_REPLY_ASK 99
#define IDS_QUELM_DELETE_REPLY_ASK_END 100
#define IDS_QUELM_DELETE_MAIL_ASK 102
#define IDS_QUELM_DELETE_REPLY_MAIL_ASK 103
