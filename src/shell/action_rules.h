#pragma once

// Which list-dependent commands are enabled, from the file list's counts and whether a
// conversion runs. While a run is in progress the list is locked: commands that add,
// remove, select or reorder rows wait until it has ended, so the run only ever touches
// the rows it started with.
struct ActionRules {
    bool actAddFiles = true;
    bool actLoadFileList = true;
    bool actSelectAll = false;
    bool actInvertSelection = false;
    bool actSaveFileList = false;
    bool actRemoveSelected = false;
    bool actSaveBat = false;
    bool actEncode = false;
    bool actReencode = false;

    static ActionRules compute(int entryCount, int selectedCount, int selectedMp3Count,
                               bool converting);
};
