#pragma once

#include <QStringList>

#include <string>

// What one run of the decoder program gave: its status (-1 when it did not end normally),
// its standard output and its standard error.
struct Decoded {
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs the decoder program with arguments and waits for its end without a limit of its
// own (ctest's timeout guards against a hang).
Decoded runDecoder(const QStringList& arguments);
