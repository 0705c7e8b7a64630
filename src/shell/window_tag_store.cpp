/*
 * Adapts the tag page and the LAME settings model to TagStore. Reading goes to SourceTagReader.
 * Writing builds the record and the options from the page as it is at the moment of the call.
 */
#include "shell/window_tag_store.h"

#include "filelist/file_kinds.h"
#include "settings/lame_params.h"
#include "settings/lame_settings_model.h"
#include "tagging/source_tag_reader.h"
#include "tagging/tag_page.h"
#include "tagging/tag_writer.h"
#include "util/conversion_routines.h"

WindowTagStore::WindowTagStore(const TagPage& page, const LameSettingsModel& settings)
    : m_page(page), m_settings(settings) {}

std::optional<TTagRec> WindowTagStore::read(const std::string& input,
                                            std::vector<std::string>* repaired) {
    return SourceTagReader::Read(input, repaired);
}

bool WindowTagStore::wantsTag(const std::string& input, const TTagRec&) const {
    // True for inputs the program can encode and for inputs of kind mp3; the source tags are not
    // looked at.
    return IsEncodableExt(ExtNoDot(input)) || KindOf(input) == "mp3";
}

bool WindowTagStore::write(const Request& request) {
    TTagRec rec = m_page.fileTags(request.sourceTags, request.placeholderPath, request.fileNo,
                                  request.fileCount);
    // The page's options depend on the current encoding parameters taken from the settings model.
    TagOptions options = m_page.tagOptions(GetEncodingParams(m_settings.settings(), false));
    options.autoNumbering = false; // the fields carry the run's numbers where they apply
    return TagWriter::AddTag(request.file, request.fileNo, request.fileCount, rec,
                             request.encoderInfoOnly, options);
}
