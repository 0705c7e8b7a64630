/*
 * Copies the file list's own rules and, during a conversion, turns off removing selected rows and
 * both encode commands. The add and load commands keep their default of true.
 */
#include "shell/action_rules.h"

ActionRules ActionRules::compute(const ListActionState& list, bool converting) {
    ActionRules rules;
    // The cast assigns only the ListActionState base, leaving the three add and load flags at
    // their defaults.
    static_cast<ListActionState&>(rules) = list;
    if (converting) {
        rules.actRemoveSelected = false;
        rules.actEncode = false;
        rules.actReencode = false;
    }
    return rules;
}
