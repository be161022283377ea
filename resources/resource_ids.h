/* Ids of the module's resources and of the controls in its dialogs: read by windres for
   rq5500.rc and included by the C++ code that finds the resources and drives the dialogs.
   Plain C preprocessor definitions, because the resource compiler understands nothing else. */
#ifndef RQ5500_RESOURCE_IDS_H
#define RQ5500_RESOURCE_IDS_H

/* Dialog templates: one per property page, and the modal Exposure Time dialog. */
#define IDD_SIZE_PAGE 123
#define IDD_EXPOSURE_PAGE 125
#define IDD_MISC_PAGE 126
#define IDD_HISTOGRAM_PAGE 127
#define IDD_ROI_PAGE 130
#define IDD_EXPOSURE_TIME 143

/* The string table: page titles, and two entries no page of this module shows. */
#define IDS_SIZE_TITLE 112
#define IDS_COLOR_TITLE 113
#define IDS_MISC_TITLE 114
#define IDS_EXPOSURE_TITLE 115
#define IDS_HISTOGRAM_TITLE 116
#define IDS_ROI_TITLE 117
#define IDS_FAULT_PIXEL_TITLE 118

/* The cursor over the measuring rectangle of the ROI page. */
#define IDC_MOVE_CURSOR 131

/* Labels and frames that no code addresses. */
#define IDC_UNNAMED (-1)

/* Size page (IDD_SIZE_PAGE). */
#define IDC_RESOLUTION 1034

/* Exposure page (IDD_EXPOSURE_PAGE). */
#define IDC_EXPOSURE_GROUP 1311
#define IDC_AUTO_EXPOSURE 1048
#define IDC_EXPOSURE_DEFAULTS 1006
#define IDC_TARGET_SLIDER 1049
#define IDC_TARGET_VALUE 1052
#define IDC_TIME_SLIDER 1051
#define IDC_TIME_BUTTON 1054
#define IDC_GAIN_SLIDER 1053
#define IDC_GAIN_VALUE 1058
#define IDC_VIGNETTING 1229
#define IDC_VIGNETTING_DEFAULTS 1316
#define IDC_AMOUNT_SLIDER 1314
#define IDC_AMOUNT_VALUE 1317
#define IDC_MIDPOINT_SLIDER 1315
#define IDC_MIDPOINT_VALUE 1318

/* Exposure Time dialog (IDD_EXPOSURE_TIME); OK and Cancel are the system's IDOK and IDCANCEL. */
#define IDC_TIME_RANGE 1446
#define IDC_TIME_EDIT 1044
#define IDC_TIME_SPIN 1039

/* Misc page (IDD_MISC_PAGE). */
#define IDC_FRAME_RATE_SLIDER 1445
#define IDC_HORIZONTAL_FLIP 1222
#define IDC_VERTICAL_FLIP 1223

/* Histogram page (IDD_HISTOGRAM_PAGE). */
#define IDC_HISTOGRAM_AREA 1021
#define IDC_HISTOGRAM_REFRESH 1018
#define IDC_LEVEL_DEFAULTS 1019
#define IDC_AUTO_LEVELS 1013
#define IDC_LEFT_LEVEL_EDIT 1044
#define IDC_LEFT_LEVEL_SPIN 1039
#define IDC_RIGHT_LEVEL_EDIT 1449
#define IDC_RIGHT_LEVEL_SPIN 1448

/* ROI page (IDD_ROI_PAGE). */
#define IDC_ROI_AREA 1040

#endif
