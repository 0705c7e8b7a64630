#pragma once

#include "engine/gauge_refresh.h"

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QGridLayout;
class QLabel;
class QProgressBar;

// One line per file whose encoder is running (its name and a gauge of its percentage),
// shown above the total gauge while several files are converted at once.
class TRunningFilesView : public QWidget {
    Q_OBJECT
public:
    using Entry = std::pair<std::string, int>; // file name, percentage

    explicit TRunningFilesView(QWidget* parent = nullptr);
    // Shows the entries in their order; hides the view when there are none.
    void showFiles(const std::vector<Entry>& files);
    int lineCount() const { return m_shown; }
    QLabel* nameLabel(int line) const { return m_lines[static_cast<std::size_t>(line)].first; }
    QProgressBar* gauge(int line) const { return m_lines[static_cast<std::size_t>(line)].second; }

private:
    QGridLayout* m_layout;
    std::vector<std::pair<QLabel*, QProgressBar*>> m_lines;
    GaugeRefresh m_gauges;
    int m_shown = 0;
};
