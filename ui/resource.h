// Resource ids shared by the resource script and the code.
#ifndef QUANDREL_UI_RESOURCE_H
#define QUANDREL_UI_RESOURCE_H

// A label without an id of its own
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Dialogs
#define IDD_ABOUT 100
#define IDD_MAIN 102
#define IDD_VERIFY 104
#define IDD_FOLDER_CHECKSUMS 105

// Strings
#define IDS_ABOUT_MENU 101
#define IDS_SELECT_ALGORITHM 102
#define IDS_HEX_LENGTH_ODD 103
#define IDS_HEX_INVALID_SYMBOL 104
#define IDS_SELECT_FILE 105
#define IDS_UNKNOWN_ERROR 106
#define IDS_ACCESS_DENIED 107
#define IDS_FILE_NOT_FOUND 108
#define IDS_PATH_TOO_LONG 109
#define IDS_HELP_NOT_FOUND 110
#define IDS_OUT_OF_MEMORY 111
#define IDS_MATCHES_CLIPBOARD 112
#define IDS_CALCULATION_FAILED 113
// Checksum files: the system menu's entries (114-116), then each feature's
// own strings: 120-139 the verification window, 140-159 the main window's
// marks and saved checksum files, 160-179 checksum files for folders.
#define IDS_VERIFY_MENU 114
#define IDS_SAVE_CHECKSUMS_MENU 115
#define IDS_FOLDER_CHECKSUMS_MENU 116
// The verification window
#define IDS_VERIFY_CAPTION 120
#define IDS_VERIFY_COLUMN_FILE 121
#define IDS_VERIFY_COLUMN_ALGORITHM 122
#define IDS_VERIFY_COLUMN_RESULT 123
#define IDS_VERIFY_LIST_UNREADABLE 124
#define IDS_VERIFY_NO_LINES 125
#define IDS_VERIFY_CHECKING 126
#define IDS_VERIFY_DONE 127
#define IDS_VERIFY_COPY 128
#define IDS_VERIFY_SELECT_ALL 129
#define IDS_VERIFY_SAVE_TITLE 130
#define IDS_VERIFY_SAVE_FAILED 131
#define IDS_VERIFY_OPEN_TITLE 132
#define IDS_VERIFY_FAILED 133
// The main window's marks and saved checksum files
#define IDS_MATCHES_FILE 140
#define IDS_DOES_NOT_MATCH 141
#define IDS_THE_CLIPBOARD 142
#define IDS_CALCULATE_FILE_FIRST 143
#define IDS_CHECKSUM_FILE_NOT_WRITTEN 144
#define IDS_SAVE_CHECKSUMS_TITLE 145
#define IDS_CHECKSUM_FILE_TYPE 146
#define IDS_SEVERAL_ALGORITHMS_TYPE 147
#define IDS_ALL_FILES_TYPE 148

// Icons and bitmaps
#define IDI_APPLICATION_ICON 128
#define IDB_LOGO 129
#define IDB_SIZE_GRIP 131
#define IDB_ABOUT_LOGO 132
#define IDB_ABOUT_PICTURE 133
#define IDB_ABOUT_BANNER 135

// Controls of the main dialog
#define IDC_DATA 1002
#define IDC_BROWSE 1003  // also the id of its tooltip string
#define IDC_HMAC 1004
#define IDC_KEY 1005
#define IDC_CHECK_MD2 1006
#define IDC_RESULT_MD2 1007
#define IDC_CHECK_MD5 1008
#define IDC_RESULT_MD5 1009
#define IDC_CHECK_SHA1 1010
#define IDC_RESULT_SHA1 1011
#define IDC_CHECK_SHA256 1012
#define IDC_RESULT_SHA256 1013
#define IDC_CHECK_SHA384 1014
#define IDC_RESULT_SHA384 1015
#define IDC_CHECK_SHA512 1016
#define IDC_RESULT_SHA512 1017
#define IDC_CHECK_RIPEMD160 1018
#define IDC_RESULT_RIPEMD160 1019
#define IDC_CHECK_PANAMA 1020
#define IDC_RESULT_PANAMA 1021
#define IDC_CHECK_ADLER32 1022
#define IDC_RESULT_ADLER32 1023
#define IDC_CHECK_CRC32 1024
#define IDC_RESULT_CRC32 1025
#define IDC_CHECK_TIGER 1026
#define IDC_RESULT_TIGER 1027
#define IDC_LOGO 1028
#define IDC_HELP_BUTTON 1029
#define IDC_DATA_FORMAT 1030
#define IDC_KEY_FORMAT 1031
#define IDC_SIZE_GRIP 1032
#define IDC_LINE_KEY 1033
#define IDC_LINE_BOTTOM 1034
#define IDC_LINE_ABOVE_EDONKEY 1035
#define IDC_LINE_BELOW_EDONKEY 1036
#define IDC_RESULT_MD4 1037
#define IDC_CHECK_MD4 1038
#define IDC_CHECK_EDONKEY 1039
#define IDC_RESULT_EDONKEY 1040
// Not in the template: made while a calculation runs for a while
#define IDC_PROGRESS 1041
// The row of any other algorithm, chosen in its list
#define IDC_CHECK_OTHER 1042
#define IDC_OTHER_ALGORITHM 1043
#define IDC_RESULT_OTHER 1044

// Controls of the About box
#define IDC_ABOUT_NAME 1011
#define IDC_ABOUT_VERSION 1012
#define IDC_ABOUT_RIGHTS_FIRST 1013
#define IDC_ABOUT_WEB_ADDRESS 1014
#define IDC_ABOUT_RIGHTS_SECOND 1015
#define IDC_ABOUT_PICTURE 1022
#define IDC_ABOUT_BANNER 1023
#define IDC_ABOUT_LICENCE 1025
#define IDC_ABOUT_LOGO 1035
#define IDC_ABOUT_LIBRARY 1036

// Controls of the verification window: 1100-1119; of the folder dialog: 1120-1139
#define IDC_VERIFY_LIST 1100
#define IDC_VERIFY_PROGRESS 1101
#define IDC_VERIFY_CURRENT 1102
#define IDC_VERIFY_SUMMARY 1103
#define IDC_VERIFY_SAVE 1104
#define IDC_VERIFY_STOP 1105
#define IDC_VERIFY_GRIP 1106
// The list's context menu
#define IDC_VERIFY_COPY 1107
#define IDC_VERIFY_SELECT_ALL 1108

// The system-menu commands (multiples of 16, below 0xF000)
#define IDM_ABOUT 0x0010
#define IDM_VERIFY 0x0020
#define IDM_SAVE_CHECKSUMS 0x0030
#define IDM_FOLDER_CHECKSUMS 0x0040

#endif
