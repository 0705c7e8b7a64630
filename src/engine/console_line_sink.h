#pragma once

#include <string>

// Receives what the console runner produces while a child runs. The progress window
// fills it in the program; tests fill it with small recorders.
class ConsoleLineSink {
public:
    virtual ~ConsoleLineSink() = default;
    // Every finished line, including the final one after the child has ended.
    // processId is the child's id.
    virtual void lineFinished(int processId, const std::string& line) = 0;
    // Called at least every ConsoleRunner::IdleInterval while the runner waits for
    // output or for the child's end, so windows can process their events.
    virtual void idle() {}
    // Whether the child is to be stopped now (Abort, a termination signal). Asked after
    // every line and every idle call; the runner then kills the child and its process
    // group at once, whether or not it prints anything.
    virtual bool stopRequested() const { return false; }
};
