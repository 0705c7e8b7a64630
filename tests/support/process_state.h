#pragma once

// The state letter of /proc/<pid>/stat ('Z' for a zombie), or 0 when the process is gone.
// Safe against the process being reaped while it is read.
char ProcessState(int processId);
