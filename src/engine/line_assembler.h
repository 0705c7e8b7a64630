#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Turns a child's raw console bytes into lines the way a console window shows them:
// - CR finishes the line; with no line feed since the last finish the text replaces
//   the last line, so a progress line rewritten with CR stays one line;
// - LF after a CR marks the next finished line as a new line;
// - an LF that does not follow a CR counts as CR LF (Linux programs end lines with LF);
// - a line of LineLimit bytes is finished as a piece of its own.
// Each finished line goes to the output-line list (when given) and to the handler.
class LineAssembler {
public:
    static constexpr std::size_t LineLimit = 1024;

    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void lineFinished(const std::string& line) = 0;
        // May change a finished line before it is stored and handed on.
        virtual void rewrite(std::string& line) { (void)line; }
    };

    LineAssembler(std::vector<std::string>* outputLines, Handler* handler);

    void feed(const char* bytes, std::size_t count);
    // Finishes the line once more at the end of a run, even when nothing is buffered.
    void finish();

private:
    void append(char byte);
    void finishLine();

    std::vector<std::string>* m_outputLines;
    Handler* m_handler;
    char m_line[LineLimit];
    std::size_t m_length = 0;
    bool m_newLine = true;
    bool m_afterCr = false;
};
