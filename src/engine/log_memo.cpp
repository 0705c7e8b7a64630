/*
 * Builds the console-style log widget and fills it from a list of lines. It either replaces all
 * the text or appends only the lines from a given index. Either way it scrolls to the end, so the
 * newest line is in view.
 */
#include "engine/log_memo.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>

QPlainTextEdit* makeLogMemo(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName("me");
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Courier New is preferred, and the system's fixed family is the fallback when Courier New is
    // missing.
    font.setFamilies({"Courier New", font.family()});
    font.setPixelSize(12);
    memo->setFont(font);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, QColor(216, 213, 207));
    memo->setPalette(palette);
    return memo;
}

void showLogLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    QStringList text;
    text.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines)
        text << QString::fromStdString(line);
    // Joining with line feeds gives one block per line, the same as appendPlainText adds one at a
    // time.
    memo->setPlainText(text.join('\n'));
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}

// from lets a caller pass the whole list each time and add only its new tail. A from at or past
// the end adds nothing but still scrolls.
void appendLogLines(QPlainTextEdit* memo, const std::vector<std::string>& lines, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i)
        memo->appendPlainText(QString::fromStdString(lines[i]));
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}
