#pragma once

#include "filelist/list_action_state.h"

// Which list-dependent commands are enabled: the file list's own rules, and on top of
// them the lock during a conversion. While a run is in progress the commands that add,
// remove, select or reorder rows wait until it has ended, so the run only ever touches
// the rows it started with, and a run is never started twice.
struct ActionRules : ListActionState {
    bool actAddFiles = true;
    bool actAddFolder = true;
    bool actLoadFileList = true;

    static ActionRules compute(const ListActionState& list, bool converting);
};
