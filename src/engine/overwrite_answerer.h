#pragma once

#include "engine/run_answers.h"

#include <functional>
#include <string>

// How a view asks the user the questions of a conversion. Each call answers once: at
// once, or later from the event loop.
class OverwriteAnswerer {
public:
    virtual ~OverwriteAnswerer() = default;
    // Whether one existing output is to be replaced.
    virtual void askOverwrite(const std::string& message,
                              std::function<void(QueryAnswer)> answered) = 0;
    // What becomes of the planned outputs that already exist (message lists them), asked
    // once before the first file of a run starts. Without a question of its own the
    // single-file question asks it: Yes and Yes to All overwrite, any other answer skips.
    virtual void askExisting(const std::string& message,
                             std::function<void(ExistingAnswer)> answered) {
        askOverwrite(message, [answered = std::move(answered)](QueryAnswer answer) {
            answered(answer == QueryAnswer::Yes || answer == QueryAnswer::YesToAll
                         ? ExistingAnswer::Overwrite
                         : ExistingAnswer::Skip);
        });
    }
};
