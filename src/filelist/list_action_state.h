#pragma once

// Which commands that depend on the file list are enabled. The main window applies this
// to its actions of the same names.
struct ListActionState {
    bool actSelectAll = false;
    bool actInvertSelection = false;
    bool actSaveFileList = false;
    bool actRemoveSelected = false;
    bool actSaveBat = false;
    bool actEncode = false;
    bool actReencode = false;

    bool operator==(const ListActionState& other) const {
        return actSelectAll == other.actSelectAll &&
               actInvertSelection == other.actInvertSelection &&
               actSaveFileList == other.actSaveFileList &&
               actRemoveSelected == other.actRemoveSelected && actSaveBat == other.actSaveBat &&
               actEncode == other.actEncode && actReencode == other.actReencode;
    }
};
