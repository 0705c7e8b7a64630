/*
 * Gives the process one RunState, made on the first call and kept until exit.
 */
#include "engine/run_state.h"

RunState& RunState::instance() {
    static RunState state;
    return state;
}
