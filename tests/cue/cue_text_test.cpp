// The text of cue sheets written by rippers in their system's code page: the encoding is
// detected from the bytes alone, the titles come out right, and a sheet read in another
// encoding shows every byte that is not valid in it as U+FFFD and counts it.
#include "cue/cue_sheet.h"
#include "cue/cue_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The encoding uchardet names, and texts as UTF-8 and as the bytes of that encoding: the disc's
// performer and title, then the titles of its tracks.
struct EncodedSheet {
    const char* encoding;
    std::vector<std::pair<const char*, const char*>> texts;
};

const std::vector<EncodedSheet>& encodedSheets() {
    static const std::vector<EncodedSheet> sheets = {
        {"WINDOWS-1251",
         {{u8"Кино", "\xCA\xE8\xED\xEE"},
          {u8"Группа крови", "\xC3\xF0\xF3\xEF\xEF\xE0 \xEA\xF0\xEE\xE2\xE8"},
          {u8"Закрой за мной дверь, я ухожу", "\xC7\xE0\xEA\xF0\xEE\xE9 \xE7\xE0 \xEC\xED\xEE\xE9 "
                                              "\xE4\xE2\xE5\xF0\xFC, \xFF \xF3\xF5\xEE\xE6\xF3"},
          {u8"Война", "\xC2\xEE\xE9\xED\xE0"},
          {u8"Спокойная ночь", "\xD1\xEF\xEE\xEA\xEE\xE9\xED\xE0\xFF \xED\xEE\xF7\xFC"},
          {u8"Бошетунмай", "\xC1\xEE\xF8\xE5\xF2\xF3\xED\xEC\xE0\xE9"}}},
        {"SHIFT_JIS",
         {{u8"宇多田ヒカル", "\x89"
                             "F\x91\xBD\x93"
                             "c\x83q\x83J\x83\x8B"},
          {u8"ファースト・ラブ", "\x83t\x83@\x81[\x83X\x83g\x81"
                                 "E\x83\x89\x83u"},
          {u8"オートマチック", "\x83I\x81[\x83g\x83}\x83`\x83"
                               "b\x83N"},
          {u8"ムーヴィン・オン・ウィズアウト・ユー", "\x83\x80\x81[\x83\x94\x83"
                                                     "B\x83\x93\x81"
                                                     "E\x83I\x83\x93\x81"
                                                     "E\x83"
                                                     "E\x83"
                                                     "B\x83Y\x83"
                                                     "A\x83"
                                                     "E\x83g\x81"
                                                     "E\x83\x86\x81["},
          {u8"甘いワナ", "\x8A\xC3\x82\xA2\x83\x8F\x83i"},
          {u8"タイム・ウィル・テル", "\x83^\x83"
                                     "C\x83\x80\x81"
                                     "E\x83"
                                     "E\x83"
                                     "B\x83\x8B\x81"
                                     "E\x83"
                                     "e\x83\x8B"}}},
        {"GB18030",
         {{u8"王菲", "\xCD\xF5\xB7\xC6"},
          {u8"天空", "\xCC\xEC\xBF\xD5"},
          {u8"我爱你", "\xCE\xD2\xB0\xAE\xC4\xE3"},
          {u8"棋子", "\xC6\xE5\xD7\xD3"},
          {u8"矜持", "\xF1\xE6\xB3\xD6"},
          {u8"红豆", "\xBA\xEC\xB6\xB9"}}},
        // EUC-KR, named as the Windows code page that extends it.
        {"UHC",
         {{u8"아이유", "\xBE\xC6\xC0\xCC\xC0\xAF"},
          {u8"꽃갈피", "\xB2\xC9\xB0\xA5\xC7\xC7"},
          {u8"나의 옛날이야기", "\xB3\xAA\xC0\xC7 \xBF\xBE\xB3\xAF\xC0\xCC\xBE\xDF\xB1\xE2"},
          {u8"꽃", "\xB2\xC9"},
          {u8"삐에로는 우릴 보고 웃지",
           "\xBB\xDF\xBF\xA1\xB7\xCE\xB4\xC2 \xBF\xEC\xB8\xB1 \xBA\xB8\xB0\xED \xBF\xF4\xC1\xF6"},
          {u8"사랑이 지나가면", "\xBB\xE7\xB6\xFB\xC0\xCC \xC1\xF6\xB3\xAA\xB0\xA1\xB8\xE9"}}},
        {"WINDOWS-1252",
         {{u8"Édith Piaf", "\xC9"
                           "dith Piaf"},
          {u8"La Vie en rose – Les plus belles chansons",
           "La Vie en rose \x96 Les plus belles chansons"},
          {u8"Non, je ne regrette rien", "Non, je ne regrette rien"},
          {u8"L'Hymne à l'amour", "L'Hymne \xE0 l'amour"},
          {u8"Mon légionnaire", "Mon l\xE9gionnaire"},
          {u8"Padam… padam…", "Padam\x85 padam\x85"},
          {u8"Sous le ciel de Paris, où l’été se prolonge",
           "Sous le ciel de Paris, o\xF9 l\x92\xE9t\xE9 se prolonge"}}},
    };
    return sheets;
}

// A sheet as a Windows ripper writes it (CR LF line ends) from the encoded texts.
QByteArray sheetBytes(const EncodedSheet& sheet) {
    QByteArray bytes = QByteArray("PERFORMER \"") + sheet.texts[0].second + "\"\r\nTITLE \"" +
                       sheet.texts[1].second + "\"\r\nFILE \"album.flac\" WAVE\r\n";
    for (std::size_t at = 2; at < sheet.texts.size(); ++at)
        bytes += QByteArray("  TRACK 0") + QByteArray::number(static_cast<int>(at - 1)) +
                 " AUDIO\r\n    TITLE \"" + sheet.texts[at].second + "\"\r\n    INDEX 01 0" +
                 QByteArray::number(static_cast<int>(at)) + ":00:00\r\n";
    return bytes;
}

void expectTexts(const CueSheet& cue, const EncodedSheet& sheet) {
    EXPECT_EQ(cue.performer(), QString::fromUtf8(sheet.texts[0].first));
    EXPECT_EQ(cue.title(), QString::fromUtf8(sheet.texts[1].first));
    ASSERT_EQ(cue.tracks().size(), sheet.texts.size() - 2);
    for (std::size_t at = 2; at < sheet.texts.size(); ++at)
        EXPECT_EQ(cue.tracks()[at - 2].title, QString::fromUtf8(sheet.texts[at].first));
}

TEST(CueText, CodePagesAreDetectedFromTheBytes) {
    for (const EncodedSheet& sheet : encodedSheets()) {
        SCOPED_TRACE(sheet.encoding);
        const CueSheet cue = CueSheet::fromBytes(sheetBytes(sheet));
        EXPECT_EQ(cue.encoding(), sheet.encoding);
        EXPECT_EQ(cue.invalidBytes(), 0);
        expectTexts(cue, sheet);
    }
}

// A sheet read again in the encoding the user picks gives that encoding's text; bytes
// not valid in it are each one U+FFFD, counted.
TEST(CueText, AnotherEncodingReadsTheSameBytesAgain) {
    const EncodedSheet& cyrillic = encodedSheets()[0];
    const QByteArray bytes = sheetBytes(cyrillic);
    const CueSheet western = CueSheet::fromBytes(bytes, "WINDOWS-1252");
    EXPECT_EQ(western.encoding(), "WINDOWS-1252");
    EXPECT_EQ(western.performer(), QString::fromUtf8(u8"Êèíî"));
    const CueSheet again = CueSheet::fromBytes(bytes, "windows-1251");
    expectTexts(again, cyrillic);

    const CueSheet utf8 = CueSheet::fromBytes(bytes, "UTF-8");
    EXPECT_EQ(utf8.performer(), QString(4, QChar(0xFFFD)));
    EXPECT_GT(utf8.invalidBytes(), 4);
    const CueText unknown = CueText::decode("A\xE9Z", "NO-SUCH-ENCODING");
    EXPECT_EQ(unknown.text(), QString::fromUtf8(u8"A\uFFFDZ"));
    EXPECT_EQ(unknown.invalidBytes(), 1);
}

// UTF-8 is taken as such, with or without a byte order mark, and a sequence cut off at
// the end of the bytes is one invalid byte, not a lost title.
TEST(CueText, Utf8AndItsMark) {
    const QByteArray text = QByteArray(u8"TITLE \"Jóga – 東京\"\n");
    for (const QByteArray& bytes : {text, QByteArray("\xEF\xBB\xBF") + text}) {
        const CueSheet cue = CueSheet::fromBytes(bytes);
        EXPECT_EQ(cue.encoding(), "UTF-8");
        EXPECT_EQ(cue.title(), QString::fromUtf8(u8"Jóga – 東京"));
        EXPECT_TRUE(cue.badLines().isEmpty()) << "the mark is no command";
    }
    const CueText cut = CueText::decode("ab\xE6\x9D", "UTF-8");
    EXPECT_EQ(cut.text().left(2), "ab");
    EXPECT_GE(cut.invalidBytes(), 1);
    EXPECT_TRUE(CueText::knownEncodings().contains("WINDOWS-1251"));
    EXPECT_TRUE(CueText::knownEncodings().contains("SHIFT_JIS"));
}

} // namespace
