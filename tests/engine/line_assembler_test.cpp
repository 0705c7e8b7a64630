/*
 * Checks how LineAssembler turns a byte stream into lines: CR LF or a bare LF ends a line, a bare
 * CR ends a text that the next text overwrites in the list, every 1024 bytes are cut off as a line
 * of their own, and finish hands over the last, possibly empty, line. Each case is fed whole and
 * byte by byte, and both the list and the handler's calls are compared, since the list keeps only
 * what survives overwriting while the handler sees every text.
 */
#include "engine/line_assembler.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Keeps every text handed to lineFinished, in order, so texts that the list later overwrites can
// still be checked.
class Recorder : public LineAssembler::Handler {
public:
    void lineFinished(const std::string& line) override { calls.push_back(line); }
    Lines calls;
};

struct Case {
    const char* name;
    std::string bytes;
    Lines list;  // the output-line list after the run
    Lines calls; // every text handed to the callback, in order
};

std::string text(std::size_t count, char c = 'x') {
    return std::string(count, c);
}

// Traced: "10%\r20%\rlast" calls the handler with "10%", "20%" and, at finish, "last", but each
// CR-ended text is replaced by the next, so the list ends as just "last".
const Case cases[] = {
    {"empty output still gives the final line", "", {""}, {""}},
    {"CR LF lines each become a line, the final CR LF an empty one",
     "one\r\ntwo\r\n",
     {"one", "two", ""},
     {"one", "two", ""}},
    {"bare LF counts as CR LF", "one\ntwo\n", {"one", "two", ""}, {"one", "two", ""}},
    {"CR-only progress keeps rewriting one line",
     "10%\r20%\rlast",
     {"last"},
     {"10%", "20%", "last"}},
    {"the final finish after a CR replaces the last line", "10%\r20%\r", {""}, {"10%", "20%", ""}},
    {"CR right after a finished line appends an empty line that text then replaces",
     "a\r\n\rtext",
     {"a", "text"},
     {"a", "", "text"}},
    {"text ended by CR LF right after a CR-only update replaces it",
     "head\n10%\r20%\rdone\r\n",
     {"head", "done", ""},
     {"head", "10%", "20%", "done", ""}},
    {"text ended by a bare LF right after a CR-only update replaces it",
     "10%\rdone\nnext\n",
     {"done", "next", ""},
     {"10%", "done", "next", ""}},
    {"LF after CR only marks a new line", "a\r\nb\rc\r\n", {"a", "c", ""}, {"a", "b", "c", ""}},
    {"a long line is cut into 1024-byte pieces, each a new line",
     text(1030) + "\r\n",
     {text(1024), text(6), ""},
     {text(1024), text(6), ""}},
    {"several pieces and a rest, ended by LF",
     text(2100) + "\n",
     {text(1024), text(1024), text(52), ""},
     {text(1024), text(1024), text(52), ""}},
    {"bytes other than CR and LF stay in the line",
     std::string("Frame#\b\b x\t\0y\n", 14),
     {std::string("Frame#\b\b x\t\0y", 13), ""},
     {std::string("Frame#\b\b x\t\0y", 13), ""}},
};

// Byte-by-byte feeding splits a CR LF and the 1024-byte cuts across calls, so state must carry
// between feeds; finish always runs, which is why even empty input gives one empty line.
void run(const Case& c, bool byteByByte, Lines& list, Recorder& recorder) {
    LineAssembler assembler(&list, &recorder);
    if (byteByByte) {
        for (const char byte : c.bytes)
            assembler.feed(&byte, 1);
    } else {
        assembler.feed(c.bytes.data(), c.bytes.size());
    }
    assembler.finish();
}

TEST(LineAssembler, Cases) {
    for (const Case& c : cases) {
        for (const bool byteByByte : {false, true}) {
            Lines list;
            Recorder recorder;
            run(c, byteByByte, list, recorder);
            EXPECT_EQ(list, c.list) << c.name << (byteByByte ? " (byte by byte)" : "");
            EXPECT_EQ(recorder.calls, c.calls) << c.name << (byteByByte ? " (byte by byte)" : "");
        }
    }
}

// Either pointer may be null: "a\rb\n" still reaches the handler as "a", "b" and "", and the list
// alone still ends as "b" and "".
TEST(LineAssembler, WorksWithoutListOrHandler) {
    Recorder recorder;
    LineAssembler withoutList(nullptr, &recorder);
    withoutList.feed("a\rb\n", 4);
    withoutList.finish();
    EXPECT_EQ(recorder.calls, (Lines{"a", "b", ""}));

    Lines list;
    LineAssembler withoutHandler(&list, nullptr);
    withoutHandler.feed("a\rb\n", 4);
    withoutHandler.finish();
    EXPECT_EQ(list, (Lines{"b", ""}));
}

// After "a\r" the list holds "a"; once it is cleared from outside, the next CR-ended text goes
// into the now empty list instead of replacing a line that is gone.
TEST(LineAssembler, ListEmptiedByTheReceiverIsAppendedTo) {
    // The progress window may delete lines from the list between two callbacks.
    Lines list;
    LineAssembler assembler(&list, nullptr);
    assembler.feed("a\r", 2);
    list.clear();
    assembler.feed("b\r", 2);
    EXPECT_EQ(list, (Lines{"b"}));
}

} // namespace
