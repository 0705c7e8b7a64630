#include "cue/cue_text.h"

#include <uchardet/uchardet.h>

#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>
#include <memory>

namespace {

const QByteArray Utf8 = QByteArrayLiteral("UTF-8");
const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
// The code page of most Western rippers, for bytes uchardet cannot place.
const QByteArray Fallback = QByteArrayLiteral("WINDOWS-1252");
constexpr char16_t Replacement = u'\uFFFD';

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoding happens when the result becomes a string.
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text)
    return !decoder.hasError();
}

struct DetectorCloser {
    void operator()(uchardet_t detector) const { uchardet_delete(detector); }
};

struct IconvCloser {
    void operator()(void* converter) const { iconv_close(static_cast<iconv_t>(converter)); }
};

// Decodes with iconv into UTF-8, one invalid byte at a time replaced by U+FFFD, since
// iconv itself stops at the first.
QString iconvDecode(const QByteArray& bytes, const QByteArray& encoding, int& invalid) {
    const iconv_t opened = iconv_open("UTF-8", encoding.constData());
    if (opened == reinterpret_cast<iconv_t>(-1)) {
        QString text;
        for (const char byte : bytes) {
            const bool ascii = static_cast<unsigned char>(byte) < 0x80;
            text += ascii ? QChar(byte) : QChar(Replacement);
            invalid += ascii ? 0 : 1;
        }
        return text;
    }
    const std::unique_ptr<void, IconvCloser> converter(opened);
    QByteArray out;
    QByteArray block(4096, '\0');
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = static_cast<std::size_t>(bytes.size());
    while (inLeft > 0) {
        char* to = block.data();
        std::size_t toLeft = static_cast<std::size_t>(block.size());
        const std::size_t done = iconv(opened, &in, &inLeft, &to, &toLeft);
        out.append(block.constData(), block.size() - static_cast<qsizetype>(toLeft));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ, or EINVAL for a sequence cut off by the end: one byte is lost.
        out += "\xEF\xBF\xBD";
        ++invalid;
        ++in;
        --inLeft;
        iconv(opened, nullptr, nullptr, nullptr, nullptr);
    }
    return QString::fromUtf8(out);
}

} // namespace

CueText CueText::detect(const QByteArray& bytes) {
    if (bytes.startsWith(Utf8Bom) || isUtf8(bytes))
        return decode(bytes, Utf8);
    return decode(bytes, detectedEncoding(bytes));
}

QByteArray CueText::detectedEncoding(const QByteArray& bytes) {
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, DetectorCloser> detector(
        uchardet_new());
    if (!detector || uchardet_handle_data(detector.get(), bytes.constData(),
                                          static_cast<std::size_t>(bytes.size())) != 0)
        return Fallback;
    uchardet_data_end(detector.get());
    const QByteArray name = QByteArray(uchardet_get_charset(detector.get())).toUpper();
    // uchardet names no encoding for bytes it cannot place, and "ASCII" only for bytes
    // that are valid UTF-8 as well, which never reach it.
    // Latin-1 is read as the Windows code page that extends it, which also places the
    // quotes and dashes that Latin-1 leaves to control codes.
    if (name.isEmpty() || name == "ASCII" || name == "ISO-8859-1")
        return Fallback;
    return name;
}

CueText CueText::decode(const QByteArray& bytes, const QByteArray& encoding) {
    CueText result;
    result.m_encoding = encoding.toUpper();
    QByteArray body = bytes;
    if (result.m_encoding == Utf8 && body.startsWith(Utf8Bom))
        body.remove(0, Utf8Bom.size());
    result.m_text = iconvDecode(body, result.m_encoding, result.m_invalid);
    return result;
}

QStringList CueText::knownEncodings() {
    return {"UTF-8",      "WINDOWS-1252", "WINDOWS-1250", "WINDOWS-1251", "KOI8-R",
            "CP866",      "WINDOWS-1253", "WINDOWS-1254", "WINDOWS-1255", "WINDOWS-1256",
            "ISO-8859-1", "ISO-8859-2",   "ISO-8859-15",  "SHIFT_JIS",    "EUC-JP",
            "GBK",        "GB18030",      "BIG5",         "EUC-KR",       "UTF-16"};
}
