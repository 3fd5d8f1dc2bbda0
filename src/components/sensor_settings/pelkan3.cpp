/*
 * Shows the fixed plain-text name as this probe type's form.
 */
#include "components/sensor_settings/pelkan3.h"

Pelkan3::Pelkan3(QWidget *parent)
    : QLabel(QStringLiteral("Pelkan3"), parent)
{
    setObjectName(QStringLiteral("pelkan3"));
    setTextFormat(Qt::PlainText);
}
