/*
 * Implements the store over the source tag reader and the tag writer. write composes the record
 * from the template, the source tags and the run's numbers, then hands it to TagWriter::AddTag.
 */
#include "tagging/template_tag_store.h"

#include "filelist/file_kinds.h"
#include "tagging/source_tag_reader.h"
#include "tagging/tag_fields.h"
#include "tagging/tag_writer.h"
#include "util/conversion_routines.h"

std::optional<TTagRec> TemplateTagStore::read(const std::string& input,
                                              std::vector<std::string>* repaired) {
    return SourceTagReader::Read(input, repaired);
}

bool TemplateTagStore::wantsTag(const std::string& input, const TTagRec&) const {
    return IsEncodableExt(ExtNoDot(input)) || KindOf(input) == "mp3";
}

bool TemplateTagStore::write(const Request& request) {
    // Numbering is applied once, here, by the template's switch, which is why the options below
    // switch it off so that AddTag does not number the record again.
    TTagRec rec = TagFields::FileTags(m_template.typed, request.sourceTags, request.placeholderPath,
                                      m_template.autoNumbering, request.fileNo, request.fileCount);
    // The fields carry the run's numbers where they apply.
    const TagOptions options{false, m_template.addEncoderInfo, m_template.encodingParams};
    // AddTag still fills the encoder information and returns false when the partial output is
    // missing.
    return TagWriter::AddTag(request.file, request.fileNo, request.fileCount, rec,
                             request.encoderInfoOnly, options);
}
