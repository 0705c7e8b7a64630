#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text of a cue sheet, decoded from its bytes. Rippers of the last decades wrote cue
// sheets in the system's code page (Windows-1251, Windows-1252, Shift-JIS, GBK, EUC-KR)
// with nothing in the file that names it, so the encoding is guessed by uchardet unless
// the bytes carry a UTF-8 byte order mark or are valid UTF-8 (plain ASCII included). The
// caller may decode the same bytes again in another encoding. Bytes that are not valid
// in the encoding become U+FFFD and are counted, so that no wrong text passes silently.
class CueText {
public:
    // Decodes in the encoding detected for the bytes.
    static CueText detect(const QByteArray& bytes);
    // Decodes in the encoding named (an iconv name, such as "WINDOWS-1251"); an encoding
    // iconv does not know leaves every non-ASCII byte invalid.
    static CueText decode(const QByteArray& bytes, const QByteArray& encoding);
    // The encodings offered for a cue sheet whose detected one is wrong, by iconv name.
    static QStringList knownEncodings();

    const QString& text() const { return m_text; }
    const QByteArray& encoding() const { return m_encoding; }
    // The bytes that were not valid in the encoding (each shown as U+FFFD).
    int invalidBytes() const { return m_invalid; }

private:
    static QByteArray detectedEncoding(const QByteArray& bytes);

    QString m_text;
    QByteArray m_encoding;
    int m_invalid = 0;
};
