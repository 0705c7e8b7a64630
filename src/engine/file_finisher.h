#pragma once

#include "engine/conversion_file.h"
#include "engine/run_captions.h"
#include "engine/run_events.h"
#include "engine/run_options.h"
#include "tagging/tag_rec.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TagStore;

// What becomes of a file whose encoder has ended well: its new output is checked against
// the length its source states, tagged under its partial name, put in place under the
// real name, and its input deleted where asked and proven safe. The encoder's exit code
// alone never proves an output: one that falls short of its source (a cut-off download, a
// damaged stream the encoder skipped) fails and never takes the real name, and before its
// input goes, the output has to hold all the audio the input holds. Works on the files
// alone and says what it did in its result, so it may run away from the window's thread.
class FileFinisher {
public:
    // What the finisher learns of the files on the disk. Each empty function takes the
    // default, which reads the files themselves.
    struct Facts {
        // The playing time in seconds that a source states, when it can be read.
        std::function<std::optional<double>(const std::string& input)> sourceSeconds;
        // The playing time of a new output of input, when it can be read.
        std::function<std::optional<double>(const std::string& output, const std::string& input)>
            outputSeconds;
        // The playing time of the audio a source really holds, decoded and counted (its
        // header may understate it); none when it cannot be counted. Asked only before a
        // source is deleted.
        std::function<std::optional<double>(const std::string& input)> countedSeconds;
        // The kind's name when a source is not of the kind its name says ("FLAC"), else "".
        std::function<std::string(const std::string& input)> notOfItsKind;
    };
    struct Work {
        ConversionFile file;
        std::string partial; // the file the encoder wrote
        RunOptions options;
        bool reencoding = false;
        int fileCount = 0;
    };
    struct Result {
        bool converted = false; // put in place, tagged, its input gone where asked
        bool putInPlace = false;
        std::vector<std::string> lines; // the log's lines for the file
        std::vector<RunError> errors;
        std::uintmax_t outputBytes = 0;
    };

    // An output within this share of its input's length (or within MinimumTolerance
    // seconds) counts as the whole input converted.
    static constexpr double LengthTolerance = 0.02;
    static constexpr double MinimumTolerance = 1.0;

    FileFinisher(TagStore& tags, Facts facts);

    // Takes the texts of the language shown now; called before a run, on the thread that
    // reads the language file.
    void takeTexts(const RunCaptions& captions);
    // Safe on any thread while no texts are taken.
    Result finish(const Work& work) const;
    // The kind's name when a source is not of the kind its name says, else "".
    std::string notOfItsKind(const std::string& input) const { return m_facts.notOfItsKind(input); }

private:
    // Whether the new output, of outputLength seconds (none: no audio), lasts as long as
    // its source says it does.
    bool complete(const ConversionFile& file, const std::optional<double>& outputLength,
                  Result& result) const;
    // Whether the new output holds all the audio its source holds, so the source may go.
    bool verified(const ConversionFile& file, const std::optional<double>& outputLength,
                  Result& result) const;
    // False only when a tag was to be written and could not be.
    bool tag(const Work& work, Result& result) const;
    TTagRec sourceTags(const Work& work, Result& result) const;
    void addError(Result& result, const std::string& message,
                  const char* function = "Encoding") const;

    // The texts the finisher says, in the language of the run.
    struct Texts {
        std::string error;            // "Error!"
        std::string outputIncomplete; // with the two lengths
        std::string lengthMismatch;
        std::string addingTag;
        std::string sourceTagsRepaired;   // with the source's path
        std::string sourceTagsUnreadable; // with the source's path
    };

    TagStore& m_tags;
    Facts m_facts;
    Texts m_texts;
};
