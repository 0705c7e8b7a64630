/*
 * Reads back the texts that Qt controls under a root widget show and compares them with what the
 * caption table expects, for language tests. shownTexts finds every object whose name matches a
 * target's name, ignoring letter case, and reads the text of the target's role through shownBy.
 * wrongCaptions walks every entry and target of one window, builds the expected string from
 * markerOf or the default through expectedText, and reports mismatches and missing controls.
 * markerLanguageFile writes the file whose values are those markers. cutOffCaptions separately
 * measures visible captions against their controls' widths.
 */
#include "caption_probe.h"

#include "i18n/caption_applier.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

namespace caption_probe {

namespace {

// QAction comes first so an action's caption drops everything from the first tab on, e.g.
// "Open\tCtrl+O" gives "Open". Objects of none of the listed types fall back to a "text" property,
// which reads as an empty string when absent.
QString textOf(QObject* object) {
    if (auto* action = qobject_cast<QAction*>(object))
        return action->text().section(QLatin1Char('\t'), 0, 0);
    if (auto* menu = qobject_cast<QMenu*>(object))
        return menu->title();
    if (auto* group = qobject_cast<QGroupBox*>(object))
        return group->title();
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(object))
        return label->text();
    return object->property("text").toString();
}

// Objects that are neither actions nor widgets have no hint and give an empty string.
QString hintOf(QObject* object) {
    if (auto* action = qobject_cast<QAction*>(object))
        return action->toolTip();
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget->toolTip();
    return QString();
}

// Walks up the ancestors until one is a QTabWidget that holds page as a tab, so a page nested in
// layouts or inner widgets still finds its tab; no such ancestor gives an empty string.
QString tabTextOf(QWidget* page) {
    for (QWidget* ancestor = page->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(ancestor); tabs && tabs->indexOf(page) >= 0)
            return tabs->tabText(tabs->indexOf(page));
    return QString();
}

QString shownBy(QObject* object, const CaptionTarget& target) {
    switch (target.role) {
    case CaptionRole::Hint:
        return hintOf(object);
    case CaptionRole::TabText:
        return tabTextOf(qobject_cast<QWidget*>(object));
    // An index at or past the item count gives an empty string, so the comparison reports the text
    // as wrong.
    case CaptionRole::ComboItem: {
        auto* combo = qobject_cast<QComboBox*>(object);
        return combo && target.index < combo->count() ? combo->itemText(target.index) : QString();
    }
    case CaptionRole::ColumnHeader: {
        auto* view = qobject_cast<QAbstractItemView*>(object);
        return view && view->model()
                   ? view->model()->headerData(target.index, Qt::Horizontal).toString()
                   : QString();
    }
    // Every other role, including the expert-mode and simple-mode variants and TextLeadingBlank,
    // reads the control's plain caption.
    default:
        return textOf(object);
    }
}

// Targets tied to a mode count only while root is shown in that mode, as
// CaptionApplier::expertModeShown reports it; all other roles always count.
bool modeApplies(QWidget* root, const CaptionTarget& target) {
    const bool expert = CaptionApplier::expertModeShown(root);
    if (target.role == CaptionRole::TextInExpertMode)
        return expert;
    if (target.role == CaptionRole::TextInSimpleMode)
        return !expert;
    return true;
}

bool isIconButton(const std::string& name) {
    for (const std::string& icon : CaptionTable::iconButtons())
        if (QString::fromStdString(icon).compare(QString::fromStdString(name),
                                                 Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// A window title target ignores objectName and reads root's top-level window. Otherwise each
// matching object adds one text, so two controls with the same name give two entries and none
// gives an empty vector.
std::vector<QString> shownTexts(QWidget* root, const CaptionTarget& target) {
    std::vector<QString> texts;
    if (target.role == CaptionRole::WindowTitle) {
        texts.push_back(root->window()->windowTitle());
        return texts;
    }
    for (QObject* object : root->findChildren<QObject*>())
        if (object->objectName().compare(QString::fromStdString(target.objectName),
                                         Qt::CaseInsensitive) == 0)
            texts.push_back(shownBy(object, target));
    return texts;
}

// For section "MAIN" and key "Done" this gives "<MAIN.Done>".
std::string markerOf(const CaptionEntry& entry) {
    return "<" + entry.section + "." + entry.key + ">";
}

std::string markerLanguageFile() {
    std::string text = "[INFO]\nLangName=Marker\n";
    std::string section;
    for (const CaptionEntry& entry : CaptionTable::entries()) {
        // A section header is written whenever the section differs from the previous entry's, so a
        // section whose entries are not adjacent in the table gets its header again.
        if (entry.section != section) {
            section = entry.section;
            text += "[" + section + "]\n";
        }
        // A file dialog's filter keeps its patterns, so the dialog can show the marker.
        const std::size_t patterns = entry.defaultText.find('|');
        // For a filter default such as "Wave files|*.wav" the line becomes
        // "key=<SECTION.key>|*.wav", keeping everything from the first bar.
        const bool filter =
            entry.kind == CaptionKind::DialogFilter && patterns != std::string::npos;
        text += entry.key + "=" + markerOf(entry) +
                (filter ? entry.defaultText.substr(patterns) : std::string()) + "\n";
    }
    return text;
}

QString expectedText(const CaptionTarget& target, const std::string& stored) {
    QString text = QString::fromStdString(stored);
    // A TextLeadingBlank target shows one leading space, so stored "Fertig" is expected as "
    // Fertig"; text already starting with a space is left as it is.
    if (target.role == CaptionRole::TextLeadingBlank && !text.startsWith(' '))
        text.prepend(' ');
    return text;
}

std::vector<std::string> wrongCaptions(QWidget* root, CaptionWindow window, bool expectMarkers) {
    std::vector<std::string> wrong;
    for (const CaptionEntry& entry : CaptionTable::entries()) {
        for (const CaptionTarget& target : entry.targets) {
            if (target.window != window || !modeApplies(root, target))
                continue;
            // Icon-only buttons lose their caption; their hint is checked separately.
            if (target.role != CaptionRole::Hint && isIconButton(target.objectName))
                continue;
            const QString expected =
                expectedText(target, expectMarkers ? markerOf(entry) : entry.defaultText);
            const std::vector<QString> shown = shownTexts(root, target);
            // A missing control gives one message and no comparison; every control that differs
            // gives its own message.
            if (shown.empty())
                wrong.push_back(entry.section + "/" + entry.key + ": no control " +
                                target.objectName);
            for (const QString& text : shown)
                if (text != expected)
                    wrong.push_back(entry.section + "/" + entry.key + " -> " + target.objectName +
                                    " shows \"" + text.toStdString() + "\" instead of \"" +
                                    expected.toStdString() + "\"");
        }
    }
    return wrong;
}

namespace {

// Gives e.g. "okButton \"OK\" needs 90 px, has 75".
std::string describe(const QWidget* widget, const QString& text, int needed) {
    return widget->objectName().toStdString() + " \"" + text.toStdString() + "\" needs " +
           std::to_string(needed) + " px, has " + std::to_string(widget->width());
}

} // namespace

std::vector<std::string> cutOffCaptions(QWidget* root) {
    std::vector<std::string> cut;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Only widgets that would be visible while root is shown and that have a positive width
        // are measured.
        if (!widget->isVisibleTo(root) || widget->width() <= 0)
            continue;
        if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            // The title's advance plus 12 px must fit: a title 80 px wide needs 92 px.
            const int needed = group->fontMetrics().horizontalAdvance(group->title()) + 12;
            if (!group->title().isEmpty() && needed > group->width())
                cut.push_back(describe(group, group->title(), needed));
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Word-wrapped labels and labels showing a pixmap are skipped; others compare their
            // minimum size hint with their width.
            if (!label->wordWrap() && label->pixmap().isNull() &&
                label->minimumSizeHint().width() > label->width())
                cut.push_back(describe(label, label->text(), label->minimumSizeHint().width()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (!button->text().isEmpty() && button->sizeHint().width() > button->width())
                cut.push_back(describe(button, button->text(), button->sizeHint().width()));
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // Any item, shown, plus the room of the drop-down arrow.
            for (int item = 0; item < combo->count() && !combo->isEditable(); ++item) {
                const QString text = combo->itemText(item);
                // An item 100 px wide needs 128 px; editable lists are skipped entirely by the
                // loop condition.
                const int needed = combo->fontMetrics().horizontalAdvance(text) + 28;
                if (needed > combo->width())
                    cut.push_back(describe(combo, text, needed));
            }
        } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            // The bar is reported once, with its first tab's text followed by "...".
            if (bar->sizeHint().width() > bar->width())
                cut.push_back(describe(bar, bar->tabText(0) + "...", bar->sizeHint().width()));
        }
    }
    return cut;
}

} // namespace caption_probe
