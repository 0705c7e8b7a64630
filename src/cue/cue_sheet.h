#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// An album's cue sheet as CD rippers write it: the disc's fields and its audio tracks in
// disc order, each with its place in the FILE it lies in. Positions are in cue frames of
// 1/75 second. A track runs from its INDEX 01 to the next track's INDEX 01 in the same
// FILE: the gap before a track (INDEX 00) belongs to the track before it, as rippers
// append it by default; the last track of a FILE runs to the end of its audio. Data
// tracks are left out, though their start still ends the audio track before them.
//
// The reading is forgiving, as players are: commands it does not know, and lines it
// cannot make sense of, are passed over and their numbers kept in badLines().
class CueSheet {
public:
    static constexpr int FramesPerSecond = 75;

    struct Track {
        int number = 0;
        QString title;
        QString performer;
        QString songwriter;
        QString isrc;
        QString flags;
        // The FILE the track's INDEX 01 lies in, as the sheet names it.
        QString file;
        // INDEX 01; a track without one is left out.
        qint64 start = -1;
        // INDEX 00, when the track has one in its FILE.
        std::optional<qint64> gapStart;
        // The next track's INDEX 01 in the same FILE; none for the end of the audio.
        std::optional<qint64> end;
        qint64 pregap = 0;
        qint64 postgap = 0;
        // The REM fields within the track (REPLAYGAIN_TRACK_GAIN, ...), by upper-case name.
        QMap<QString, QString> remarks;

        qint64 startSample(int sampleRate) const { return samplePosition(start, sampleRate); }
        std::optional<qint64> endSample(int sampleRate) const;
    };

    // Reads a sheet in the encoding detected for its bytes.
    static CueSheet fromBytes(const QByteArray& bytes);
    // Reads a sheet in the encoding named (see CueText::knownEncodings()).
    static CueSheet fromBytes(const QByteArray& bytes, const QByteArray& encoding);

    // The sample of a position in cue frames at a sample rate, rounded to the nearest
    // (at 44.1 kHz one cue frame is 588 samples exactly); every cut uses this rounding.
    static qint64 samplePosition(qint64 cueFrames, int sampleRate);
    // "mm:ss:ff" in cue frames; none for anything else.
    static std::optional<qint64> parseTime(const QString& text);

    const QByteArray& encoding() const { return m_encoding; }
    int invalidBytes() const { return m_invalidBytes; }
    const QList<int>& badLines() const { return m_badLines; }

    const QString& title() const { return m_title; }
    const QString& performer() const { return m_performer; }
    const QString& songwriter() const { return m_songwriter; }
    const QString& catalog() const { return m_catalog; }
    // The disc's REM fields (GENRE, DATE, COMMENT, DISCNUMBER, TOTALDISCS,
    // REPLAYGAIN_ALBUM_GAIN, ...) by upper-case name; empty for one not there.
    QString remark(const QString& name) const { return m_remarks.value(name); }
    const QMap<QString, QString>& remarks() const { return m_remarks; }
    // The FILE names in the order the sheet names them.
    const QStringList& files() const { return m_files; }
    const std::vector<Track>& tracks() const { return m_tracks; }

private:
    class Reader;
    friend class Reader;

    QByteArray m_encoding;
    int m_invalidBytes = 0;
    QList<int> m_badLines;
    QString m_title;
    QString m_performer;
    QString m_songwriter;
    QString m_catalog;
    QMap<QString, QString> m_remarks;
    QStringList m_files;
    std::vector<Track> m_tracks;
};
