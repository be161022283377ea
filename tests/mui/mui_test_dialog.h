#pragma once
// Template and control ids of the test dialog (mui_test_dialog.rc).

#define IDD_MUI_TEST 901
#define IDC_MUI_GROUP 1001
#define IDC_MUI_LABEL 1002
#define IDC_MUI_CHECK 1003
#define IDC_MUI_RANGE 1004
#define IDC_MUI_EMPTY 1005
#define IDC_MUI_UNKNOWN 1006
#define IDC_MUI_EDIT 1007
#define IDC_MUI_BUTTON 1008
