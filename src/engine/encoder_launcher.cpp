#include "engine/encoder_launcher.h"

// The launcher interface has no code of its own; this file gives its signals a home.
