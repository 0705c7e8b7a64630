#pragma once

#include <QDialog>

// The question asked before an existing output file is overwritten.
class TFormQuery : public QDialog {
    Q_OBJECT
public:
    explicit TFormQuery(QWidget* parent = nullptr);
};
