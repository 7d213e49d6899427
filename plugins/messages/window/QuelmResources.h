#pragma once
// The resource ids of the messages plug-in (Quelm.rc), used by the .rc and the code alike.
// The texts the writes tell their notices by belong to the model, which sees no window header.
#include "plugins/messages/model/WriteNoticeIds.h"

// The answer stamps of the list: "○" for the first fixed answer, "×" for the second.
#define IDB_QUELM_STAMP_YES 2003
#define IDB_QUELM_STAMP_NO 2004

// The header's cursors: on a column boundary, and while dragging one.
#define IDC_QUELM_DRAGGING 3001
#define IDC_QUELM_BOUNDARY 3002
// The list's: on a boundary between rows, and while dragging one.
#define IDC_QUELM_ROW_DRAGGING 3003
#define IDC_QUELM_ROW_BOUNDARY 3004

// Icons: the delete confirmations', the answer notices' (first and second answer), the
// header's sort marks (descending, ascending) and the popup message window's.
// The class icon of the recipient selector and of the address book control.
#define IDI_QUELM_SELECT_WINDOW 5001
// The answer buttons of the message and mail answer dialogs.
#define IDI_QUELM_BUTTON_YES 5002
#define IDI_QUELM_BUTTON_NO 5007
#define IDI_QUELM_DELETE 5004
#define IDI_QUELM_ANSWER_YES 5005
#define IDI_QUELM_ANSWER_NO 5006
#define IDI_QUELM_SORT_DOWN 5009
#define IDI_QUELM_SORT_UP 5010
#define IDI_QUELM_POPUP 5011

// Menu items of the list and the header.
#define IDS_QUELM_MENU_NEW_MESSAGE 48
#define IDS_QUELM_MENU_CHANGE_MESSAGE 49
#define IDS_QUELM_MENU_DELETE_MESSAGE 50
#define IDS_QUELM_MENU_REPLY 51
#define IDS_QUELM_MENU_CHANGE_REPLY 52
#define IDS_QUELM_MENU_DELETE_REPLY 53
#define IDS_QUELM_MENU_NEW_MAIL 54
#define IDS_QUELM_MENU_VIEW_MAIL 55
#define IDS_QUELM_MENU_DELETE_MAIL 56
#define IDS_QUELM_MENU_FORWARD_MAIL 57
#define IDS_QUELM_MENU_REPLY_MAIL 58
#define IDS_QUELM_MENU_ADDRESS_BOOK 59
#define IDS_QUELM_MENU_REPLY_DEADLINE 60
#define IDS_QUELM_MENU_MAIL_SETTINGS 61
#define IDS_QUELM_MENU_SORT_ASCENDING 62
#define IDS_QUELM_MENU_SORT_DESCENDING 63
#define IDS_QUELM_MENU_ADD_ADDRESS 333
#define IDS_QUELM_MENU_PRINT 341
#define IDS_QUELM_MENU_PRINT_SETUP 342

// The header's column titles.
#define IDS_QUELM_COLUMN_SEND_DATE 144
#define IDS_QUELM_COLUMN_SENDER 145
#define IDS_QUELM_COLUMN_REPLY_DATE 146
#define IDS_QUELM_COLUMN_REPLIER 147

// The tags of the list's texts.
#define IDS_QUELM_TAG_URGENT 256
#define IDS_QUELM_TAG_SECRET 257

// Notice captions.
#define IDS_QUELM_ENTRY_CAPTION 65
#define IDS_QUELM_MAIL_CONFIRM_CAPTION 83
#define IDS_QUELM_DELETE_CAPTION 98
#define IDS_QUELM_DELETE_REPLY_CAPTION 101
#define IDS_QUELM_REPLY_NOW_CAPTION 115
#define IDS_QUELM_REPLY_ARRIVED_CAPTION 118
#define IDS_QUELM_NOTICE_CAPTION 193
#define IDS_QUELM_CLOSE_CONFIRM_CAPTION 224

// The parts of the composed notices.
#define IDS_QUELM_NO_USERS 67
#define IDS_QUELM_MESSAGE_ARRIVED 112
#define IDS_QUELM_QUOTE_OPEN 113
#define IDS_QUELM_QUOTE_CLOSE 114
#define IDS_QUELM_REPLY_NOW 116
#define IDS_QUELM_REPLY_ARRIVED 117
#define IDS_QUELM_PROXY_FROM 119
#define IDS_QUELM_PROXY_REPLY_ARRIVED 120

// Notice texts.
#define IDS_QUELM_BAD_ADDRESS 80
#define IDS_QUELM_NO_SUBJECT 82
#define IDS_QUELM_NO_BODY 84
#define IDS_QUELM_NO_TEXT 86
#define IDS_QUELM_NO_PASSWORD 87
#define IDS_QUELM_BAD_POP_PASSWORD 161
#define IDS_QUELM_BAD_POP_SERVER 162
#define IDS_QUELM_BAD_SMTP_SERVER 163
#define IDS_QUELM_SENDER_REMOVED 195
#define IDS_QUELM_SEND_UNSENT 225
#define IDS_QUELM_NOT_SHOWABLE 300
#define IDS_QUELM_NOT_OWN_DELETE 309
#define IDS_QUELM_PRINTER_ERROR1 343
#define IDS_QUELM_PRINTER_ERROR2 344
#define IDS_QUELM_NO_MAIL_FOR_COMPLAINT 346
#define IDS_QUELM_FORWARD_CUT 350
#define IDS_QUELM_REPLY_SUBJECT_CUT 351

// The mail settings dialog: the two fixed answers, the signature, the mail password and the
// fetch interval.
#define IDD_QUELM_MAIL_SETTINGS 4006
#define IDC_QUELM_SETTINGS_GOOD_TEXT 1047
#define IDC_QUELM_SETTINGS_BAD_TEXT 1048
#define IDC_QUELM_SETTINGS_PASSWORD 1050
#define IDC_QUELM_SETTINGS_SIGN 1051
#define IDC_QUELM_SETTINGS_INTERVAL 1052
#define IDC_QUELM_SETTINGS_OK 1068

// The complaint mail dialog: the support address (a reserved example domain, so that no
// real mailbox ever receives a complaint from a test), the subject, the body and the files.
#define IDD_QUELM_COMPLAINT 4012
#define IDC_QUELM_COMPLAINT_TO 1041
#define IDC_QUELM_COMPLAINT_SUBJECT 1043
#define IDC_QUELM_COMPLAINT_BODY 1044
#define IDC_QUELM_COMPLAINT_FILES 1045
#define IDC_QUELM_COMPLAINT_SEND 1068
#define IDS_QUELM_SUPPORT_ADDRESS 347
#define IDS_QUELM_COMPLAINT_SUBJECT 349

// The plug-in's entry and its window.
#define IDS_QUELM_NO_USER_FILE 192
#define IDS_QUELM_GOOD_TEXT 240
#define IDS_QUELM_BAD_TEXT 241
#define IDS_QUELM_DISPLAY_NAME 273

// The progress box of the writes (its caption the string of the action) and the texts of the
// writes and of the mail library's boxes.
#define IDD_QUELM_PROGRESS 209
#define IDS_QUELM_PROCESSING 301
#define IDS_QUELM_SEND_CAPTION 305
#define IDS_QUELM_RECEIVE_CAPTION 306
#define IDS_QUELM_DELETE_EXPIRED 332
