/*
 * Encodes a WAV with the command-line encoder chosen by the output's extension. When there is a
 * field or a cover, it then tags the file by piping a JSON request to an embedded Python script
 * that uses mutagen. Values and the cover travel as hex text so that any bytes, UTF-8 or not, pass
 * through JSON unchanged. runTool runs every program and fails the test when a start, a finish or
 * the exit code fails.
 */
#include "source_file_writer.h"

#include <QByteArray>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The script picks its writer from the lower-cased extension; an unknown kind writes nothing and
// exits normally. The Vorbis, MP4 and ASF writers append to values already present, so a repeated
// key keeps each value. trkn and disk split at '/' into number and count, with 0 for no count. For
// .aac, the ID3v2 writer skips APE: keys, which go to a separate APE tag written afterwards with
// the cover cleared, so only the ID3 tag holds the picture.
const char* const MutagenScript = R"py(
import sys, json, base64, struct
from mutagen.flac import FLAC, Picture
from mutagen.oggvorbis import OggVorbis
from mutagen.oggopus import OggOpus
from mutagen.mp4 import MP4, MP4Cover, MP4FreeForm
from mutagen.asf import ASF, ASFByteArrayAttribute, ASFDWordAttribute
from mutagen.apev2 import APEv2, APEValue, BINARY
from mutagen import id3
request = json.loads(sys.stdin.read())
path = request["path"]
kind = path.rsplit(".", 1)[-1].lower()
fields = [(key, bytes.fromhex(value)) for key, value in request["fields"]]
cover = bytes.fromhex(request["cover"])
mime, cover_type = request["coverMime"], request["coverType"]

def picture_block():
    picture = Picture()
    picture.type, picture.mime, picture.data = cover_type, mime, cover
    return picture

def vorbis_comment(audio):
    if audio.tags is None:
        audio.add_tags()
    # The values go in as bytes, so that a test can give bytes that are not UTF-8, which
    # mutagen's check would refuse.
    audio.tags.validate = lambda: True
    for key, value in fields:
        audio.tags[key] = audio.tags.get(key, []) + [value]
    if cover and isinstance(audio, FLAC):
        audio.add_picture(picture_block())
    elif cover:
        block = base64.b64encode(picture_block().write()).decode("ascii")
        audio.tags["METADATA_BLOCK_PICTURE"] = [block]
    audio.save()

def mp4():
    audio = MP4(path)
    for key, value in fields:
        if key in ("trkn", "disk"):
            number, _, count = value.decode().partition("/")
            item = (int(number), int(count or 0))
        elif key.startswith("----:"):
            item = MP4FreeForm(value)
        else:
            item = value.decode()
        audio[key] = audio.get(key, []) + [item]
    if cover:
        kind_of_cover = MP4Cover.FORMAT_PNG if mime == "image/png" else MP4Cover.FORMAT_JPEG
        audio["covr"] = [MP4Cover(cover, imageformat=kind_of_cover)]
    audio.save()

def asf():
    audio = ASF(path)
    for key, value in fields:
        # Windows Media Player stores the track number as a number.
        if key == "WM/TrackNumber" and value.isdigit():
            item = ASFDWordAttribute(int(value))
        else:
            item = value.decode()
        audio[key] = audio.get(key, []) + [item]
    if cover:
        utf16 = lambda text: text.encode("utf-16-le") + b"\0\0"
        data = struct.pack("<bi", cover_type, len(cover)) + utf16(mime) + utf16("") + cover
        audio["WM/Picture"] = [ASFByteArrayAttribute(data)]
    audio.save()

def ape(items):
    tag = APEv2()
    for key, value in items:
        tag[key] = value.decode()
    if cover:
        name = "Cover Art (Front)" if cover_type == 3 else "Cover Art (Other)"
        tag[name] = APEValue(b"cover.img\0" + cover, BINARY)
    tag.save(path)

def id3v2():
    tag = id3.ID3()
    for key, value in fields:
        frame, _, detail = key.partition(":")
        text = value.decode()
        if frame == "TXXX":
            tag.add(id3.TXXX(encoding=3, desc=detail, text=[text]))
        elif frame == "UFID":
            tag.add(id3.UFID(owner=detail, data=value))
        elif frame in ("USLT", "COMM"):
            tag.add(getattr(id3, frame)(encoding=3, lang="eng", desc="", text=text))
        elif frame != "APE":
            tag.add(getattr(id3, frame)(encoding=3, text=[text]))
    if cover:
        tag.add(id3.APIC(encoding=3, mime=mime, type=cover_type, desc="", data=cover))
    if len(tag):
        tag.save(path)

if kind == "flac":
    vorbis_comment(FLAC(path))
elif kind == "ogg":
    vorbis_comment(OggVorbis(path))
elif kind == "opus":
    vorbis_comment(OggOpus(path))
elif kind in ("m4a", "m4b"):
    mp4()
elif kind == "wma":
    asf()
elif kind == "wv":
    ape(fields)
elif kind == "aac":
    id3v2()
    ape_items = [(key[4:], value) for key, value in fields if key.startswith("APE:")]
    if ape_items:
        cover = b""
        ape(ape_items)
)py";

// Writes the input and then closes stdin, so a tool that reads to end of input can finish;
// encoders get an empty write. The waits are 30 s to start and 120 s to finish. A failed ASSERT
// ends only this function, while the failure is recorded on the running test.
void runTool(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForStarted(30000)) << program.toStdString();
    process.write(input);
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    ASSERT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
}

// Keeps ffmpeg off stdin and silent except for errors, with -y overwriting an existing output; the
// caller's options choose codec and container.
void runFfmpeg(const QString& wav, const QStringList& output) {
    runTool("ffmpeg",
            QStringList{"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", wav} +
                output);
}

// The suffix is compared in lower case, so "alac.M4A" takes the M4A branch, where lossless
// switches the codec from AAC to ALAC in the ipod container.
void encode(const QString& wav, const QString& out, const SourceFileTags& tags) {
    const QString kind = QFileInfo(out).suffix().toLower();
    if (kind == "flac")
        runTool("flac", {"--silent", "--force", "-o", out, wav});
    else if (kind == "ogg")
        runTool("oggenc", {"--quiet", "-o", out, wav});
    else if (kind == "opus")
        runTool("opusenc", {"--quiet", wav, out});
    else if (kind == "wv")
        runTool("wavpack", {"-q", "-y", wav, "-o", out});
    else if (kind == "m4a" || kind == "m4b")
        runFfmpeg(wav, {"-c:a", tags.lossless ? "alac" : "aac", "-f", "ipod", out});
    else if (kind == "wma")
        runFfmpeg(wav, {"-c:a", "wmav2", "-f", "asf", out});
    else if (kind == "aac")
        runFfmpeg(wav, {"-c:a", "aac", "-f", "adts", out});
    else
        FAIL() << "no encoder for " << out.toStdString();
}

} // namespace

void writeSourceFile(const std::string& wavPath, const std::string& path,
                     const SourceFileTags& tags) {
    const QString out = QString::fromStdString(path);
    encode(QString::fromStdString(wavPath), out, tags);
    // Without fields or a cover, no tag request is made, and the file keeps only what its encoder
    // wrote.
    if (tags.fields.empty() && tags.coverData.empty())
        return;
    QJsonArray fields;
    // The value "3/12" travels as "332f3132"; the key stays plain text.
    for (const auto& [key, value] : tags.fields)
        fields.append(QJsonArray{QString::fromStdString(key),
                                 QString::fromLatin1(QByteArray::fromStdString(value).toHex())});
    const QJsonObject request{
        {"path", out},
        {"fields", fields},
        {"cover", QString::fromLatin1(QByteArray::fromStdString(tags.coverData).toHex())},
        {"coverMime", QString::fromStdString(tags.coverMimeType)},
        {"coverType", tags.coverType}};
    // The script goes in through -c and the request through stdin.
    runTool("/usr/bin/python3", {"-c", MutagenScript}, QJsonDocument(request).toJson());
}
