#pragma once
// Resource ids of the print set-up, included by PrintSetup.rc and by the code. Its .rc is
// compiled into every module that links the print set-up, so it keeps to its own ids: the
// dialogs 214, 215 and 2211, and the controls 1071 to 1092 inside them.

#define IDD_PRINTSETUP_PRINT 214
#define IDD_PRINTSETUP_SETTINGS 215
#define IDD_PRINTSETUP_ABORT 2211

#define IDC_PRINTSETUP_PROGRESS 1071
#define IDC_PRINTSETUP_PRINT 1072
#define IDC_PRINTSETUP_SUMMARY 1073
#define IDC_PRINTSETUP_PAPER 1074
#define IDC_PRINTSETUP_PORTRAIT 1083
#define IDC_PRINTSETUP_LANDSCAPE 1084
#define IDC_PRINTSETUP_RIGHT 1087
#define IDC_PRINTSETUP_PRINTER 1089
#define IDC_PRINTSETUP_TOP 1090
#define IDC_PRINTSETUP_BOTTOM 1091
#define IDC_PRINTSETUP_LEFT 1092
#define IDC_PRINTSETUP_SETTINGS 3
