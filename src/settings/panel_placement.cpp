/*
 * Centres along one axis, for example spare 5 gives 3.
 */
#include "settings/panel_placement.h"

int centeredOrigin(int containerExtent, int panelExtent) {
    const int spare = containerExtent - panelExtent;
    return spare < 0 ? 0 : spare - spare / 2;
}
