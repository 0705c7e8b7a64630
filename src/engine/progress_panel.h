#pragma once

#include "controls/button_ex.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class TRunningFilesView;

// The main window's progress panel: its own file and total gauges and the two abort
// buttons, which the progress window binds to its actions so both panels show the same
// values and share one pair of commands.
class TProgressPanel : public QWidget {
    Q_OBJECT
public:
    explicit TProgressPanel(QWidget* parent = nullptr);

    QProgressBar* pbFile;
    QProgressBar* pbTotal;
    QLabel* lblFile;
    QLabel* lblTotal;
    TRunningFilesView* pnRunningFiles;
    TButtonEx* btnAbort;
    TButtonEx* btnAbortA;
};

// A 0..100 gauge in the colours of the progress displays.
QProgressBar* makeGauge(const char* name, QWidget* parent);
