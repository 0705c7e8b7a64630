#include "source_file_writer.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const char* const MutagenScript = R"(
import sys, json, base64
from mutagen.flac import FLAC, Picture
from mutagen.oggvorbis import OggVorbis
request = json.loads(sys.stdin.read())
path = request["path"]
audio = FLAC(path) if path.lower().endswith(".flac") else OggVorbis(path)
if audio.tags is None:
    audio.add_tags()
# The values go in as bytes, so that a test can give bytes that are not UTF-8, which
# mutagen's check would refuse.
audio.tags.validate = lambda: True
for key, value in request["fields"]:
    audio.tags[key] = audio.tags.get(key, []) + [bytes.fromhex(value)]
if request["cover"]:
    picture = Picture()
    picture.type = request["coverType"]
    picture.mime = request["coverMime"]
    picture.data = bytes.fromhex(request["cover"])
    if isinstance(audio, FLAC):
        audio.add_picture(picture)
    else:
        audio.tags["METADATA_BLOCK_PICTURE"] = [base64.b64encode(picture.write()).decode("ascii")]
audio.save()
)";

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

bool endsWithFlac(const std::string& path) {
    return QString::fromStdString(path).endsWith(".flac", Qt::CaseInsensitive);
}

} // namespace

void writeSourceFile(const std::string& wavPath, const std::string& path,
                     const SourceFileTags& tags) {
    const QString wav = QString::fromStdString(wavPath);
    const QString out = QString::fromStdString(path);
    if (endsWithFlac(path))
        runTool("flac", {"--silent", "--force", "-o", out, wav});
    else
        runTool("oggenc", {"--quiet", "-o", out, wav});
    QJsonArray fields;
    for (const auto& [key, value] : tags.fields)
        fields.append(QJsonArray{QString::fromStdString(key),
                                 QString::fromLatin1(QByteArray::fromStdString(value).toHex())});
    const QJsonObject request{
        {"path", out},
        {"fields", fields},
        {"cover", QString::fromLatin1(QByteArray::fromStdString(tags.coverData).toHex())},
        {"coverMime", QString::fromStdString(tags.coverMimeType)},
        {"coverType", tags.coverType}};
    runTool("/usr/bin/python3", {"-c", MutagenScript}, QJsonDocument(request).toJson());
}
