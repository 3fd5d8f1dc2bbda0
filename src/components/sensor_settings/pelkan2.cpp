/*
 * Shows the fixed plain-text name as this probe type's form.
 */
#include "components/sensor_settings/pelkan2.h"

Pelkan2::Pelkan2(QWidget *parent)
    : QLabel(QStringLiteral("Pelkan2"), parent)
{
    setObjectName(QStringLiteral("pelkan2"));
    setTextFormat(Qt::PlainText);
}
