/*
 * A start failure only keeps the list unchanged; "Abort after current file" still updates the list
 * and may close the program, but keeps progress shown.
 */
#include "engine/run_end_steps.h"

#include "engine/run_events.h"

RunEndSteps RunEndSteps::of(const RunSummary& summary, bool closeAfterRun, bool autoCloseProgress,
                            int errorCount) {
    RunEndSteps steps;
    steps.updateList = !summary.stopped && !summary.startFailure;
    steps.closeProgram = !summary.stopped && closeAfterRun;
    steps.showErrors = errorCount > 0;
    steps.hideProgress = !summary.aborted && autoCloseProgress;
    return steps;
}
