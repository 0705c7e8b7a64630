#include "engine/running_files_view.h"

#include "engine/progress_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

TRunningFilesView::TRunningFilesView(QWidget* parent)
    : QWidget(parent), m_layout(new QGridLayout(this)) {
    setObjectName("pnRunningFiles");
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setColumnStretch(0, 1);
    m_layout->setColumnStretch(1, 2);
    hide();
}

void TRunningFilesView::showFiles(const std::vector<Entry>& files) {
    // Lines are made once and kept, so a long run does not keep building widgets.
    while (m_lines.size() < files.size()) {
        const int row = static_cast<int>(m_lines.size());
        auto* name = new QLabel(this);
        name->setSizePolicy(QSizePolicy::Ignored,
                            QSizePolicy::Preferred); // long names never widen the window
        auto* gauge = makeGauge("pbRunningFile", this);
        m_layout->addWidget(name, row, 0);
        m_layout->addWidget(gauge, row, 1);
        m_lines.emplace_back(name, gauge);
    }
    for (std::size_t line = 0; line < m_lines.size(); ++line) {
        const bool used = line < files.size();
        if (used) {
            // A line that now shows another file shows its percentage at once.
            const QString name = QString::fromStdString(files[line].first);
            const bool sameFile = m_lines[line].first->text() == name;
            m_lines[line].first->setText(name);
            if (sameFile)
                m_gauges.set(m_lines[line].second, files[line].second);
            else
                m_gauges.setNow(m_lines[line].second, files[line].second);
        }
        m_lines[line].first->setVisible(used);
        m_lines[line].second->setVisible(used);
    }
    m_shown = static_cast<int>(files.size());
    setVisible(m_shown > 0);
}
