#pragma once

#include <QDialog>

// The error-log window: failures of conversions and unexpected exceptions.
class TFormErrors : public QDialog {
    Q_OBJECT
public:
    explicit TFormErrors(QWidget* parent = nullptr);
};
