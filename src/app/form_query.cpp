#include "app/form_query.h"

TFormQuery::TFormQuery(QWidget* parent) : QDialog(parent) {
    setObjectName("FormQuery");
}
