#pragma once

#include "filelist/list_action_state.h"

// Which list-dependent commands are enabled: the file list's own rules, and on top of
// them the lock during a conversion. While a run is in progress every road into the list
// stays open: files are added behind the rows the run walks, and selecting or inverting
// changes which of the remaining rows it converts. Only removing rows (the run addresses
// them by position) and starting another run wait until it has ended.
struct ActionRules : ListActionState {
    bool actAddFiles = true;
    bool actAddFolder = true;
    bool actLoadFileList = true;

    static ActionRules compute(const ListActionState& list, bool converting);
};
