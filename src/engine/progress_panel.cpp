/*
 * Builds the main window's progress panel: two gauges with their labels, the running-files view
 * between them and two standard buttons, all placed on a three-column grid. The panel starts
 * hidden and only lays its children out; binding the buttons and filling the gauges is left to
 * whoever holds the public members.
 */
#include "engine/progress_panel.h"

#include "controls/button_ex.h"
#include "controls/button_styles.h"
#include "engine/running_files_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

// Outside the anonymous namespace because the header declares it, so other code can build gauges
// with the same background.
QProgressBar* makeGauge(const char* name, QWidget* parent) {
    auto* gauge = new QProgressBar(parent);
    gauge->setObjectName(name);
    gauge->setRange(0, 100);
    gauge->setValue(0);
    // The palette is copied, changed in one role and set back, so every other colour stays as the
    // style gives it.
    QPalette palette = gauge->palette();
    palette.setColor(QPalette::Base, QColor(216, 213, 207));
    gauge->setPalette(palette);
    return gauge;
}

namespace {

QLabel* makeLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

TButtonEx* makeButton(const char* name, QWidget* parent) {
    return ButtonStyles::create(ButtonStyles::Standard, name, parent);
}

} // namespace

TProgressPanel::TProgressPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("pnProgress");
    pbFile = makeGauge("pbFile", this);
    pbTotal = makeGauge("pbTotal", this);
    lblFile = makeLabel("lblFile", this);
    lblTotal = makeLabel("lblTotal", this);
    pnRunningFiles = new TRunningFilesView(this);
    btnAbort = makeButton("btnAbort", this);
    btnAbortA = makeButton("btnAbortA", this);
    // Row 0 holds the file gauge with btnAbortA, row 1 the running files across both gauge
    // columns, row 2 the total gauge with btnAbort; column 1 stretches so the gauges take the
    // spare width.
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblFile, 0, 0);
    layout->addWidget(pbFile, 0, 1);
    layout->addWidget(pnRunningFiles, 1, 0, 1, 2);
    layout->addWidget(lblTotal, 2, 0);
    layout->addWidget(pbTotal, 2, 1);
    layout->addWidget(btnAbortA, 0, 2);
    layout->addWidget(btnAbort, 2, 2);
    layout->setColumnStretch(1, 1);
    hide();
}
