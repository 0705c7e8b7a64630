/*
 * Builds the named controls of the settings pages. Each factory creates the Qt widget under the
 * given parent and sets its object name through `named`. Its caption is the given UTF-8 text when
 * one is passed, otherwise CaptionApplier's built-in text for that name. An entry field with a
 * positive character count becomes a right-aligned TEditEx sized to that many digits; any other
 * count gives a plain QLineEdit.
 */
#include "settings/page_parts.h"

#include "controls/edit_ex.h"
#include "i18n/caption_applier.h"
#include "settings/up_down.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace PageParts {

namespace {

// The name is read as Latin-1. The same pointer comes back, so every factory can wrap its `new` in
// one expression.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

namespace {

// Any non-null caption wins over the caption table, even one that shows nothing.
QString captionOf(const char* name, const char* caption) {
    return caption ? text(caption) : CaptionApplier::builtInText(name);
}

} // namespace

QCheckBox* check(QWidget* parent, const char* name, const char* caption) {
    return named(new QCheckBox(captionOf(name, caption), parent), name);
}

QRadioButton* radio(QWidget* parent, const char* name, const char* caption) {
    return named(new QRadioButton(captionOf(name, caption), parent), name);
}

QLabel* label(QWidget* parent, const char* name, const char* caption) {
    return named(new QLabel(captionOf(name, caption), parent), name);
}

QGroupBox* group(QWidget* parent, const char* name, const char* caption) {
    return named(new QGroupBox(captionOf(name, caption), parent), name);
}

QComboBox* list(QWidget* parent, const char* name, int minimumWidth) {
    auto* combo = named(new QComboBox(parent), name);
    combo->setEditable(false);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Zero or a negative width leaves Qt's own minimum in place.
    if (minimumWidth > 0)
        combo->setMinimumWidth(minimumWidth);
    return combo;
}

namespace {

// Numbers are right-aligned; the box keeps its window colour while it has the focus.
TEditEx* numberEdit(QWidget* parent, const char* name, int characters) {
    auto* line = named(new TEditEx(parent), name);
    line->setAlignment(TEditEx::taRightJustify);
    line->setColorOnEnter(QApplication::palette().color(QPalette::Active, QPalette::Base));
    // Worked example: if '0' is 7 pixels wide and `characters` is 4, the box is fixed at 7 × 4 +
    // 12 = 40 pixels.
    const int width = line->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters;
    line->setFixedWidth(width + 12);
    return line;
}

} // namespace

QLineEdit* edit(QWidget* parent, const char* name, int characters) {
    // TEditEx is returned through the QLineEdit pointer, so callers see both kinds of box alike.
    if (characters > 0)
        return numberEdit(parent, name, characters);
    return named(new QLineEdit(parent), name);
}

UpDown* upDown(QWidget* parent, const char* name) {
    return named(new UpDown(parent), name);
}

// The note gets no object name, so the binder's table of named controls never holds it.
QLabel* note(QWidget* parent, const char* caption) {
    return new QLabel(text(caption), parent);
}

} // namespace PageParts
