/*
 * Plans each row's output path before a run. The constructor records the selected inputs and the
 * folder they share; filesUpTo then builds a ConversionFile for each row in list order. An output
 * is named either from the input's own name in the output folder, or from the name pattern filled
 * with the tags the TagsOf callback composes. A RunNames instance first claims every selected
 * input. Then, in row order, each selected row's output is replaced by what claimOutput returns
 * for it.
 */
#include "engine/output_plan.h"

#include "engine/file_name_pattern.h"
#include "engine/run_names.h"
#include "engine/safe_file_name.h"
#include "filelist/file_kinds.h"
#include "tagging/source_tag_reader.h"
#include "util/conversion_routines.h"
#include "util/path_text.h"
#include "util/text_rules.h"
#include "util/trim_blanks.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// The tags the source brings; a file without tags of its own, or one that cannot be read,
// brings none (the run reports an unreadable one when it tags the file).
TTagRec sourceTags(const std::string& input) {
    if (!IsTaggedSourceExt(KindOf(input)))
        return {};
    return SourceTagReader::Read(input).value_or(TTagRec{});
}

} // namespace

OutputPlan::OutputPlan(const RunOptions& options, std::vector<Row> rows, bool reencoding,
                       TagsOf tags)
    : m_options(options), m_rows(std::move(rows)), m_reencoding(reencoding),
      m_tags(std::move(tags)) {
    // Paths are joined with "/" the same way as in namedFile, so the root matches the directories
    // that outputFolder compares with it.
    std::vector<std::string> selectedInputs;
    for (const Row& row : m_rows)
        if (row.selected)
            selectedInputs.push_back(row.directory + "/" + row.fileName);
    // Only selected rows decide the root. An unselected row outside it goes straight into the
    // output folder even with keepFolders on.
    m_root = commonFolder(selectedInputs);
    // This is the file count handed to the tag callback, whatever the number of rows.
    m_selectedCount = static_cast<int>(selectedInputs.size());
}

std::vector<OutputPlan::Row> OutputPlan::rowsOf(const std::vector<FileListEntry>& entries) {
    std::vector<Row> rows;
    for (const FileListEntry& entry : entries)
        rows.push_back({entry.Directory, entry.FileName, entry.Selected});
    return rows;
}

std::string OutputPlan::outputFolder(const RunOptions& options, const std::string& inputDirectory,
                                     const std::string& root) {
    if (options.outputBesideInput)
        return inputDirectory;
    // A trailing "/" and then a trailing "/." are cut before the blanks are trimmed, so "/out/"
    // and "/out/." both give "/out".
    std::string folder = options.outputFolder;
    if (endsWith(folder, "/"))
        folder.pop_back();
    if (endsWith(folder, "/."))
        folder.resize(folder.size() - 2);
    folder = TrimBlanks(folder);
    // An empty or all-blank folder falls back to the input's directory, the same as output beside
    // the input.
    if (folder.empty())
        return inputDirectory;
    if (!options.keepFolders || root.empty())
        return folder;
    // "/m/A" below the root "/m" goes to "<folder>/A"; the root itself to the folder.
    const std::string prefix = root == "/" ? root : root + "/";
    // A directory outside the root, such as an unselected row's, goes to the folder itself. So
    // does the root, because it lacks the trailing slash the prefix has.
    if (inputDirectory.compare(0, prefix.size(), prefix) != 0)
        return folder;
    return folder + "/" + inputDirectory.substr(prefix.size());
}

std::string OutputPlan::outputPath(const std::string& folder, const std::string& fileName,
                                   bool decoding, bool reencoding) {
    // A re-encode strips the extension again and appends "_NEW.mp3", so the copy of "song.mp3" is
    // "song_NEW.mp3" and does not take the input's name.
    std::string name = withExtension(fileName, decoding ? ".wav" : ".mp3");
    if (reencoding)
        name = withExtension(name, "") + "_NEW.mp3";
    return folder + "/" + name;
}

std::string OutputPlan::commonFolder(const std::vector<std::string>& paths) {
    if (paths.empty())
        return {};
    std::string common = folderOf(paths.front());
    // Comparing one character more than common, against common plus "/", needs a slash after the
    // prefix. So "/a/bc" does not count as below "/a/b". Example: "/a/b/x" and "/a/c/y" walk up
    // from "/a/b" to "/a".
    for (const std::string& path : paths)
        while (!common.empty() && path.compare(0, common.size() + 1, common + "/") != 0)
            common = folderOf(common);
    // A walk that ends empty is reported as the top folder.
    return common.empty() ? "/" : common;
}

int OutputPlan::firstSelected() const {
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [](const Row& row) { return row.selected; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

ConversionFile OutputPlan::file(int row) const {
    // Builds every file up to row, so names claimed by the earlier selected rows count. row must
    // be a valid index, since an empty list has no back().
    return filesUpTo(row).back();
}

std::vector<ConversionFile> OutputPlan::files() const {
    if (m_rows.empty())
        return {};
    return filesUpTo(static_cast<int>(m_rows.size()) - 1);
}

std::vector<ConversionFile> OutputPlan::filesUpTo(int last) const {
    RunNames names;
    // Inputs are claimed for all selected rows, not only those up to last, before any output is
    // claimed.
    for (const Row& row : m_rows)
        if (row.selected)
            names.claimInput(row.directory + "/" + row.fileName);
    // Tags cover rows up to last and every selected row, so a row's disc choice sees the whole run
    // and does not change with last.
    const std::vector<std::optional<TTagRec>> tags = namingTags(last);
    const std::vector<bool> discFirst = discBeforeTrack(tags);
    std::vector<ConversionFile> files;
    for (int row = 0; row <= last; ++row) {
        const auto at = static_cast<std::size_t>(row);
        files.push_back(namedFile(row, tags[at], discFirst[at]));
        // Only selected rows claim output names; unselected rows are planned but reserve nothing.
        if (m_rows[at].selected)
            files.back().output = names.claimOutput(files.back().output);
    }
    return files;
}

std::vector<std::optional<TTagRec>> OutputPlan::namingTags(int last) const {
    std::vector<std::optional<TTagRec>> tags(m_rows.size());
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const int at = static_cast<int>(row);
        if ((at <= last || m_rows[row].selected) && namesFromTags(at)) {
            const std::string input = m_rows[row].directory + "/" + m_rows[row].fileName;
            // fileNo counts the selected rows before this one, so an unselected row gets the
            // number the next selected row would have.
            tags[row] = m_tags(sourceTags(input), input, fileNo(at), m_selectedCount);
        }
    }
    return tags;
}

std::vector<bool> OutputPlan::discBeforeTrack(const std::vector<std::optional<TTagRec>>& tags) {
    // Band and album are joined with a line feed, so two bands' albums with the same title stay
    // apart.
    const auto albumOf = [](const TTagRec& rec) { return rec.Band + '\n' + rec.Album; };
    std::map<std::string, std::set<std::string>> discsOfAlbum;
    std::set<std::string> severalDiscs;
    for (const std::optional<TTagRec>& rec : tags) {
        if (!rec || rec->Album.empty())
            continue;
        const std::string disc = FileNamePattern::discNumber(*rec);
        if (!disc.empty())
            discsOfAlbum[albumOf(*rec)].insert(disc);
        if (FileNamePattern::severalDiscs(*rec))
            severalDiscs.insert(albumOf(*rec));
    }
    // A file puts the disc before the track in several cases: its own tag says there are several
    // discs, or its album has that flag on any file, or its album shows more than one disc number.
    // Example: one album with discs "1" and "2" gives true for both files; one with only disc "1"
    // gives false.
    std::vector<bool> discFirst;
    for (const std::optional<TTagRec>& rec : tags)
        discFirst.push_back(rec &&
                            (FileNamePattern::severalDiscs(*rec) ||
                             (!rec->Album.empty() && (severalDiscs.count(albumOf(*rec)) != 0 ||
                                                      discsOfAlbum[albumOf(*rec)].size() > 1))));
    return discFirst;
}

int OutputPlan::fileNo(int row) const {
    // Numbers are 1-based over the selected rows. With rows selected, unselected and selected, row
    // 2 is file 2.
    return 1 + static_cast<int>(std::count_if(m_rows.begin(), m_rows.begin() + row,
                                              [](const Row& r) { return r.selected; }));
}

bool OutputPlan::decodes(int row) const {
    // MPEG audio inputs decode to WAV, except in a re-encode run, where every row encodes.
    return !m_reencoding &&
           IsMpegAudioExt(ExtNoDot(m_rows[static_cast<std::size_t>(row)].fileName));
}

ConversionFile OutputPlan::namedFile(int row, const std::optional<TTagRec>& tags,
                                     bool discBeforeTrack) const {
    const Row& listed = m_rows[static_cast<std::size_t>(row)];
    ConversionFile file;
    file.row = row;
    file.input = listed.directory + "/" + listed.fileName;
    file.decoding = decodes(row);
    // A row has tags exactly when namesFromTags held for it, so having tags decides which naming
    // path is taken.
    file.namedFromTags = tags.has_value();
    if (file.namedFromTags)
        file.output = namedOutput(file, listed.directory, *tags, discBeforeTrack);
    else
        file.output = outputPath(outputFolder(m_options, listed.directory, m_root), listed.fileName,
                                 file.decoding, m_reencoding);
    // Only a folder the user named is made; an input folder deleted meanwhile stays gone
    // and the encoder reports the failure.
    file.makeFolder = !m_options.outputBesideInput;
    return file;
}

// The pattern names the new MP3s that go to the output folder; decoded files and the
// copies of a re-encode run keep the names of their inputs.
bool OutputPlan::namesFromTags(int row) const {
    // Naming from tags also needs a non-empty pattern and an output folder in use. With output
    // beside the input, or a blank folder, rows keep their plain names.
    return m_options.namesFromTags && !decodes(row) && !m_reencoding &&
           !FileNamePattern(m_options.namePattern).isEmpty() && !usedOutputFolder().empty();
}

// The output folder when the outputs go there ("Use below" with a folder named), else "".
std::string OutputPlan::usedOutputFolder() const {
    // With an empty input directory, each fallback to the input's directory comes back as "",
    // which namesFromTags treats as no output folder.
    return outputFolder(m_options, std::string());
}

// A pattern with folders builds its own tree below the output folder; a pattern of a file
// name alone renames the file in the folder it would go to anyway.
std::string OutputPlan::namedOutput(const ConversionFile& file, const std::string& directory,
                                    const TTagRec& tags, bool discBeforeTrack) const {
    const FileNamePattern pattern(m_options.namePattern);
    RunOptions folderChoice = m_options;
    // keepFolders is dropped when the pattern makes folders of its own, so the pattern's tree is
    // not nested under copied input folders.
    folderChoice.keepFolders = m_options.keepFolders && !pattern.namesFolders();
    const std::string folder = outputFolder(folderChoice, directory, m_root);
    const std::string name = pattern.relativePath(tags, file.input, discBeforeTrack);
    // With safeNames on, the whole relative name, folders included, goes through SafeFileName
    // before it is joined to the folder.
    return folder + "/" + (m_options.safeNames ? SafeFileName::relativePath(name) : name);
}
