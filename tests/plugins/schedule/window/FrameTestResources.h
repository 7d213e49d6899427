#pragma once
// The test's own dialog: an edit field, a button and a list box.
#define IDD_FRAME_TEST 900
#define IDC_FRAME_EDIT 100
#define IDC_FRAME_BUTTON 101
#define IDC_FRAME_LIST 102
