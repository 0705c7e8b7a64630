#pragma once

#include "i18n/caption_table.h"

#include <QString>
#include <string>
#include <vector>

class LangIni;
class QAbstractButton;
class QObject;
class QWidget;

// Puts the captions of a language file into one window: walks the caption table,
// finds each target control by its object name (letter case aside) below the window and
// sets its text. A window's LoadStrings forwards here.
class CaptionApplier {
public:
    // Applies every table entry that targets `window`, in lookup order. Combo boxes keep
    // their selected item.
    static void apply(const LangIni& lang, QWidget* root, CaptionWindow window);

    // "section/key" of every entry whose target for `window` is not found below root
    // (a language file could not reach it).
    static std::vector<std::string> missingTargets(QWidget* root, CaptionWindow window);

    // The text an entry's target shows after apply: for the main window's plain setters
    // the stored text as it stands, otherwise with line breaks converted.
    static QString textFor(const LangIni& lang, const CaptionEntry& entry,
                           const CaptionTarget& target);

    // The built-in caption of the main window's control with this object name: the text the
    // first table entry naming it gives without a language file. Controls take it when
    // they are made, so the window shows its captions before any language file is read.
    // Empty (and an assertion in a debug build) for a name the table does not hold.
    static QString builtInText(const char* objectName);

    // Widens "Abort after current file" to its caption: the text width measured with the
    // application's default font plus 20 pixels, its left edge that text width plus 28
    // pixels left of the "Abort" button, so 8 pixels stay between the two.
    static void fitAbortAfterCurrent(QAbstractButton* abortAfterCurrent, QAbstractButton* abort,
                                     const QString& caption);

    // Whether the main window shows its Expert pages (the tab of "tsExpert" is visible).
    static bool expertModeShown(QWidget* root);
};
