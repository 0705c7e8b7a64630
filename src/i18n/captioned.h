#pragma once

#include "i18n/caption_applier.h"

#include <QGroupBox>
#include <type_traits>

// Names a new control of the main window and gives it the built-in caption the caption
// table holds for that name, so tests and language files find it and it reads right
// before any language file is read; hands it back.
template <typename Control> Control* captioned(Control* control, const char* name) {
    control->setObjectName(name);
    if constexpr (std::is_base_of_v<QGroupBox, Control>)
        control->setTitle(CaptionApplier::builtInText(name));
    else
        control->setText(CaptionApplier::builtInText(name));
    return control;
}
