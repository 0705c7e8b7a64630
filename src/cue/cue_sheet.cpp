/*
 * Turns cue sheet bytes into a CueSheet. fromBytes decodes the bytes through CueText and keeps the
 * encoding and the count of invalid bytes, then a Reader walks the text line by line. Each line's
 * upper-cased command goes to a handler that fills either the disc's fields or the track being
 * read, and a handler's false return records the line's 1-based number in badLines. Tracks are
 * closed at each TRACK and at the end, then finish gives each one its end from the next track in
 * the same FILE and keeps only the audio ones.
 */
#include "cue/cue_sheet.h"

#include "cue/cue_text.h"

#include <QRegularExpression>

namespace {

// Built once and shared; it matches a single whitespace character, the first of which splits a
// command from its arguments.
const QRegularExpression& blankExpression() {
    static const QRegularExpression expression(QStringLiteral("\\s"));
    return expression;
}

// A line's command and what follows it, both without the blanks around them.
struct Command {
    QString name;
    QString rest;
};

// Example: "  index 01 00:02:00" gives name "INDEX" and rest "01 00:02:00"; a blank line gives an
// empty name, which readLine accepts.
Command splitCommand(const QString& line) {
    const QString trimmed = line.trimmed();
    const qsizetype blank = trimmed.indexOf(blankExpression());
    if (blank < 0)
        return {trimmed.toUpper(), {}};
    return {trimmed.left(blank).toUpper(), trimmed.mid(blank).trimmed()};
}

// A value quoted ("Some Title", the quote ending at the next quote mark or at the end of
// the line) or not (the rest of the line: rippers write unquoted values with blanks, as
// in REM COMMENT ExactAudioCopy v1.0b3).
QString value(const QString& rest) {
    if (!rest.startsWith(u'"'))
        return rest;
    // Without a closing quote the value runs to the end of the line; text after a closing quote is
    // dropped.
    const qsizetype close = rest.indexOf(u'"', 1);
    return close < 0 ? rest.mid(1) : rest.mid(1, close - 1);
}

// FILE "name" TYPE or FILE name TYPE: the name without the type word after it.
QString fileName(const QString& rest) {
    if (rest.startsWith(u'"'))
        return value(rest);
    // The last blank splits off the type, so "My Disc.wav WAVE" gives "My Disc.wav"; with no blank
    // the whole rest is taken as the name.
    const qsizetype blank = rest.lastIndexOf(blankExpression());
    return blank < 0 ? rest : rest.left(blank).trimmed();
}

QStringList words(const QString& rest) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return rest.split(blanks, Qt::SkipEmptyParts);
}

} // namespace

// Reads the lines in order into the sheet; a track is kept (data tracks too, for the
// ends of the tracks before them) until all are read.
class CueSheet::Reader {
public:
    explicit Reader(CueSheet& sheet) : m_sheet(sheet) {}

    // A trailing line break leaves one last empty line, which counts as good; closeTrack must come
    // before finish or the last track would be lost.
    void read(const QString& text) {
        static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
        const QStringList lines = text.split(lineEnd);
        for (qsizetype at = 0; at < lines.size(); ++at)
            if (!readLine(splitCommand(lines[at])))
                m_sheet.m_badLines.append(static_cast<int>(at + 1));
        closeTrack();
        finish();
    }

private:
    // Data tracks stay entries so their start can end the track before; gapFile is the FILE that
    // was current when INDEX 00 was read.
    struct Entry {
        Track track;
        bool audio = true;
        QString gapFile;
    };

    // A command no handler knows falls through to readText, which returns false for it, so the
    // line is marked bad.
    bool readLine(const Command& command) {
        const QString& name = command.name;
        if (name.isEmpty())
            return true;
        if (name == QLatin1String("REM"))
            return readRemark(command.rest);
        if (name == QLatin1String("FILE"))
            return readFile(command.rest);
        if (name == QLatin1String("TRACK"))
            return readTrack(command.rest);
        if (name == QLatin1String("INDEX"))
            return readIndex(command.rest);
        if (name == QLatin1String("PREGAP") || name == QLatin1String("POSTGAP"))
            return readGap(name, command.rest);
        return readText(name, value(command.rest));
    }

    bool readText(const QString& name, const QString& text) {
        // Before the first TRACK, TITLE, PERFORMER and SONGWRITER go to the disc and afterwards to
        // the track; ISRC or FLAGS with no track falls to the last branch and is a bad line.
        Track* track = m_current ? &m_current->track : nullptr;
        if (name == QLatin1String("TITLE"))
            (track ? track->title : m_sheet.m_title) = text;
        else if (name == QLatin1String("PERFORMER"))
            (track ? track->performer : m_sheet.m_performer) = text;
        else if (name == QLatin1String("SONGWRITER"))
            (track ? track->songwriter : m_sheet.m_songwriter) = text;
        else if (name == QLatin1String("CATALOG"))
            m_sheet.m_catalog = text;
        else if (name == QLatin1String("ISRC") && track)
            track->isrc = text;
        else if (name == QLatin1String("FLAGS") && track)
            track->flags = text;
        // CD-TEXT files and commands of later tools hold nothing the tracks need.
        else
            return name == QLatin1String("CDTEXTFILE") || name == QLatin1String("ARRANGER") ||
                   name == QLatin1String("COMPOSER") || name == QLatin1String("MESSAGE");
        return true;
    }

    // The key is upper-cased by splitCommand; a later REM of the same name replaces the earlier
    // value.
    bool readRemark(const QString& rest) {
        const Command remark = splitCommand(rest);
        if (remark.name.isEmpty())
            return true;
        (m_current ? m_current->track.remarks : m_sheet.m_remarks)[remark.name] =
            value(remark.rest);
        return true;
    }

    bool readFile(const QString& rest) {
        // An empty name still replaces the current FILE before the line is marked bad.
        m_file = fileName(rest);
        if (m_file.isEmpty())
            return false;
        m_sheet.m_files.append(m_file);
        return true;
    }

    bool readTrack(const QString& rest) {
        // The previous track is closed first, and a new track is started even when the line is
        // bad, with number 0 if none can be read.
        closeTrack();
        const QStringList parts = words(rest);
        bool numbered = false;
        const int number = parts.isEmpty() ? 0 : parts[0].toInt(&numbered);
        m_current.emplace();
        m_current->track.number = number;
        m_current->track.file = m_file;
        // Only a second word of AUDIO, in any case, makes an audio track; "01 MODE1/2352" is a
        // data track.
        m_current->audio = parts.size() > 1 && parts[1].toUpper() == QLatin1String("AUDIO");
        return numbered && parts.size() == 2;
    }

    bool readIndex(const QString& rest) {
        const QStringList parts = words(rest);
        bool numbered = false;
        // The line needs a track, a numeric index and exactly one time after it; index numbers
        // other than 0 and 1 are accepted and ignored.
        const int number = parts.isEmpty() ? -1 : parts[0].toInt(&numbered);
        const std::optional<qint64> time = parts.size() == 2 ? parseTime(parts[1]) : std::nullopt;
        if (!m_current || !numbered || !time)
            return false;
        if (number == 0) {
            m_current->track.gapStart = *time;
            m_current->gapFile = m_file;
        } else if (number == 1) {
            m_current->track.start = *time;
            // INDEX 01 rebinds the track to the FILE current now, which may differ from the one
            // current at its TRACK line.
            m_current->track.file = m_file;
        }
        return true;
    }

    bool readGap(const QString& name, const QString& rest) {
        // PREGAP and POSTGAP are kept in cue frames and need a track to belong to.
        const std::optional<qint64> time = parseTime(rest);
        if (!m_current || !time)
            return false;
        (name == QLatin1String("PREGAP") ? m_current->track.pregap : m_current->track.postgap) =
            *time;
        return true;
    }

    void closeTrack() {
        if (!m_current)
            return;
        // A gap in the FILE before the track's own belongs to the track before it, which
        // runs to the end of that FILE.
        if (m_current->gapFile != m_current->track.file)
            m_current->track.gapStart.reset();
        // A track with no INDEX 01 still has start -1 and is dropped entirely, so it ends no track
        // before it.
        if (m_current->track.start >= 0)
            m_entries.push_back(std::move(*m_current));
        m_current.reset();
    }

    // Entries are in sheet order; a track followed by one in another FILE keeps no end. Example:
    // audio track 1 starting at 0, then data track 2 at 15000 in the same FILE, gives track 1 an
    // end of 15000, and only track 1 is kept.
    void finish() {
        for (std::size_t at = 0; at < m_entries.size(); ++at) {
            Track& track = m_entries[at].track;
            if (at + 1 < m_entries.size() && m_entries[at + 1].track.file == track.file)
                track.end = m_entries[at + 1].track.start;
            if (m_entries[at].audio)
                m_sheet.m_tracks.push_back(track);
        }
    }

    CueSheet& m_sheet;
    QString m_file;
    std::optional<Entry> m_current;
    std::vector<Entry> m_entries;
};

CueSheet CueSheet::fromBytes(const QByteArray& bytes) {
    // The text that detect decodes is discarded; only its encoding is kept, and the bytes are
    // decoded again with it.
    return fromBytes(bytes, CueText::detect(bytes).encoding());
}

CueSheet CueSheet::fromBytes(const QByteArray& bytes, const QByteArray& encoding) {
    const CueText text = CueText::decode(bytes, encoding);
    CueSheet sheet;
    sheet.m_encoding = text.encoding();
    sheet.m_invalidBytes = text.invalidBytes();
    Reader(sheet).read(text.text());
    return sheet;
}

qint64 CueSheet::samplePosition(qint64 cueFrames, int sampleRate) {
    // Adding 37, half of 75 in integer division, rounds to the nearest sample: 1 frame at 32000 Hz
    // is (32000 + 37) / 75 = 427.
    return (cueFrames * sampleRate + FramesPerSecond / 2) / FramesPerSecond;
}

std::optional<qint64> CueSheet::parseTime(const QString& text) {
    // Minutes may exceed 59; seconds must stay below 60 and frames below 75. Example: "03:02:10"
    // is (3 × 60 + 2) × 75 + 10 = 13660.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,4}):(\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 minutes = match.captured(1).toLongLong();
    const qint64 seconds = match.captured(2).toLongLong();
    const qint64 frames = match.captured(3).toLongLong();
    if (seconds >= 60 || frames >= FramesPerSecond)
        return std::nullopt;
    return (minutes * 60 + seconds) * FramesPerSecond + frames;
}

std::optional<qint64> CueSheet::Track::endSample(int sampleRate) const {
    // No end means the track runs to the end of its FILE's audio.
    if (!end)
        return std::nullopt;
    return samplePosition(*end, sampleRate);
}
