#pragma once

#include "apimodels/device_channel.h"
#include "components/channel_values_page.h"

#include <QCoroTask>
#include <QList>

class DeviceSetupNotifier;

// The offsets of every channel of the setup in the holder, which the setup list has put there in
// edit mode. Save writes the typed offsets into the holder's channels and sends the whole setup to
// the logger; a text that does not read as a number (an emptied field) keeps that channel's offset.
// Once the logger has the setup, the screen closes with the result true.
class OffsetChangeScreen : public ChannelValuesPage
{
    Q_OBJECT

public:
    explicit OffsetChangeScreen(DeviceSetupNotifier &setupNotifier, QWidget *parent = nullptr);

private:
    void askToSave();
    QCoro::Task<> save();

    DeviceSetupNotifier &m_setupNotifier;
    // The channels as the screen was opened, one per row; Save changes only their offsets.
    QList<DeviceChannel> m_channels;
};
