/*
 * Splits a child's byte stream into console lines using one fixed buffer. Each finished line is
 * stored in the output list and passed to the handler.
 */
#include "engine/line_assembler.h"

namespace {
constexpr char Cr = 13;
constexpr char Lf = 10;
} // namespace

LineAssembler::LineAssembler(std::vector<std::string>* outputLines, Handler* handler)
    : m_outputLines(outputLines), m_handler(handler) {}

void LineAssembler::feed(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const char byte = bytes[i];
        if (byte == Lf) {
            // For CR LF, the CR has already finished the line, so the LF only marks the next line
            // as new. Example: "a\r\nb\r" stores "a" and then "b" as two lines, while "a\rb\r"
            // leaves only "b".
            if (!m_afterCr)
                finishLine();
            m_newLine = true;
        } else if (byte == Cr) {
            finishLine();
        } else {
            append(byte);
        }
        m_afterCr = byte == Cr;
    }
}

void LineAssembler::finish() {
    finishLine();
}

void LineAssembler::append(char byte) {
    // m_length stays below LineLimit on entry, because reaching the limit finishes the line at
    // once.
    m_line[m_length++] = byte;
    if (m_length == LineLimit) {
        m_newLine = true;
        finishLine();
        // The rest of a long line is a new line too, never a rewrite of this piece.
        m_newLine = true;
    }
}

void LineAssembler::finishLine() {
    std::string text(m_line, m_length);
    if (m_handler)
        m_handler->rewrite(text);
    if (m_outputLines) {
        if (m_newLine || m_outputLines->empty())
            m_outputLines->push_back(text);
        else
            m_outputLines->back() = text;
    }
    m_newLine = false;
    m_length = 0;
    if (m_handler)
        m_handler->lineFinished(text);
}
