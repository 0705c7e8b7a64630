/*
 * Names and logs the exception in flight: its type comes from the C++ ABI's current exception
 * type, demangled when possible, and its message from rethrowing it.
 */
#include "engine/exception_report.h"

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

std::string CurrentExceptionClassName() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return "unknown";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type->name();
}

void ReportCurrentException(ErrorSink& sink) {
    std::string message;
    try {
        // Rethrows the handled exception so that its what() can be read; non-std exceptions leave
        // the message empty.
        throw;
    } catch (const std::exception& exception) {
        message = exception.what();
    } catch (...) {
    }
    sink.AddError(message, "Application", "Exception.ClassName = " + CurrentExceptionClassName());
}
