#pragma once

namespace ankora {

// Command ids of the ribbon, the menus and the channel view's context menu.
enum CommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_VIEW_TIME = 32777,
    ID_VIEW_SPECTRUM = 32778,
    ID_VIEW_PHASE = 32779,
    ID_VIEW_ENERGY = 32780,
    ID_ZOOM_OUT = 32781,
    ID_ZOOM_IN = 32782,
    ID_FILL_UPPER = 32783,
    ID_FILL_LOWER = 32784,
    ID_CONTACT = 32786,
    ID_MARK_HEAD = 32799,
    ID_MARK_BOTTOM = 32800,
    ID_MARK_DEFECT_START = 32801,
    ID_MARK_DEFECT_END = 32802,
    ID_MARK_SPEED = 32803,
    ID_MARK_CLEAR = 32804,
    ID_MARK_FILTER = 32805,
    ID_MARK_FREE_END = 32806,
    ID_TREE_DELETE = 32809,
    ID_TREE_RENAME = 32810,
    ID_FILE_WORD_EXPORT = 32811,
    ID_MARK_AMPLITUDE = 32817,
    ID_EDIT_BODY_SPEED = 32818,
    ID_EDIT_SYSTEM_SPEED = 32819,
    ID_EDIT_EXPOSED_LENGTH = 32824,
    ID_EDIT_ANCHOR_LENGTH = 32825,
    ID_CHECK_FIXED_SPEED = 32826,
    ID_CHECK_FIXED_LENGTH = 32827,
    ID_SEGMENT_INCIDENT = 32830,
    ID_SEGMENT_REFLECTED = 32832,
    ID_SEGMENT_CLEAR = 32835,
    // Beyond the instrument software's numbers: exporting the report as a PDF file.
    ID_FILE_EXPORT_PDF = 33001,
    // Automatic analysis and the display aids.
    ID_AUTO_PICK = 33002,        // 自动判读: the selected channel
    ID_AUTO_PICK_ALL = 33003,    // 自动判读(全部): the three channels
    ID_EXP_GAIN = 33004,         // 指数放大 on or off
    ID_EXP_GAIN_FACTOR = 33005,  // its factor a, per ms
    ID_CHANNEL_AVERAGE = 33006,  // 通道平均 on or off
    ID_EXP_GAIN_UP = 33007,      // a one step up (a key)
    ID_EXP_GAIN_DOWN = 33008,    // and down
};

}  // namespace ankora
