/*
 * Runs the decoder with --count on one input and turns its "<frames> <rate>" answer into seconds,
 * or none when the run or the answer fails.
 */
#include "engine/decoded_length.h"

#include <QProcess>

#include <sstream>

std::optional<double> DecodedLength::seconds(const std::string& decoderPath,
                                             const std::string& input) {
    QProcess decoder;
    decoder.start(QString::fromStdString(decoderPath),
                  {QStringLiteral("--count"), QString::fromStdString(input)});
    if (!decoder.waitForFinished(-1) || decoder.exitStatus() != QProcess::NormalExit ||
        decoder.exitCode() != 0)
        return std::nullopt;
    return parse(decoder.readAllStandardOutput().toStdString());
}

std::optional<double> DecodedLength::parse(const std::string& answer) {
    std::istringstream words(answer);
    unsigned long long frames = 0;
    long rate = 0;
    std::string rest;
    // A third word, a rate of zero or below, or a missing number gives none; "441000 44100" gives
    // 10 seconds.
    if (!(words >> frames >> rate) || rate <= 0 || (words >> rest))
        return std::nullopt;
    return static_cast<double>(frames) / static_cast<double>(rate);
}
