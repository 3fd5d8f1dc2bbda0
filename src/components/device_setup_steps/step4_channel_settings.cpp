#include "components/device_setup_steps/step4_channel_settings.h"

Step4_ChannelSettings::Step4_ChannelSettings(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("step4ChannelSettings"));
}
