/*
 * Makes encoded test sources from a WAV file by running an external encoder chosen from the output
 * file's extension. `runTool` starts the tool, waits for it, and fails the current test if it does
 * not start, does not finish, or exits nonzero.
 */
#include "encoded_source_writer.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

void runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A failed ASSERT here returns only from `runTool`, not from the test that called it.
    ASSERT_TRUE(process.waitForStarted(30000)) << program.toStdString();
    ASSERT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    ASSERT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
}

} // namespace

void writeEncodedSource(const std::string& wavPath, const std::string& path, SourceCodec codec) {
    const QString wav = QString::fromStdString(wavPath);
    const QString out = QString::fromStdString(path);
    // Opus and WavPack outputs use their own encoders, and `codec` is ignored for them.
    if (out.endsWith(".opus", Qt::CaseInsensitive))
        return runTool("opusenc", {"--quiet", wav, out});
    if (out.endsWith(".wv", Qt::CaseInsensitive))
        return runTool("wavpack", {"-q", "-y", wav, "-o", out});
    // `.wma` always uses wmav2; otherwise Alac selects alac and any other codec selects aac. For
    // example, "x.m4a" with Alac gives ALAC in an MP4 container.
    const QString encoder = out.endsWith(".wma", Qt::CaseInsensitive) ? "wmav2"
                            : codec == SourceCodec::Alac              ? "alac"
                                                                      : "aac";
    // The container follows the extension: MP4 for .m4a and .m4b, ADTS for .aac, ASF for
    // .wma.
    runTool("ffmpeg", {"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", wav, "-c:a",
                       encoder, out});
}
