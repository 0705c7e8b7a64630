#pragma once

#include <string>

// Where failures go: the error log. Conversions, the shell integration and the
// application's exception guard report through it; tests fill it with a recorder.
class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    virtual void AddError(const std::string& message, const std::string& module,
                          const std::string& function) = 0;
};
