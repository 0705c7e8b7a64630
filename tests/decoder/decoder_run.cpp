/*
 * Starts the decoder program the build names, waits for it without a limit, and gathers its
 * status, output and errors.
 */
#include "decoder_run.h"

#include <QProcess>
#include <gtest/gtest.h>

Decoded runDecoder(const QStringList& arguments) {
    QProcess decoder;
    decoder.start(BREVLIN_DECODER, arguments);
    EXPECT_TRUE(decoder.waitForFinished(-1));
    // A crash or kill counts as -1, so a test never mistakes it for an exit code.
    return {decoder.exitStatus() == QProcess::NormalExit ? decoder.exitCode() : -1,
            decoder.readAllStandardOutput().toStdString(),
            decoder.readAllStandardError().toStdString()};
}
