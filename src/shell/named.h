#pragma once

#include <QObject>

// Gives a new control its name as object name, so tests and language files find it,
// and hands it back.
template <typename Object> Object* named(Object* object, const char* name) {
    object->setObjectName(name);
    return object;
}
