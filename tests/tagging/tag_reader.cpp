/*
 * Test helpers that look at a written MP3 through readers other than the writer under test.
 * readTagsWithMutagen runs an embedded Python script in python3, parses the JSON it prints and
 * fills a ReadTags. readTextWithId3lib reads one ID3v2 text frame with the id3lib C API. encodeMp3
 * runs the lame encoder to make input files. The texts and numbers helpers turn the JSON objects
 * into the string and int maps that ReadTags holds.
 */
#include "tag_reader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <id3.h>
#include <memory>
#include <stdexcept>

namespace {

// Reads the file twice. The first pass uses translate=False and load_v1=False to get the ID3v2
// frames as stored: the first text and its encoding per id, a count per id, and the first APIC as
// hex. The second pass uses the defaults to get the merged view a player sees. A file without an
// ID3v2 header leaves those maps empty. The ID3v1 tag is read only when the last 128 bytes start
// with TAG, and its last byte is taken as the genre.
const char* const MutagenScript = R"(
import sys, json
from mutagen.id3 import ID3, ID3NoHeaderError, ParseID3v1
path = sys.argv[1]
out = {"v2": {}, "count": {}, "enc": {}, "v1": {}, "hasV1": False, "apic": {}, "merged": {},
       "v1genre": -1}
try:
    for frame in ID3(path, translate=False, load_v1=False).values():
        fid = frame.FrameID
        out["count"][fid] = out["count"].get(fid, 0) + 1
        if fid == "APIC" and not out["apic"]:
            out["apic"] = {"mime": frame.mime, "type": int(frame.type), "data": frame.data.hex()}
        elif fid not in out["v2"]:
            out["v2"][fid] = str(frame)
            out["enc"][fid] = int(getattr(frame, "encoding", 0))
except ID3NoHeaderError:
    pass
data = open(path, "rb").read()
try:
    for key, frame in ID3(path).items():
        text = frame.data.decode("latin-1") if frame.FrameID == "UFID" else str(frame)
        out["merged"][key] = text
except ID3NoHeaderError:
    pass
if len(data) >= 128 and data[-128:-125] == b"TAG":
    out["hasV1"] = True
    out["v1genre"] = data[-1]
    out["v1"] = {k: str(v) for k, v in (ParseID3v1(data[-128:]) or {}).items()}
print(json.dumps(out))
)";

// A missing object gives an empty map, and a value that is not a string becomes an empty string.
std::map<std::string, std::string> texts(const QJsonObject& object) {
    std::map<std::string, std::string> map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map[it.key().toStdString()] = it.value().toString().toStdString();
    return map;
}

std::map<std::string, int> numbers(const QJsonObject& object) {
    std::map<std::string, int> map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map[it.key().toStdString()] = it.value().toInt();
    return map;
}

} // namespace

ReadTags readTagsWithMutagen(const std::string& path) {
    QProcess python;
    // The script goes in as the -c argument and the path as its sys.argv[1]. A run longer than 30
    // seconds or a nonzero exit throws with python's standard error.
    python.start("/usr/bin/python3", {"-c", MutagenScript, QString::fromStdString(path)});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        throw std::runtime_error("mutagen failed: " + python.readAllStandardError().toStdString());
    const QJsonObject json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    ReadTags tags;
    tags.v2 = texts(json["v2"].toObject());
    tags.v2Count = numbers(json["count"].toObject());
    tags.v2Encoding = numbers(json["enc"].toObject());
    tags.v1 = texts(json["v1"].toObject());
    tags.hasV1 = json["hasV1"].toBool();
    tags.v1GenreByte = json["v1genre"].toInt();
    tags.merged = texts(json["merged"].toObject());
    const QJsonObject cover = json["apic"].toObject();
    tags.coverMimeType = cover["mime"].toString().toStdString();
    // An empty apic object means there was no APIC frame: type then stays -1, and mime and data
    // come out empty.
    tags.coverType = cover.contains("type") ? cover["type"].toInt() : -1;
    tags.coverData = QByteArray::fromHex(cover["data"].toString().toLatin1()).toStdString();
    return tags;
}

std::optional<std::string> readTextWithId3lib(const std::string& path, int frameId) {
    const auto deleteTag = [](ID3Tag* tag) { ID3Tag_Delete(tag); };
    std::unique_ptr<ID3Tag, decltype(deleteTag)> tag(ID3Tag_New(), deleteTag);
    // Only the ID3v2 tag is linked, so an ID3v1 tag never answers here.
    ID3Tag_LinkWithFlags(tag.get(), path.c_str(), ID3TT_ID3V2);
    const ID3Frame* frame = ID3Tag_FindFrameWithID(tag.get(), static_cast<ID3_FrameID>(frameId));
    if (!frame)
        return std::nullopt;
    char buffer[1024] = {};
    // Copies at most 1023 bytes into the zeroed buffer, so the last byte stays the terminator.
    ID3Field_GetASCII(ID3Frame_GetField(frame, ID3FN_TEXT), buffer, sizeof buffer - 1);
    return std::string(buffer);
}

void encodeMp3(const std::string& wavPath, const std::string& mp3Path,
               const std::vector<std::string>& options) {
    QStringList arguments{"--quiet"};
    for (const std::string& option : options)
        arguments << QString::fromStdString(option);
    arguments << QString::fromStdString(wavPath) << QString::fromStdString(mp3Path);
    QProcess lame;
    lame.start("/usr/bin/lame", arguments);
    ASSERT_TRUE(lame.waitForFinished(60000));
    ASSERT_EQ(lame.exitCode(), 0) << lame.readAllStandardError().toStdString();
}
