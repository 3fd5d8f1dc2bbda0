#include "components/device_setup_steps/step3_choose_virtual_sensors.h"

Step3_ChooseVirtualSensors::Step3_ChooseVirtualSensors(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("step3VirtualSensors"));
}
