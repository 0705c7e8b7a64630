#pragma once

#include "engine/conversion_file.h"
#include "engine/run_options.h"
#include "filelist/file_list_entry.h"
#include "tagging/tag_rec.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Where each row's output goes in a run started now: beside its input or in the output
// folder, below it at its input's place ("Keep folder structure"), under a name made from
// its tags ("File names from tags"). The run, the window's preview and the script exports
// all plan through it, so they name the same files.
class OutputPlan {
public:
    struct Row {
        std::string directory;
        std::string fileName;
        bool selected = false;
    };
    // The fields a file's tag gets (TagFields::FileTags) from the tags its source brings;
    // the title placeholder takes the name of placeholderPath. fileNo is the file's place
    // among the selected rows, fileCount their number.
    using TagsOf = std::function<TTagRec(const TTagRec& source, const std::string& placeholderPath,
                                         int fileNo, int fileCount)>;

    OutputPlan(const RunOptions& options, std::vector<Row> rows, bool reencoding, TagsOf tags);

    static std::vector<Row> rowsOf(const std::vector<FileListEntry>& entries);

    // Where a row's output goes. Creates nothing.
    // root is the deepest folder that holds the run's inputs, which "Keep folder
    // structure" takes away from an input's folder.
    static std::string outputFolder(const RunOptions& options, const std::string& inputDirectory,
                                    const std::string& root = {});
    static std::string outputPath(const std::string& folder, const std::string& fileName,
                                  bool decoding, bool reencoding);
    // The deepest folder that holds all the paths ("" for none; "/" for the root).
    static std::string commonFolder(const std::vector<std::string>& paths);

    // The planned file of a row (its number counts the selected rows up to it). Selected
    // rows never share an output, and no output is an input of the run: a name that an
    // earlier selected row's output or any selected row's input already has is numbered
    // ("Intro (2).mp3"), so every file of the run is kept.
    ConversionFile file(int row) const;
    std::vector<ConversionFile> files() const;
    // The first selected row, or -1.
    int firstSelected() const;

private:
    // The files of the rows up to and including last, outputs numbered where they meet.
    std::vector<ConversionFile> filesUpTo(int last) const;
    // The fields the names are made from, for the rows named from tags up to last and for
    // every selected one (which tell an album of several discs); none for the others.
    std::vector<std::optional<TTagRec>> namingTags(int last) const;
    // Whether a row's <track> gets its disc in front: its album (the same album and album
    // artist) has a disc total above 1, or its selected rows have different disc numbers.
    static std::vector<bool> discBeforeTrack(const std::vector<std::optional<TTagRec>>& tags);
    ConversionFile namedFile(int row, const std::optional<TTagRec>& tags,
                             bool discBeforeTrack) const;
    bool decodes(int row) const;
    bool namesFromTags(int row) const;
    int fileNo(int row) const;
    std::string usedOutputFolder() const;
    std::string namedOutput(const ConversionFile& file, const std::string& directory,
                            const TTagRec& tags, bool discBeforeTrack) const;

    RunOptions m_options;
    std::vector<Row> m_rows;
    bool m_reencoding;
    TagsOf m_tags;
    std::string m_root; // the deepest folder that holds the selected inputs
    int m_selectedCount = 0;
};
