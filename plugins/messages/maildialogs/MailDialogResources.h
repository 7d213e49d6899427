#pragma once
// Resource ids of the mail dialogs and the address book control (MailDialogs.rc), included by
// the .rc and the code. They share Quelm.DLL with the message window's resources
// (plugins/messages/window/QuelmResources.h) and keep out of its ids.

// Dialog templates: the address form, the address book, the mail views with and without
// attachments, the answer to a mail, the mail to write or forward.
#define IDD_MAIL_ADDRESS_FORM 4001
#define IDD_MAIL_ADDRESS_BOOK 4002
#define IDD_MAIL_VIEW_ATTACHED 4004
#define IDD_MAIL_VIEW 4005
#define IDD_MAIL_REPLY 4008
#define IDD_MAIL_COMPOSE 4009

// Controls of the mail dialogs.
#define IDC_MAIL_TO 1041
#define IDC_MAIL_CC 1042
#define IDC_MAIL_SUBJECT 1043
#define IDC_MAIL_BODY 1044
#define IDC_MAIL_ATTACHMENTS 1045
#define IDC_MAIL_ADDRESS_BOOK 1058
#define IDC_MAIL_SEND 1068
#define IDC_MAIL_REPLY_BAD 1013
#define IDC_MAIL_REPLY_GOOD 1012

// Controls of the address form.
#define IDC_ADDRESS_ADDRESS 1053
#define IDC_ADDRESS_NAME 1054
#define IDC_ADDRESS_READING 1055
#define IDC_ADDRESS_ROW 1068
#define IDC_ADDRESS_OK 1069

// The control's class icon and the answer buttons' icons are Quelm's (QuelmResources.h),
// shared with the message dialogs. An attachment whose type has no icon of the system's shows
// the plain document.
#define IDI_MAIL_DOCUMENT 4101

// The address book control's menu and its delete question.
#define IDS_MAIL_MENU_REGISTER 1
#define IDS_MAIL_MENU_CHANGE 2
#define IDS_MAIL_MENU_DELETE 3
#define IDS_MAIL_MENU_LIST_VIEW 4
#define IDS_MAIL_MENU_SYLLABARY_VIEW 5
#define IDS_MAIL_DELETE_QUESTION_OPEN 17
#define IDS_MAIL_DELETE_QUESTION_CLOSE 18
#define IDS_MAIL_DELETE_CAPTION 19

// The subjects' prefixes of a forward and an answer, the mark of a shown text that was cut.
#define IDS_MAIL_FORWARD_PREFIX 81
#define IDS_MAIL_REPLY_PREFIX 85
#define IDS_MAIL_VIEW_CUT 348

// The attachment list's notices: a dropped folder, a copy for dragging that was not written,
// an entry that could not be opened.
#define IDS_MAIL_NO_FOLDERS 352
#define IDS_MAIL_DRAG_WRITE_FAILED 353
#define IDS_MAIL_OPEN_FAILED 354
