#include "engine/file_finisher.h"

#include "engine/partial_output.h"
#include "engine/run_report.h"
#include "filelist/file_kinds.h"
#include "tagging/audio_duration.h"
#include "tagging/source_probe.h"
#include "tagging/tag_store.h"
#include "util/conversion_routines.h"
#include "util/text_rules.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

std::string secondsText(const std::optional<double>& seconds) {
    if (!seconds)
        return "?";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", *seconds);
    return text;
}

std::int64_t milliseconds(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * 1000.0));
}

} // namespace

FileFinisher::FileFinisher(TagStore& tags, Facts facts) : m_tags(tags), m_facts(std::move(facts)) {
    takeTexts(RunCaptions());
    if (!m_facts.sourceSeconds)
        m_facts.sourceSeconds = AudioDuration::seconds;
    if (!m_facts.outputSeconds)
        m_facts.outputSeconds = AudioDuration::outputSeconds;
    if (!m_facts.countedSeconds)
        m_facts.countedSeconds = [](const std::string&) { return std::optional<double>(); };
    if (!m_facts.notOfItsKind)
        m_facts.notOfItsKind = SourceProbe::notOfItsKind;
}

void FileFinisher::takeTexts(const RunCaptions& captions) {
    m_texts.error = captions.text("Error");
    m_texts.outputIncomplete = captions.text("OutputIncomplete");
    m_texts.lengthMismatch = captions.text("LengthMismatch");
    m_texts.addingTag = captions.text("AddingTag");
    m_texts.sourceTagsRepaired = captions.text("SourceTagsRepaired");
    m_texts.sourceTagsUnreadable = captions.text("SourceTagsUnreadable");
}

void FileFinisher::addError(Result& result, const std::string& message,
                            const char* function) const {
    result.errors.push_back({message, "Main", function});
}

// "Abort after current file" lets the file complete as any other.
FileFinisher::Result FileFinisher::finish(const Work& work) const {
    Result result;
    const ConversionFile& file = work.file;
    // Tagging leaves the audio as it is: the output's length is read once.
    const std::optional<double> outputLength = m_facts.outputSeconds(work.partial, file.input);
    if (!complete(file, outputLength, result)) {
        PartialOutput::discard(work.partial);
        return result;
    }
    // An untagged output is still the whole audio: it is kept, and the row fails.
    const bool tagged = tag(work, result);
    const bool deleteInput = work.options.deleteInput;
    const bool mayDeleteInput = deleteInput && tagged && verified(file, outputLength, result);
    std::string reason;
    if (!PartialOutput::putInPlace(work.partial, file.output, reason)) {
        PartialOutput::discard(work.partial);
        addError(result, m_texts.error + "\n" + file.output + ": " + reason);
        return result;
    }
    result.putInPlace = true;
    std::error_code unreadable;
    const std::uintmax_t bytes = std::filesystem::file_size(file.output, unreadable);
    result.outputBytes = unreadable ? 0 : bytes;
    if (!tagged || (deleteInput && !mayDeleteInput))
        return result;
    if (mayDeleteInput)
        DeleteFileForced(file.input);
    result.converted = true;
    return result;
}

bool FileFinisher::complete(const ConversionFile& file, const std::optional<double>& outputLength,
                            Result& result) const {
    const std::optional<double> source = m_facts.sourceSeconds(file.input);
    if (!source)
        return true;
    // An output without a length holds no audio at all.
    const double output = outputLength.value_or(0.0);
    if (output >= *source - std::max(*source * LengthTolerance, MinimumTolerance))
        return true;
    addError(result, substituteArguments(m_texts.outputIncomplete,
                                         {RunReport::durationText(milliseconds(output)),
                                          RunReport::durationText(milliseconds(*source))}) +
                         "\n" + file.input);
    return false;
}

bool FileFinisher::verified(const ConversionFile& file, const std::optional<double>& output,
                            Result& result) const {
    const std::optional<double> input = m_facts.countedSeconds(file.input);
    if (input && output &&
        std::fabs(*output - *input) <= std::max(*input * LengthTolerance, MinimumTolerance))
        return true;
    addError(result, m_texts.lengthMismatch + "\n" + file.input + " (" + secondsText(input) +
                         ")\n" + file.output + " (" + secondsText(output) + ")");
    return false;
}

bool FileFinisher::tag(const Work& work, Result& result) const {
    const ConversionFile& file = work.file;
    if (!work.options.addTag || file.decoding)
        return true;
    const TTagRec source = sourceTags(work, result);
    if (!m_tags.wantsTag(file.input, source))
        return true;
    const std::string& addingTag = m_texts.addingTag;
    // The number is the file's place among the run's files, not its finishing place. A
    // name made from the tags cannot give the title: the input's name does.
    TagStore::Request request;
    request.file = work.partial;
    request.placeholderPath = file.namedFromTags ? file.input : file.output;
    request.fileNo = file.fileNo;
    request.fileCount = work.fileCount;
    request.encoderInfoOnly = work.reencoding;
    request.sourceTags = source;
    const bool tagged = m_tags.write(request);
    result.lines.push_back(addingTag + " " + (tagged ? std::string("OK") : m_texts.error));
    // The output stays untagged; the input is kept, since the file did not complete.
    if (!tagged)
        addError(result, m_texts.error + "\n" + addingTag + " " + file.output, "AddTag");
    return tagged;
}

// The tags are read only now, when the file is converted, so adding files stays cheap.
// A file whose tags cannot be read is still tagged from the tag page; one with fields
// that are not UTF-8 is tagged with them repaired, and says so.
TTagRec FileFinisher::sourceTags(const Work& work, Result& result) const {
    const std::string& input = work.file.input;
    if (!work.options.tagFromSource || work.reencoding || !IsTaggedSourceExt(KindOf(input)))
        return {};
    std::vector<std::string> repaired;
    if (std::optional<TTagRec> tags = m_tags.read(input, &repaired)) {
        if (!repaired.empty())
            addError(result, substituteArguments(m_texts.sourceTagsRepaired, {input}));
        return *tags;
    }
    addError(result, substituteArguments(m_texts.sourceTagsUnreadable, {input}));
    return {};
}
