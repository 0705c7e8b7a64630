#pragma once

#include <functional>

// Waits for a condition that another process brings about, checking every few ms; false
// when it has not come about within a minute.
bool eventually(const std::function<bool()>& condition);
