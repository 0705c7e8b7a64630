#include "settings/page_parts.h"

#include "settings/up_down.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace PageParts {

namespace {

template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QCheckBox* check(QWidget* parent, const char* name, const char* caption) {
    return named(new QCheckBox(text(caption), parent), name);
}

QRadioButton* radio(QWidget* parent, const char* name, const char* caption) {
    return named(new QRadioButton(text(caption), parent), name);
}

QLabel* label(QWidget* parent, const char* name, const char* caption) {
    return named(new QLabel(text(caption), parent), name);
}

QGroupBox* group(QWidget* parent, const char* name, const char* caption) {
    return named(new QGroupBox(text(caption), parent), name);
}

QComboBox* list(QWidget* parent, const char* name, int minimumWidth) {
    auto* combo = named(new QComboBox(parent), name);
    combo->setEditable(false);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (minimumWidth > 0)
        combo->setMinimumWidth(minimumWidth);
    return combo;
}

QLineEdit* edit(QWidget* parent, const char* name, int characters) {
    auto* line = named(new QLineEdit(parent), name);
    if (characters > 0) {
        const int width = line->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters;
        line->setFixedWidth(width + 12);
    }
    return line;
}

UpDown* upDown(QWidget* parent, const char* name) {
    return named(new UpDown(parent), name);
}

QLabel* note(QWidget* parent, const char* caption) {
    return new QLabel(text(caption), parent);
}

} // namespace PageParts
