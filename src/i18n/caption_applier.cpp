/*
 * Puts language-file captions onto a window's controls. indexOf gathers the named objects below
 * the root, keyed by lower-cased name, and leaves out those inside nested dialogs. apply walks
 * each table entry aimed at the window, gets its text from textFor, and passes every object of the
 * target's name to applyTo, which picks a setter by role and object type. Combo selections are
 * saved before this and restored after, and the main window's icon buttons are emptied last.
 * missingTargets repeats the lookup with canTake to list entries that no control can take.
 */
#include "i18n/caption_applier.h"

#include "i18n/lang_ini.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QTabWidget>
#include <map>

namespace {

// Every object below root by lower-cased object name.
using ObjectIndex = std::multimap<QString, QObject*>;

// Whether the object belongs to a dialog of its own below root (a window the main window
// owns, a file dialog), whose controls that window's captions do not reach.
bool insideChildDialog(const QObject* object, const QWidget* root) {
    // The walk starts at the parent and stops at root, so neither root itself nor a dialog above
    // it counts as a child dialog.
    for (const QObject* owner = object->parent(); owner && owner != root; owner = owner->parent())
        if (qobject_cast<const QDialog*>(owner))
            return true;
    // An object that is itself a dialog below root is excluded too, so its own name is never
    // indexed.
    return qobject_cast<const QDialog*>(object) != nullptr;
}

// findChildren searches recursively. Unnamed objects are left out because no target can name them,
// and the multimap keeps every object when several share a name.
ObjectIndex indexOf(QWidget* root) {
    ObjectIndex index;
    for (QObject* object : root->findChildren<QObject*>())
        if (!object->objectName().isEmpty() && !insideChildDialog(object, root))
            index.emplace(object->objectName().toLower(), object);
    return index;
}

std::vector<QObject*> targetsNamed(const ObjectIndex& index, const std::string& name) {
    std::vector<QObject*> found;
    // The searched name is lowered like the keys, so "ACTEncode" and "actEncode" find the same
    // objects; an unknown name gives an empty list.
    const auto [first, last] = index.equal_range(QString::fromStdString(name).toLower());
    for (auto it = first; it != last; ++it)
        found.push_back(it->second);
    return found;
}

QTabWidget* tabWidgetOf(QWidget* page) {
    // All ancestors are tried, not only the parent. The indexOf check makes sure the tab widget
    // holds this page as one of its own tabs, not merely somewhere deeper inside.
    for (QWidget* ancestor = page->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(ancestor); tabs && tabs->indexOf(page) >= 0)
            return tabs;
    return nullptr;
}

// A menu item's text may carry its key after a tab; the key stays.
QString withKeySuffix(const QString& current, const QString& text) {
    const int tab = current.indexOf(QLatin1Char('\t'));
    // mid(tab) keeps the tab itself: a current text of "Exit\tCtrl+Q" and a new text of "Quit"
    // give "Quit\tCtrl+Q".
    return tab < 0 ? text : text + current.mid(tab);
}

// With withHint true, an action gets the text as it stands and the same text as its tooltip. With
// withHint false (menu text), any key suffix is kept and the tooltip is left alone. Objects of no
// listed type get a "text" property, which Qt adds as a dynamic property when the class has none.
void setText(QObject* object, const QString& text, bool withHint) {
    if (auto* action = qobject_cast<QAction*>(object)) {
        action->setText(withHint ? text : withKeySuffix(action->text(), text));
        if (withHint)
            action->setToolTip(text);
    } else if (auto* menu = qobject_cast<QMenu*>(object)) {
        menu->setTitle(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
        group->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(object)) {
        label->setText(text);
    } else {
        object->setProperty("text", text);
    }
}

void setHint(QObject* object, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(object))
        action->setToolTip(text);
    else if (auto* widget = qobject_cast<QWidget*>(object))
        widget->setToolTip(text);
}

bool setTabText(QObject* object, const QString& text) {
    auto* page = qobject_cast<QWidget*>(object);
    QTabWidget* tabs = page ? tabWidgetOf(page) : nullptr;
    if (tabs)
        tabs->setTabText(tabs->indexOf(page), text);
    // False when the object is no widget or lies in no tab widget; applyTo ignores the result.
    return tabs != nullptr;
}

void setComboItem(QObject* object, int index, const QString& text) {
    auto* combo = qobject_cast<QComboBox*>(object);
    if (!combo)
        return;
    // An index past the end appends instead, so the table can fill an empty combo box. The item
    // lands at count(), which equals index because combo entries come in item order 0, 1, 2.
    if (index < combo->count())
        combo->setItemText(index, text);
    else
        combo->addItem(text);
}

void setColumnHeader(QObject* object, int column, const QString& text) {
    auto* view = qobject_cast<QAbstractItemView*>(object);
    // A view without a model is skipped. The header text is stored in the model, so every view
    // sharing that model shows it.
    if (view && view->model())
        view->model()->setHeaderData(column, Qt::Horizontal, text);
}

// Whether a target of this role exists as a control that can take it.
bool canTake(QObject* object, const CaptionTarget& target) {
    // Roles without a check here always count as takeable, because setText falls back to a
    // property for any object.
    switch (target.role) {
    case CaptionRole::ComboItem:
        return qobject_cast<QComboBox*>(object) != nullptr;
    case CaptionRole::ColumnHeader:
        return qobject_cast<QAbstractItemView*>(object) != nullptr;
    case CaptionRole::TabText:
        return qobject_cast<QWidget*>(object) && tabWidgetOf(qobject_cast<QWidget*>(object));
    default:
        return true;
    }
}

// A target tied to a mode applies only while that mode is shown. Of two entries aimed at one
// control with opposite mode roles, exactly one sets it.
bool appliesNow(const CaptionTarget& target, bool expertShown) {
    if (target.role == CaptionRole::TextInExpertMode)
        return expertShown;
    if (target.role == CaptionRole::TextInSimpleMode)
        return !expertShown;
    return true;
}

// Every role not listed, including the mode-bound and leading-blank roles, goes through setText
// with withHint true, so an action also gets the text as its tooltip.
void applyTo(QObject* object, const CaptionTarget& target, const QString& text) {
    switch (target.role) {
    case CaptionRole::Hint:
        setHint(object, text);
        break;
    case CaptionRole::MenuText:
        setText(object, text, false);
        break;
    case CaptionRole::TabText:
        setTabText(object, text);
        break;
    case CaptionRole::ComboItem:
        setComboItem(object, target.index, text);
        break;
    case CaptionRole::ColumnHeader:
        setColumnHeader(object, target.index, text);
        break;
    default:
        setText(object, text, true);
        break;
    }
}

std::string sectionKey(const CaptionEntry& entry) {
    return entry.section + "/" + entry.key;
}

} // namespace

QString CaptionApplier::textFor(const LangIni& lang, const CaptionEntry& entry,
                                const CaptionTarget& target) {
    // The main window's caption setters show "\n" as it stands; everything else goes
    // through the caption lookup, which turns it into a line break.
    const bool plainSetter =
        target.window == CaptionWindow::Main &&
        (target.role == CaptionRole::Text || target.role == CaptionRole::MenuText ||
         target.role == CaptionRole::Hint || target.role == CaptionRole::TextInExpertMode ||
         target.role == CaptionRole::TextInSimpleMode);
    std::string text = plainSetter ? lang.read(entry.section, entry.key, entry.defaultText)
                                   : lang.GetLangStr(entry.section, entry.key, entry.defaultText);
    // A blank is added in front when missing: "Command line :" becomes " Command line :", and an
    // empty text becomes a single blank.
    if (target.role == CaptionRole::TextLeadingBlank && (text.empty() || text.front() != ' '))
        text.insert(text.begin(), ' ');
    return QString::fromStdString(text);
}

QString CaptionApplier::builtInText(const char* objectName) {
    // The lookup uses a LangIni made without a file, and the result is what textFor gives for the
    // first matching main-window target in table order.
    const LangIni noFile;
    for (const CaptionEntry& entry : CaptionTable::entries())
        for (const CaptionTarget& target : entry.targets)
            if (target.window == CaptionWindow::Main &&
                QString::fromStdString(target.objectName)
                        .compare(QLatin1String(objectName), Qt::CaseInsensitive) == 0)
                return textFor(noFile, entry, target);
    // Reached only for a name the table lacks: a debug build stops here, and a release build
    // returns an empty text.
    Q_ASSERT_X(false, "CaptionApplier::builtInText", objectName);
    return QString();
}

void CaptionApplier::apply(const LangIni& lang, QWidget* root, CaptionWindow window) {
    const ObjectIndex index = indexOf(root);
    // Mode-bound targets matter only for the main window; for any other window expertShown stays
    // false.
    const bool expertShown = window == CaptionWindow::Main && expertModeShown(root);
    // A language switch must not change a setting: every combo box keeps its item.
    std::map<QComboBox*, int> selected;
    // Selections are read before any item text changes, because adding the first item to an empty
    // combo box selects it, and setItemText or addItem may otherwise leave a different current
    // item.
    for (QComboBox* combo : root->findChildren<QComboBox*>())
        selected[combo] = combo->currentIndex();

    for (const CaptionEntry& entry : CaptionTable::entries()) {
        for (const CaptionTarget& target : entry.targets) {
            if (target.window != window || !appliesNow(target, expertShown))
                continue;
            const QString text = textFor(lang, entry, target);
            // A window-title target names no control, so its text goes to the root's top-level
            // window.
            if (target.role == CaptionRole::WindowTitle) {
                root->window()->setWindowTitle(text);
                continue;
            }
            for (QObject* object : targetsNamed(index, target.objectName))
                applyTo(object, target, text);
        }
    }
    // This runs after the table, so these buttons end up with no text even when an entry above set
    // one.
    if (window == CaptionWindow::Main)
        for (const std::string& name : CaptionTable::iconButtons())
            for (QObject* object : targetsNamed(index, name))
                if (auto* button = qobject_cast<QAbstractButton*>(object))
                    button->setText(QString());

    for (const auto& [combo, item] : selected)
        combo->setCurrentIndex(item);
}

// Window-title targets are skipped because they name no control. A target counts as found when any
// object of its name can take its role, and mode-bound targets are checked whichever mode is
// shown. A line looks like "MAIN/lblFile -> lblFile".
std::vector<std::string> CaptionApplier::missingTargets(QWidget* root, CaptionWindow window) {
    const ObjectIndex index = indexOf(root);
    std::vector<std::string> missing;
    for (const CaptionEntry& entry : CaptionTable::entries()) {
        for (const CaptionTarget& target : entry.targets) {
            if (target.window != window || target.role == CaptionRole::WindowTitle)
                continue;
            bool found = false;
            for (QObject* object : targetsNamed(index, target.objectName))
                found = found || canTake(object, target);
            if (!found)
                missing.push_back(sectionKey(entry) + " -> " + target.objectName);
        }
    }
    return missing;
}

void CaptionApplier::fitAbortAfterCurrent(QAbstractButton* abortAfterCurrent,
                                          QAbstractButton* abort, const QString& caption) {
    const int textWidth = QFontMetrics(QApplication::font()).horizontalAdvance(caption);
    abortAfterCurrent->setFixedWidth(textWidth + 20);
    // Buttons placed by a layout get their gap from it; placed by hand, the left edge moves.
    QWidget* parent = abortAfterCurrent->parentWidget();
    // A button inside its parent's layout is placed by that layout, which would undo a move, so
    // only a button placed by hand is moved.
    const bool laidOut =
        parent && parent->layout() && parent->layout()->indexOf(abortAfterCurrent) >= 0;
    if (!laidOut)
        abortAfterCurrent->move(abort->x() - textWidth - 28, abortAfterCurrent->y());
}

bool CaptionApplier::expertModeShown(QWidget* root) {
    auto* page = root->findChild<QWidget*>(QStringLiteral("tsExpert"));
    QTabWidget* tabs = page ? tabWidgetOf(page) : nullptr;
    // isTabVisible is used, not isVisible, so the answer does not depend on which tab is current
    // or whether the window is shown yet.
    return tabs && tabs->isTabVisible(tabs->indexOf(page));
}
