#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class UpDown;

// Factories for the controls of the settings pages. Each control gets its name as object
// name (language files and tests find it by that name) and its built-in caption: the one
// the caption table holds for that name, or the caption given, which a few controls show
// until a language file is read.
namespace PageParts {

QCheckBox* check(QWidget* parent, const char* name, const char* caption = nullptr);
QRadioButton* radio(QWidget* parent, const char* name, const char* caption = nullptr);
QLabel* label(QWidget* parent, const char* name, const char* caption = nullptr);
QGroupBox* group(QWidget* parent, const char* name, const char* caption = nullptr);
// A drop-down list that cannot be typed into; its items come from the binder.
QComboBox* list(QWidget* parent, const char* name, int minimumWidth = 0);
// A one-line entry field about `characters` characters wide (0: as wide as the layout
// makes it).
QLineEdit* edit(QWidget* parent, const char* name, int characters = 0);
UpDown* upDown(QWidget* parent, const char* name);
// A plain unnamed note beside a control.
QLabel* note(QWidget* parent, const char* text);

QString text(const char* utf8);

} // namespace PageParts
