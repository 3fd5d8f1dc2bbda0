#include "components/device_setup_steps/step2_choose_connected_sensors.h"

Step2_ChooseConnectedSensors::Step2_ChooseConnectedSensors(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("step2ConnectedSensors"));
}
