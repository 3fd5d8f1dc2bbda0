/*
 * Copies the device holder's current state into each dashboard card. apply() reads the optional
 * device status and station settings, then calls the setters of each card that still exists. While
 * no status is present, every field it passes is nullopt. The constructor connects apply() to the
 * holder's changes and to locale changes, then runs it once, so the cards are filled from the
 * start.
 */
#include "components/dashboard/device_cards_binding.h"

#include "components/dashboard/batary_situation.h"
#include "components/dashboard/coordinate_info_and_record_status.h"
#include "components/dashboard/device_read_value.h"
#include "components/dashboard/is_panel_door_open.h"
#include "components/dashboard/network_interfaces_info.h"
#include "components/dashboard/solar_panel_situation.h"
#include "components/dashboard/station_info.h"
#include "components/dashboard/storage_indicator.h"
#include "helpers/battery_percentage.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"

DeviceCardsBinding::DeviceCardsBinding(DeviceManagerNotifier &holder, const Cards &cards, QObject *parent)
    : QObject(parent)
    , m_holder(&holder)
    , m_cards(cards)
{
    connect(&holder, &DeviceManagerNotifier::changed, this, &DeviceCardsBinding::apply);
    if (AppContext *app = AppContext::instance()) {
        connect(app, &AppContext::localeChanged, this, &DeviceCardsBinding::apply);
    }
    apply();
}

void DeviceCardsBinding::apply()
{
    // The holder is a QPointer; once it is destroyed, apply() returns at once and the cards keep
    // their last inputs.
    if (!m_holder) {
        return;
    }
    const std::optional<DeviceStatus> &status = m_holder->deviceStatus();
    // fromStatus takes a pointer to one DeviceStatus member and returns that member wrapped in an
    // optional of its own type, or nullopt while there is no status. E.g. &DeviceStatus::gsmSignal
    // gives the signal or nothing.
    const auto fromStatus = [&status](auto field) {
        using Value = std::decay_t<decltype((*status).*field)>;
        return status ? std::optional<Value>((*status).*field) : std::nullopt;
    };

    // Every card is a QPointer in Cards, so a card never given, or already destroyed, is null and
    // skipped.
    if (m_cards.networkInterfaces) {
        m_cards.networkInterfaces->setInterfaces(fromStatus(&DeviceStatus::networkInterfaces));
    }
    if (m_cards.station) {
        const QString none = QStringLiteral("N/A");
        if (const std::optional<StationSettings> &settings = m_holder->stationSettings()) {
            m_cards.station->setStation(settings->code, settings->qduRbn, settings->name, settings->uuid);
        } else {
            // Without station settings, all four station fields read "N/A".
            m_cards.station->setStation(none, none, none, none);
        }
    }
    if (m_cards.coordinateAndRecord) {
        m_cards.coordinateAndRecord->setRecordStatus(fromStatus(&DeviceStatus::isRecordActive));
        m_cards.coordinateAndRecord->setCoordinate(fromStatus(&DeviceStatus::coordinate));
        m_cards.coordinateAndRecord->setGsmNumber(status ? status->gsmNumber : QStringLiteral("N/A"));
    }
    if (m_cards.storage) {
        m_cards.storage->setStorages(fromStatus(&DeviceStatus::storages));
    }
    if (m_cards.gsmSignal) {
        m_cards.gsmSignal->setLabel(QStringLiteral("GSM"));
        m_cards.gsmSignal->setValue(fromStatus(&DeviceStatus::gsmSignal));
    }
    // Each setter refreshes its card, so a battery card rebuilds three times per apply(). The same
    // voltage feeds both the percentage conversion and the voltage line.
    if (m_cards.internalBattery) {
        const std::optional<double> voltage = fromStatus(&DeviceStatus::internalBatteryVoltage);
        m_cards.internalBattery->setLabel(trEn(QStringLiteral("Batarya Voltajı"), QStringLiteral("Internal Battery")));
        m_cards.internalBattery->setPercent(internalBatteryPercent(voltage));
        m_cards.internalBattery->setVoltage(voltage);
    }
    if (m_cards.externalBattery) {
        const std::optional<double> voltage = fromStatus(&DeviceStatus::externalBatteryVoltage);
        m_cards.externalBattery->setLabel(trEn(QStringLiteral("Akü Voltajı"), QStringLiteral("External Battery")));
        m_cards.externalBattery->setPercent(externalBatteryPercent(voltage));
        m_cards.externalBattery->setVoltage(voltage);
    }
    if (m_cards.solarPanel) {
        m_cards.solarPanel->setConnected(fromStatus(&DeviceStatus::isSolarPanelConnected));
        m_cards.solarPanel->setVoltage(fromStatus(&DeviceStatus::solarPanelVoltage));
    }
    if (m_cards.panelCover) {
        m_cards.panelCover->setOpen(fromStatus(&DeviceStatus::isPanelDoorOpen));
        m_cards.panelCover->setLastOpening(fromStatus(&DeviceStatus::lastDoorOpening));
    }
}
