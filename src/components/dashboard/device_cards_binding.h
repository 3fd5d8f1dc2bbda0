#pragma once

#include <QObject>
#include <QPointer>

class BatarySituation;
class CoordinateInfoAndRecordStatus;
class DeviceManagerNotifier;
class DeviceReadValue;
class IsPanelDoorOpen;
class NetworkInterfacesInfo;
class SolarPanelSituation;
class StationInfo;
class StorageIndicator;

// Feeds the dashboard's cards from the connected-device holder: each time the holder notifies or the
// language changes (and on apply()) every card is given what the holder's station settings and device status say now,
// or the cards' "no data" inputs while the holder has none. Cards left out (null) are skipped. The active alarms card
// reads the holder itself and needs no binding.
class DeviceCardsBinding : public QObject
{
    Q_OBJECT

public:
    struct Cards
    {
        QPointer<NetworkInterfacesInfo> networkInterfaces;
        QPointer<StationInfo> station;
        QPointer<CoordinateInfoAndRecordStatus> coordinateAndRecord;
        QPointer<StorageIndicator> storage;
        QPointer<DeviceReadValue> gsmSignal;
        QPointer<BatarySituation> internalBattery;
        QPointer<BatarySituation> externalBattery;
        QPointer<SolarPanelSituation> solarPanel;
        QPointer<IsPanelDoorOpen> panelCover;
    };

    DeviceCardsBinding(DeviceManagerNotifier &holder, const Cards &cards, QObject *parent = nullptr);

    // Gives every card its inputs again, in the current language (the headings chosen here, such as
    // "Batarya Voltajı" / "Internal Battery", follow it).
    void apply();

private:
    QPointer<DeviceManagerNotifier> m_holder;
    Cards m_cards;
};
