#pragma once

// Where a panel goes inside its container along one axis: centred, with the odd pixel on
// the left (or top), and at 0 when the container is smaller than the panel.
int centeredOrigin(int containerExtent, int panelExtent);
