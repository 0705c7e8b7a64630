#pragma once

#include <string>

// Kills every running child of this program whose executable is exePath, so Abort never
// touches another program's encoder. A name without a folder is looked up the way the
// console runner finds it (in PATH); symbolic links are resolved on both sides. Returns
// whether at least one process was killed.
bool TerminateApp(const std::string& exePath);
