/*
 * Builds the caption table once and answers lookups on it. buildTable runs a TableBuilder through
 * one add function per section, in lookup order. Each entry records its section, key, built-in
 * English text, kind, and the controls it targets. entries keeps the result in a function-local
 * static built on first use. find and defaultText search it by section and key, and
 * englishLanguageFile writes it back out as a language file, section by section.
 */
#include "i18n/caption_table.h"

#include "util/case_insensitive.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace {

using Role = CaptionRole;
using Window = CaptionWindow;

// Most targets are main-window controls with the plain Text role; an index of -1 means the target
// has no item or column.
CaptionTarget inMain(const std::string& name, Role role = Role::Text, int index = -1) {
    return {Window::Main, name, role, index};
}

// Collects the table section by section, in lookup order.
class TableBuilder {
public:
    // The section stays in force for every entry added until the next call, so each add function
    // sets it first.
    void section(const std::string& name) { m_section = name; }

    // A key that sets the main-window control of the same name.
    void control(const std::string& key, const std::string& text) {
        // The key doubles as the object name, so renaming a key here also changes which control it
        // reaches; the two must stay equal, apart from letter case.
        add(key, text, CaptionKind::Caption, {inMain(key)});
    }
    void menu(const std::string& key, const std::string& text) {
        // MenuText keeps any key suffix after a tab and sets no tooltip when applied.
        add(key, text, CaptionKind::Caption, {inMain(key, Role::MenuText)});
    }
    void caption(const std::string& key, const std::string& text,
                 std::vector<CaptionTarget> targets) {
        // Used when the object name differs from the key or when one text has several targets. An
        // empty target list gives an entry that no window applies.
        add(key, text, CaptionKind::Caption, std::move(targets));
    }
    // "Caption": the tab of the section's page.
    void tab(const std::string& text) {
        // tabPageOf maps the current section to its page. A section without a page gives an empty
        // name, which matches no object because indexOf skips unnamed ones.
        caption("Caption", text, {inMain(CaptionTable::tabPageOf(m_section), Role::TabText)});
    }
    // Items 0 upwards of a combo box, keys "<combo>0", "<combo>1", ...
    void combo(const std::string& name, std::initializer_list<const char*> items) {
        // combo("cbX", {"A", "B"}) adds key cbX0 for item 0 "A" and key cbX1 for item 1 "B".
        // Indexes follow list order, so reordering a list renumbers its keys.
        int index = 0;
        for (const char* item : items) {
            add(name + std::to_string(index), item, CaptionKind::ComboItem,
                {inMain(name, Role::ComboItem, index)});
            ++index;
        }
    }
    void message(const std::string& key, const std::string& text) {
        // Messages and dialog filters carry no targets: apply skips them, and they are reached
        // only through find or defaultText by section and key.
        add(key, text, CaptionKind::Message, {});
    }
    void filter(const std::string& key, const std::string& text) {
        add(key, text, CaptionKind::DialogFilter, {});
    }

    // Moves the entries out and leaves the builder empty, so it yields the table only once.
    std::vector<CaptionEntry> take() { return std::move(m_entries); }

private:
    void add(const std::string& key, const std::string& text, CaptionKind kind,
             std::vector<CaptionTarget> targets) {
        // The entry takes the section in force at the moment of the call.
        m_entries.push_back({m_section, key, text, kind, std::move(targets)});
    }

    std::string m_section;
    std::vector<CaptionEntry> m_entries;
};

void addMain(TableBuilder& t) {
    // Several entries in this section aim at the progress, query or errors window, and not the
    // main window; apply sets each only when called for that window.
    t.section("MAIN");
    // The shell's "Open with" entry; "%s" stands for the program's name and version.
    t.message("OpenWith", "Open with %s");
    t.control("actEncode", "Encode / Decode");
    t.control("actReencode", "Re-encode MP3");
    // Only the tooltip role is targeted, so this entry never changes the action's text.
    t.caption("actMinimizeToTray", "Minimize to tray", {inMain("actMinimizeToTray", Role::Hint)});
    t.control("actExit", "Exit");
    t.caption("actSaveBAT", "Save BAT file...", {inMain("actSaveBat")});
    t.menu("mnuFile", "File");
    t.menu("mnuFileList", "File list");
    t.menu("mnuView", "View");
    t.menu("mnuLang", "Language");
    t.menu("mnuLame", "LAME");
    t.menu("mnuHelp", "Help");
    // One text serves both the action and a menu entry. The menu entry gets MenuText, so any key
    // suffix it shows survives.
    t.caption("actLoadPreset", "Load LAME settings...",
              {inMain("actLoadPreset"), inMain("mnuLoadLameSettings", Role::MenuText)});
    t.caption("actSavePreset", "Save LAME settings...",
              {inMain("actSavePreset"), inMain("mnuSaveLameSettings", Role::MenuText)});
    t.caption("CloseAfterEncoding", "Close after encoding/decoding", {inMain("chClose")});
    t.control("btnOpenOutputFolder", "Open output folder");
    t.caption("mnuShowHideErrors", "Show / Hide errors", {inMain("actShowHideErrors")});
    t.control("actShowHideProgressWindow", "Show / Hide Progress window");
    // The main window and the progress window each have an lblFile; each apply call sets only the
    // one that belongs to its own window.
    t.caption("lblFile", "File :", {inMain("lblFile"), {Window::Progress, "lblFile", Role::Text}});
    t.caption("lblTotal",
              "Total :", {inMain("lblTotal"), {Window::Progress, "lblTotal", Role::Text}});

    // The progress window, the query dialog and the error log window.
    t.caption("Abort", "Abort", {{Window::Progress, "actAbort", Role::Text}});
    t.caption("AbortAfterCurrent", "Abort after current file",
              {{Window::Progress, "actAbortA", Role::Text}});
    // This target names no object; apply sets the progress window's title to this text.
    t.caption("Progress", "Progress", {{Window::Progress, "", Role::WindowTitle}});
    // In Qt button texts, "&" marks the letter that becomes the button's keyboard mnemonic.
    t.caption("btnYes", "&Yes", {{Window::Query, "btnYes", Role::Text}});
    t.caption("btnNo", "&No", {{Window::Query, "btnNo", Role::Text}});
    t.caption("btnYesToAll", "Yes to &All", {{Window::Query, "btnYesToAll", Role::Text}});
    t.caption("btnNoToAll", "N&o to All", {{Window::Query, "btnNoToAll", Role::Text}});
    // The answers of the question before a run about the outputs that exist already.
    t.caption("btnOverwrite", "O&verwrite", {{Window::Query, "btnOverwrite", Role::Text}});
    t.caption("btnKeepBoth", "&Keep both", {{Window::Query, "btnKeepBoth", Role::Text}});
    t.caption("btnSkip", "&Skip", {{Window::Query, "btnSkip", Role::Text}});
    t.caption("Errors", "Errors", {{Window::Errors, "", Role::WindowTitle}});
    // A message built from 49 repeated "/" characters; like every message it has no target.
    t.message("ErrLine", std::string(49, '/'));
    t.message("Module", "Module");
    t.message("Function", "Functions");
    // Also the abort button's caption once a run has ended.
    t.caption("Close", "Close", {{Window::Errors, "actEsc", Role::Text}});
    t.caption("Clear", "Clear", {{Window::Errors, "actClearErrors", Role::Text}});
    t.caption("Terminate", "Terminate application", {{Window::Errors, "btnTerminate", Role::Text}});
    t.caption("SaveErrorLog", "Save...", {{Window::Errors, "btnSave", Role::Text}});

    t.message("Encoding", "Encoding...");
    t.message("Decoding", "Decoding...");
    t.message("Reencoding", "Re-encoding...");
    t.message("OperationAborted", "Operation aborted by user!");
    t.message("Done", "Done");
    t.message("ElapsedTime", "Elapsed time :");
    t.message("FilesLeftOut", "%s dropped files left out (kinds not supported: %s)");
    t.message("WrittenInThisRun", "File \"%s\" was written earlier in this run by row %s.");
    t.message("SkippedExisting", "Skipped, the output exists: \"%s\"");
    t.message("SelectedToConvert", "Encode / Decode: %s of %s files selected");
    t.message("RunSummary", "%s converted, %s skipped, %s failed in %s (in %s -> out %s)");
    t.message("BatNeedsProgram",
              "File \"%s\" needs Brevlin itself: LAME cannot read this kind of file");
    t.message("FileNotExists", "File \"%s\" does not exists!");
    // "\\n" in this source is a backslash followed by n in the stored text. textFor leaves it as
    // it stands for main-window plain setters and turns it into a line break elsewhere, as the
    // English file's header tells translators.
    t.message("OverwritePrompt", "File \"%s\" already exists!\\nDo you wish to overwrite it?");
    t.message("ExistingOutputs", "%s of the new files already exist:");
    t.message("ExistingMore", "and %s more");
    t.message("ExistingChoice",
              "Overwrite them, keep both (the new files get numbered names) or skip them?");
    // A failed tag write shows "Error" where this key is missing.
    t.message("Error", "Error!");
    t.message("ReturnedValue", "Returned value :");
    t.message("AddingTag", "Adding ID3v2 Tag...");
    t.message("HelpNotOpened", "The help page could not be opened.\\nHelp file: %s");
    t.message("SourceTagsUnreadable", "Cannot read the tags of \"%s\"");
    t.message("SourceTagsRepaired",
              "Some tags of \"%s\" are not valid UTF-8; they were repaired or left out");
    t.message("InputIsOutput", "Input and output are the same file: \"%s\"");
    t.message("LengthMismatch", "The input is kept: the output's length does not match it");
    t.message("NoInputFile", "No input file was named");
    t.message("OutputIncomplete", "The output lasts %s of %s: the source is damaged or incomplete");
    t.message("NotOfItsKind", "\"%s\" is not in the %s format: it is not converted");
    t.message("OutputKept", "The file is kept; -O overwrites it.");
    t.message("PriorityNotRaised", "Priority \"%s\" needs the right to raise priority: the "
                                   "encoder runs at the program's own priority.");
    t.message("LameNotRunnable",
              "The LAME encoder \"%s\" cannot be run: there is no such program, or it is not "
              "an executable program.\\nInstall it with \"sudo apt install lame\", or enter the "
              "path of the lame program under \"LAME encoder\" on the Options page.");
    // "brevlin --help" on a terminal; "%s" is the folder of the program's own files.
    t.message(
        "CmdLineUsage",
        "Usage: brevlin [FILE...]\\n"
        "       brevlin -b [SWITCH...] INPUT [OUTPUT]\\n"
        "       brevlin --help | --version\\n"
        "\\n"
        "Without -b the files and folders go to the list of the main window (or of the\\n"
        "Brevlin already running). A FILE ending in .lst is a list file: each of its lines\\n"
        "names a file.\\n"
        "\\n"
        "Switches (one dash, any letter case):\\n"
        "  -b, -batch           convert INPUT without the main window; OUTPUT is INPUT with\\n"
        "                       .mp3 (.wav when decoding) unless named\\n"
        "  -O, -OVERWRITE       replace an existing output without asking\\n"
        "  -PF, -PRESET-FILE NAME\\n"
        "                       the LAME settings file NAME; a bare NAME is looked up in the\\n"
        "                       presets folder, with .ini added\\n"
        "  -PRESET [NAME]       add \"--preset NAME\" to the encoder's options (standard)\\n"
        "  -LP, -LAME-PARAMS, -LAME-PARAMETERS TEXT\\n"
        "                       extra lame options, appended as written\\n"
        "  -h, --help           print this text\\n"
        "  --version            print the versions of Brevlin, LAME, id3lib, TagLib and Qt\\n"
        "\\n"
        "Exit status: a batch run ends with lame's status (0: converted); 1 when lame\\n"
        "could not be started, input and output are the same file, or an existing output\\n"
        "could not be asked about; 2 for an unknown switch of two dashes.\\n"
        "\\n"
        "Settings, presets/, Errors.log and last_operation.txt: %s");
    t.message("UnknownSwitch", "unknown switch \"%s\"; \"brevlin --help\" lists them");
    t.message("LameNotFound", "\"%s\" does not run");

    // The open dialog's filter is made of the OpenDialogFilterN keys that a language file
    // holds; the numbering may have gaps. The English file lists these pieces.
    t.filter("OpenDialogFilter0", "All supported files (WAV, MP3, MP2, MP1, ...)|"
                                  "*.wav;*.pcm;*.aif;*.aiff;*.raw;*.mp3;*.mp2;*.mp1;*.flac;*.ogg;"
                                  "*.opus;*.m4a;*.m4b;*.aac;*.wma;*.wv");
    t.filter("OpenDialogFilter1", "WAV files (*.wav)|*.wav");
    t.filter("OpenDialogFilter2", "MP3 files (*.mp3)|*.mp3");
    t.filter("OpenDialogFilter3", "MP2 and MP1 files (*.mp2, *.mp1)|*.mp2;*.mp1");
    t.filter("OpenDialogFilter4", "AIFF files (*.aif, *.aiff)|*.aif;*.aiff");
    t.filter("OpenDialogFilter5", "Raw PCM files (*.pcm, *.raw)|*.pcm;*.raw");
    t.filter("OpenDialogFilter6", "FLAC files (*.flac)|*.flac");
    t.filter("OpenDialogFilter7", "Ogg Vorbis files (*.ogg)|*.ogg");
    t.filter("OpenDialogFilter8", "Opus files (*.opus)|*.opus");
    t.filter("OpenDialogFilter9", "M4A and AAC files (*.m4a, *.m4b, *.aac)|*.m4a;*.m4b;*.aac");
    t.filter("OpenDialogFilter10", "WMA files (*.wma)|*.wma");
    t.filter("OpenDialogFilter11", "WavPack files (*.wv)|*.wv");
    t.filter("OpenDialogFL", "File list (*.LST)|*.lst");
    t.filter("SaveDialogFL", "File list (*.LST)|*.lst");
    // The bare extension, without a dot.
    t.filter("FLExt", "lst");
}

void addInputOutput(TableBuilder& t) {
    t.section("INPUT_OUTPUT");
    t.control("lblInputFiles", "Input files :");
    t.tab("Input / Output");
    // The four column headers are columns 0 to 3 of lvFiles, set through the view's model. The
    // keys lvNo to lvDir name no object themselves.
    t.caption("lvNo", "No", {inMain("lvFiles", Role::ColumnHeader, 0)});
    t.caption("lvType", "Type", {inMain("lvFiles", Role::ColumnHeader, 1)});
    t.caption("lvFile", "File", {inMain("lvFiles", Role::ColumnHeader, 2)});
    t.caption("lvDir", "Directory", {inMain("lvFiles", Role::ColumnHeader, 3)});
    t.control("gbOutDir", "Output directory");
    t.control("rbOutIn", "Output directory = Input directory");
    t.control("rbUseBelow", "Use below :");
    t.control("btnBrowseOutDir", "Browse...");
    t.control("chDeleteInput", "Delete input files after encoding/decoding");
    t.control("chOverwrite", "Overwrite existing files");
    t.control("chSkipExisting", "Skip existing files");
    t.control("chKeepFolders", "Keep folder structure");
    t.control("chNamesFromTags", "File names from tags");
    t.control("chSafeNames", "Names safe for any file system");
    t.control("chRemoveFromList", "Remove files from list after encoding/decoding");
    t.caption("actAddFiles", "Add files to list...",
              {inMain("actAddFiles"), inMain("btnAddFiles", Role::Hint)});
    t.control("actAddFolder", "Add folder...");
    // Painted in the empty file list.
    t.message("EmptyListHint", "Add files or a folder, or drop them here");
    t.caption("actRemoveSelected", "Remove selected files from list",
              {inMain("actRemoveSelected"), inMain("btnRemoveSelected", Role::Hint)});
    t.control("actSelectAll", "Select all");
    t.control("actInvertSelection", "Invert selection");
    t.caption("actLoadFileList", "Load file list...",
              {inMain("actLoadFileList"), inMain("mnuLoadFileList", Role::MenuText),
               inMain("popLoadFileList", Role::MenuText)});
    t.caption("actSaveFileList", "Save file list...",
              {inMain("actSaveFileList"), inMain("mnuSaveFileList", Role::MenuText),
               inMain("popSaveFileList", Role::MenuText)});
    t.caption("actShowHideToolbar", "Show / hide toolbar", {inMain("actShowHideToolBar")});
    t.caption("actSwitchToExpert", "Switch to Expert Mode",
              {inMain("actSetExpertMode"), inMain("actSwitchMode", Role::TextInSimpleMode)});
    t.caption("actSwitchToSimple", "Switch to Simple Mode",
              {inMain("actSetSimpleMode"), inMain("actSwitchMode", Role::TextInExpertMode)});
    t.message("SelectDirectory", "Select directory");
}

void addLameSimple(TableBuilder& t) {
    t.section("LAME_SIMPLE");
    t.tab("LAME Settings");
    t.control("gbSimpleTarget", "Target");
    t.control("rbSimpleBitrate", "Bitrate");
    t.control("rbSimpleQuality", "Quality");
    t.control("gbSimpleAlgorithm", "Encoding algorithm quality");
    // The double blanks inside these item texts are kept; storedForm strips only leading blanks.
    t.combo("cbSimpleAlgorithm", {"High  (slow)", "Standard", "Low  (fast)"});
    t.control("gbSimpleBitrate", "Bitrate");
    t.control("lblSimpleBitrate", "Bitrate :");
    t.control("chSimpleCBR", "Constant bitrate");
    t.control("gbSimpleQuality", "Quality");
    t.control("lblSimpleQuality", "Quality :");
    t.control("lblSimpleVBRAlgorithm", "VBR algorithm :");
    t.combo("cbSimpleVBRAlgorithm", {"Auto", "New  (faster)", "Old  (slower)"});
    t.control("chSimpleMono", "Mono encoding");
}

void addLameExpert(TableBuilder& t) {
    t.section("LAME_EXPERT");
    // The tab text is the same as LAME_SIMPLE's, but it targets tsExpert, the page whose tab
    // visibility expertModeShown reads.
    t.tab("LAME Settings");
    t.caption("lblCommandLine",
              "Command line :", {inMain("lblCommandLine", Role::TextLeadingBlank)});
    t.control("rbCLEncoding", "Encoding params");
    t.control("rbCLDecoding", "Decoding params");
}

void addLameExpertBasic(TableBuilder& t) {
    t.section("LAME_EXPERT_BASIC");
    t.tab("Basic Settings");
    t.control("rbFreeBitstream", "Free bitstream :");
    t.control("rbLamePresets", "LAME presets :");
    t.control("rbLameCustom", "Custom settings :");
    t.control("lblFBBitrate", "Bitrate :");
    t.control("lblPreset", "Preset :");
    t.combo("cbPresets", {"Medium (~160 kbps)", "Standard (~192 kbps)", "Extreme (~224 kbps)",
                          "Insane (320 kbps)"});
    t.control("rbVBR", "VBR - variable bitrate");
    t.control("rbABR", "ABR - average bitrate");
    t.control("rbCBR", "CBR - constant bitrate");
    t.control("chVBRQuality", "VBR quality :");
    // Ten items give keys cbVBRQuality0 to cbVBRQuality9.
    t.combo("cbVBRQuality",
            {"0 - highest", "1", "2 - recomm.", "3", "4 - default", "5", "6", "7", "8", "9"});
    t.control("chVBRMinMax", "Use Min / Max bitrate");
    t.control("lblVBRMin", "Min. bitrate :");
    t.control("lblVBRMax", "Max. bitrate :");
    t.control("chEnforceMinBitrate", "Enforce minimum bitrate");
    t.control("lblABRBitrate", "Bitrate :");
    t.control("lblCBRBitrate", "Bitrate :");
    t.control("gbChannelMode", "Channel mode");
    t.control("rbStereo", "Stereo");
    t.control("rbJointStereo", "Joint stereo");
    t.control("rbForced", "Forced joint stereo");
    t.control("rbDualChannels", "Dual channels");
    t.control("rbMono", "Mono");
    t.control("rbChannelModeAuto", "Auto");
    t.control("gbAlgorithmQuality", "Encoding algorithm quality");
    // Eleven items give keys cbAlgorithmQuality0 to cbAlgorithmQuality10; "Auto" is item 10.
    t.combo("cbAlgorithmQuality",
            {"0 - highest quality", "1", "2 - recommended", "3", "4", "5 - LAME default", "6",
             "7 - fast, OK quality", "8", "9 - poor quality", "Auto"});
    t.control("gbVBRParams", "VBR additional parameters");
    t.control("lblVBRTag", "VBR Info Tag :");
    t.control("lblVBRAlgorithm", "VBR algorithm :");
    t.combo("cbVBRTag", {"Default", "Force writing", "Don't write"});
    t.combo("cbVBRAlgorithm", {"Auto", "New  (faster)", "Old  (slower)"});
}

void addLameExpertAdvanced(TableBuilder& t) {
    t.section("LAME_EXPERT_ADVANCED");
    t.tab("Advanced Settings");
    // The built-in text starts with a blank, but storedForm drops it from the English file. With
    // the plain Text role, nothing adds it back when a file's value is applied.
    t.control("lblUserParams", " Additional LAME parameters :");
    t.control("chUseOnlyUserParams", "Use ONLY parameters below :");
    t.control("gbBitstream", "Bitstream");
    t.control("chDisableBitR", "Disable the bit reservoir");
    t.control("chISO", "Enforce ISO bitstream");
    t.control("chDeEmphasis", "De-emphasis");
    t.combo("cbDeEmphasis", {"n = none", "5 = 0/15 microseconds", "c = citt j.17"});
    t.control("gbReplayGain", "ReplayGain");
    t.control("rbRGFast", "Fast (LAME default)");
    t.control("rbRGAccurate", "Accurate");
    t.control("rbRGDisable", "Disable");
    t.control("rbRGAuto", "Auto");
    t.control("gbMP3Header", "MP3 Header");
    t.control("chCRC", "CRC protection");
    t.control("chCopyright", "Copyright");
    t.control("chOriginal", "Original");
    t.control("gbScaling", "Scaling");
    t.control("chScale", "Scale input by :");
    t.control("chScaleL", "Scale L channel by :");
    t.control("chScaleR", "Scale R channel by :");
    t.control("lblScaling1", "n > 1: increase volume");
    t.control("lblScaling2", "n = 1: no effect");
    t.control("lblScaling3", "n < 1: reduce volume");
    t.control("gbRawPCM", "Raw PCM");
    t.control("chRaw", "Input file is a raw PCM");
    t.control("lblInputFrequency", "Input sampling frequency :");
    t.control("lblInputBitWidth", "Input bit width :");
    t.control("chDownmix", "Downmix to mono");
    t.control("gbFilters", "Filters");
    t.control("rbFiltersDefault", "LAME default");
    t.control("rbFiltersDisable", "Disable all filters (keep all freq.)");
    t.control("rbFiltersCustom", "Use custom filters :");
    t.control("chLFilter", "Lowpass filter :");
    t.control("chLFilterWidth", "L. filter width :");
    t.control("chHFilter", "Highpass filter :");
    t.control("chHFilterWidth", "H. filter width :");
    t.control("chOutputFrequency", "Output sampling frequency :");
    t.control("gbLAMEPriority", "LAME priority");
    // Six items give keys cbPriority0 to cbPriority5.
    t.combo("cbPriority",
            {"0 - Idle", "1 - Low", "2 - Normal", "3 - High", "4 - Highest", "LAME default"});
    t.control("gbAssemblyOptimizations", "Assembly optimizations");
    t.control("chDisableMMX", "Disable optimizations for MMX");
    t.control("chDisable3DNow", "Disable optimizations for 3DNow");
    t.control("chDisableSSE", "Disable optimizations for SSE");
    t.control("gbOther", "Other options");
    t.control("chDisableWAVHeader", "Disable writing WAV header");
    t.control("lblDisableWAVHeader", "(when decoding to WAV)");
    // The text continues in lblSwapBytes below; each part has its own key, so translations must
    // split the sentence the same way.
    t.control("chSwapBytes", "Swap bytes in input file (and output");
    t.control("lblSwapBytes", "file when decoding to WAV)");
    t.control("chSubstep", "Pseudo substep noise shaping");
    t.control("lblSubstep", "method type :");
    t.control("gbExperimental", "Experimental switches");
    // The text continues over lblExpX1 and lblExpX2, three keys for one sentence.
    t.control("chExpX", "X (selects between different noise");
    t.control("lblExpX1", "measurements, n for long block,");
    t.control("lblExpX2", "m for short. if m is omitted, m = n)");
    t.control("chExpY", "Y (ignore noise in sfb21, like in CBR)");
    t.control("chExpZ", "Z (currently no effects)");
    t.control("gbATH", "ATH (Absolute Threshold of Hearing)");
    t.control("chATHDisable", "Disable ATH");
    t.control("chATHShort", "ATH only for short blocks");
    t.control("chATHOnly", "Only use ATH");
    t.control("chATHType", "ATH type :");
    t.control("chATHLower", "Lowers ATH by :");
    t.control("chATHAAType", "ATH auto adjustment type :");
    t.control("chATHAASensitivity", "ATH auto adj. sensitivity :");
    t.combo("cbAthAAType", {"0 - none", "1", "2", "3"});
    t.control("gbPSY", "PSY related");
    t.control("chPSYNoShort", "Do not use short blocks");
    t.control("chPSYUseShort", "Use short blocks when appriopriate (LAME default)");
    t.control("chPSYOnlyShort", "Use only short blocks");
    t.control("chDisableTemporal", "Disable temporal masking effect");
    t.control("chMSCriterion", "M/S switching criterion");
    t.control("chMSTuning", "M/S switching tuning");
    t.control("lblMSTuning", "(effective 0-3.5)");
    t.control("chInterChannel", "Inter-channel masking ratio :");
    t.control("chNsBass", "ns-bass :");
    t.control("chNsAlto", "ns-alto :");
    t.control("chNsTreble", "ns-treble :");
    t.control("chNsSfb21", "ns-sfb21 :");
    t.control("chShortBlockThreshold", "Short block switching threshold");
    t.control("lblShortBlockThreshold", "x for L/R/M channel, y for S channel");
}

void addId3Tag(TableBuilder& t) {
    t.section("ID3TAG");
    t.tab("ID3v2 Tag");
    t.control("actEnterFileName", "<- FN");
    t.control("lblArtist", "Artist :");
    t.control("lblAlbum", "Album :");
    t.control("lblTitle", "Title :");
    t.control("lblSubtitle", "Subtitle/Opus :");
    t.control("lblBand", "Band/Orchestra :");
    t.control("lblComposer", "Composer :");
    t.control("lblConductor", "Conductor :");
    t.control("chAutoNumbering", "Auto numbering");
    t.control("lblTrackNo", "Track number :");
    t.control("lblPartOfSet", "Part of set :");
    t.control("lblGenre", "Genre :");
    t.control("lblLCat", "Larger category :");
    t.control("lblYear", "Year :");
    t.control("lblComment", "Comment :");
    t.control("chAddID3Tag", "Add ID3v2 Tag");
    t.control("chAddEncoderInfo", "Add encoder info");
    t.control("chTagFromSource", "Take tags from FLAC and Ogg files");
}

void addOptions(TableBuilder& t) {
    t.section("OPTIONS");
    t.tab("Options");
    t.control("actSetAssoc", "Add \"Open with ...\" to context menu");
    t.control("actUnAssoc", "Remove \"Open with ...\" from context menu");
    t.control("chShortcut_Desktop", "Create shortcut on the Desktop");
    t.control("chShortcut_StartMenu", "Create shortcut in the applications menu");
    t.control("gbSupportedFiles", "Supported files");
    t.control("gbShortcuts", "Shortcuts");
    t.control("actDeleteRegKeys", "Remove the program's \"Open with ...\" entry and exit");
    t.control("lblLameExe", "LAME encoder :");
    t.control("btnBrowseLameExe", "Browse...");
    t.control("gbDefaultSettings", "Default settings");
    t.control("actDefaultLAMESettings", "Default LAME Settings");
    t.caption("actDefaultAppSettings", "Default settings...", {inMain("actDefaultSettings")});
    t.control("lblAdminWarning", "These entries are made for you alone, in your own folders");
    t.control("chProgressInNewWindow", "Show conversion progress in a new window");
    t.control("lblParallelJobs", "Simultaneous conversions");
    // Only item 0 has a key, so a language file can reach only cbParallelJobs0; any other items
    // the box holds keep their own texts.
    t.combo("cbParallelJobs", {"One per processor core"});
    // These two messages carry no target; their key names only end in "_Query" and do not point at
    // a control.
    t.message("actDefaultAppSettings_Query", "Restore default settings.\\nAre you sure?");
    t.message("actDefaultLAMESettings_Query", "Restore default LAME settings.\\nAre you sure?");
}

void addAbout(TableBuilder& t) {
    t.section("ABOUT");
    t.tab("About");
    t.control("lblReleaseDate", "15 December 2026");
    t.control("lblUses", "This program uses:");
}

std::vector<CaptionEntry> buildTable() {
    // The call order fixes the table order. That order decides which entry find and builtInText
    // take first, and the section order of englishLanguageFile; it matches the order of
    // sections().
    TableBuilder t;
    addMain(t);
    addInputOutput(t);
    addLameSimple(t);
    addLameExpert(t);
    addLameExpertBasic(t);
    addLameExpertAdvanced(t);
    addId3Tag(t);
    addOptions(t);
    addAbout(t);
    return t.take();
}

// Values are trimmed when read back, so a leading blank cannot be stored.
std::string storedForm(const std::string& text) {
    // Only leading blanks go: "  Bitrate :" gives "Bitrate :", and a text of blanks only gives "".
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

} // namespace

const std::vector<CaptionEntry>& CaptionTable::entries() {
    // Built on the first call only; the static is initialized once even when first calls run at
    // the same time, and the reference stays valid for the program's life.
    static const std::vector<CaptionEntry> table = buildTable();
    return table;
}

const std::vector<std::string>& CaptionTable::sections() {
    // Kept apart from the table and not derived from it, so a new section must be added both here
    // and in buildTable.
    static const std::vector<std::string> names = {
        "MAIN",        "INPUT_OUTPUT",      "LAME_SIMPLE",
        "LAME_EXPERT", "LAME_EXPERT_BASIC", "LAME_EXPERT_ADVANCED",
        "ID3TAG",      "OPTIONS",           "ABOUT"};
    return names;
}

// A linear search comparing section and key with equalsNoCase. The first match in table order
// wins, and null means no entry has that section and key.
const CaptionEntry* CaptionTable::find(const std::string& section, const std::string& key) {
    for (const CaptionEntry& entry : entries())
        if (equalsNoCase(entry.section, section) && equalsNoCase(entry.key, key))
            return &entry;
    return nullptr;
}

std::string CaptionTable::defaultText(const std::string& section, const std::string& key) {
    // An unknown section or key gives an empty text rather than an error.
    const CaptionEntry* entry = find(section, key);
    return entry ? entry->defaultText : std::string();
}

const std::vector<std::string>& CaptionTable::iconButtons() {
    // Main-window buttons whose text apply clears after the table has been applied.
    static const std::vector<std::string> names = {
        "btnMinimizeToTray", "btnLoadPreset", "btnSavePreset",    "btnLoadFileList",
        "btnSaveFileList",   "btnAddFiles",   "btnRemoveSelected"};
    return names;
}

std::string CaptionTable::tabPageOf(const std::string& section) {
    static const std::vector<std::pair<std::string, std::string>> pages = {
        {"INPUT_OUTPUT", "tsInOut"},
        {"LAME_SIMPLE", "tsSimple"},
        {"LAME_EXPERT", "tsExpert"},
        {"LAME_EXPERT_BASIC", "tsLameBasic"},
        {"LAME_EXPERT_ADVANCED", "tsLameAdvanced"},
        {"ID3TAG", "tsTag"},
        {"OPTIONS", "tsOptions"},
        {"ABOUT", "tsAbout"}};
    // MAIN and any unknown section give an empty name, which no indexed object has.
    for (const auto& [name, page] : pages)
        if (equalsNoCase(name, section))
            return page;
    return std::string();
}

std::string CaptionTable::englishLanguageFile() {
    // Starts with comment lines and an [INFO] section holding the language name, before the
    // table's own sections.
    std::string text = "; Brevlin language file: English, the program's built-in texts.\n"
                       "; \\n in a text is a line break, %s takes the text's one value.\n"
                       "\n[INFO]\nLangName=English\n";
    std::string current;
    for (const CaptionEntry& entry : entries()) {
        // A heading is written whenever an entry's section differs from the previous one. The
        // builder adds each section's entries together, so each heading appears once.
        if (entry.section != current) {
            current = entry.section;
            text += "\n[" + current + "]\n";
        }
        // Values go through storedForm, so a default with leading blanks is written without them.
        // Message and filter entries are written as well as captions.
        text += entry.key + "=" + storedForm(entry.defaultText) + "\n";
    }
    return text;
}
