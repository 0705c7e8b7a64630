/*
 * Runs the encoder with --version, merging its output and giving it empty input. Returns the first
 * output line, but only when the encoder exits normally with code zero in time.
 */
#include "engine/lame_version.h"

#include <QProcess>

std::string LameVersion::firstLine(const std::string& lamePath) {
    QProcess lame;
    lame.setProcessChannelMode(QProcess::MergedChannels);
    lame.setStandardInputFile(QProcess::nullDevice());
    lame.start(QString::fromStdString(lamePath), {"--version"});
    if (!lame.waitForFinished(TimeoutMs)) {
        // The hung child is killed and waited for, so it does not outlive the call.
        lame.kill();
        lame.waitForFinished();
        return std::string();
    }
    const QByteArray output = lame.readAll();
    const QByteArray line = output.left(output.indexOf('\n')).trimmed();
    return lame.exitStatus() == QProcess::NormalExit && lame.exitCode() == 0 ? line.toStdString()
                                                                             : std::string();
}
