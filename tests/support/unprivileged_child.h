#pragma once

#include <functional>
#include <string>

// Runs work in a forked child that cannot override file permissions: when the tests run as
// root (as CI does) the child first becomes user and group 65534, so a denied operation
// is denied there too. Returns the text work gave back, or "child failed: ..." when the
// child could not run it. The test's temporary folders are private to their owner: open
// them (chmod) for the child before.
std::string RunUnprivileged(const std::function<std::string()>& work);
