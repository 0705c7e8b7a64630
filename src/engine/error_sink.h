#pragma once

#include <string>

// Where failures that the user should read end up: the error-log window in the program,
// a small recorder in the tests.
class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    virtual void AddError(const std::string& message, const std::string& module,
                          const std::string& function) = 0;
    virtual void ShowErrors() = 0;
};
