/*
 * Runs a python3 mutagen one-liner on the file and parses the length it prints. It returns -1 on a
 * timeout, a nonzero exit, or when mutagen cannot read the file.
 */
#include "audio_length.h"

#include <QProcess>

double lengthWithMutagen(const std::string& path) {
    QProcess python;
    python.start("/usr/bin/python3", {"-c",
                                      "import sys, mutagen\n"
                                      "audio = mutagen.File(sys.argv[1])\n"
                                      "print(-1 if audio is None else audio.info.length)\n",
                                      QString::fromStdString(path)});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return -1;
    return python.readAllStandardOutput().trimmed().toDouble();
}
