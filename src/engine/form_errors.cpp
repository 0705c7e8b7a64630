#include "engine/form_errors.h"

TFormErrors::TFormErrors(QWidget* parent) : QDialog(parent) {
    setObjectName("FormErrors");
}
