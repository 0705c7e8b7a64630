#include "shell/action_rules.h"

ActionRules ActionRules::compute(int entryCount, int selectedCount, int selectedMp3Count,
                                 bool converting) {
    ActionRules rules;
    const bool listEditable = !converting;
    rules.actAddFiles = listEditable;
    rules.actLoadFileList = listEditable;
    rules.actSelectAll = listEditable && entryCount > 0;
    rules.actInvertSelection = listEditable && entryCount > 0;
    rules.actRemoveSelected = listEditable && selectedCount > 0;
    rules.actSaveFileList = entryCount > 0;
    rules.actSaveBat = selectedCount > 0;
    rules.actEncode = !converting && selectedCount > 0;
    rules.actReencode = !converting && selectedMp3Count > 0;
    return rules;
}
