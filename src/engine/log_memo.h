#pragma once

#include <string>
#include <vector>

class QPlainTextEdit;
class QWidget;

// The console-like memo of the progress and error windows: read-only, light grey on
// black, a 12-pixel "Courier New" (or the system's fixed font), no word wrap.
QPlainTextEdit* makeLogMemo(QWidget* parent);

// Replaces the memo's text by the lines.
void showLogLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);

// Adds lines[from...] below the memo's text and shows the end.
void appendLogLines(QPlainTextEdit* memo, const std::vector<std::string>& lines, std::size_t from);
