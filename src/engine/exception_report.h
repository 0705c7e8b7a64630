#pragma once

#include "engine/error_sink.h"

#include <string>

// The readable type name of the exception being handled, for example "std::bad_alloc";
// "unknown" outside a handler.
std::string CurrentExceptionClassName();

// Logs the exception being handled, from inside a catch block, the way unexpected
// exceptions are logged: its message, module "Application", and the function
// "Exception.ClassName = " with its type name.
void ReportCurrentException(ErrorSink& sink);
