#pragma once

#include <QDialog>

// The progress window: the encoder's output and the file and total gauges.
class TFormProgress : public QDialog {
    Q_OBJECT
public:
    explicit TFormProgress(QWidget* parent = nullptr);
};
