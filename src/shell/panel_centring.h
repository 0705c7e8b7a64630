#pragma once

// Where a panel goes to sit centred in its container along one axis: with d the
// container's extent minus the panel's, d - d / 2 (truncated), or 0 when d is negative.
inline int centredOffset(int containerExtent, int panelExtent) {
    const int d = containerExtent - panelExtent;
    return d < 0 ? 0 : d - d / 2;
}
