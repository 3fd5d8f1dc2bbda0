/*
 * Shows one alarm card per station, in a responsive grid under an automatic-check switch, and
 * checks the stations on a repeating timer. Each tick that finds the switch on and no run going
 * starts a run through getAlarms. A run starts one check per station, waits for all of them, then
 * clears m_checking. Each check writes its outcome to the card at the same index as its station,
 * so m_cards must stay aligned with m_stations. Turning the switch off marks every card paused;
 * turning it back on sets them to waiting until the next tick.
 */
#include "screens/multi_connection/notifications_screen.h"

#include "api/device_manager/logger_request.h"
#include "common/timer_intervals.h"
#include "components/dialogs.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/station_list/notification_card.h"
#include "components/switch_button.h"
#include "helpers/station_alarm_check.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace {

constexpr int cardGap = 12;
// One card a line below 576 pixels, then two, three from 992 and four from 1200.
constexpr ResponsiveSpans cardSpans { .xs = 12, .sm = 6, .lg = 4, .xl = 3 };

} // namespace

NotificationsScreen::NotificationsScreen(QList<std::shared_ptr<MCStationOperation>> stations, QWidget *parent)
    : TitledPage(QStringLiteral("Bildirim Sayfası"), parent)
    , m_stations(std::move(stations))
    , m_autoCheckSwitch(new SwitchButton)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("notificationsScreen"));
    m_autoCheckSwitch->setObjectName(QStringLiteral("autoCheckSwitch"));
    m_autoCheckSwitch->setAccessibleName(trEn(QStringLiteral("Otomatik kontrol"), QStringLiteral("Automatic check")));
    m_autoCheckSwitch->setChecked(true);
    auto *switchLine = new QWidget;
    auto *switchLayout = new QHBoxLayout(switchLine);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    switchLayout->addStretch();
    switchLayout->addWidget(m_autoCheckSwitch);
    addContent(switchLine);

    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("notificationGrid"));
    auto *row = new ResponsiveRow(grid);
    row->setSpacing(cardGap);
    for (const std::shared_ptr<MCStationOperation> &entry : std::as_const(m_stations)) {
        auto *card = new NotificationCard(entry->station);
        auto *cell = new QWidget;
        auto *cellLayout = new QHBoxLayout(cell);
        // Each cell gets half the gap on either side, so two neighbouring cells add up to the full
        // gap: 6 + 6 = 12 pixels.
        cellLayout->setContentsMargins(cardGap / 2, 0, cardGap / 2, 0);
        cellLayout->addWidget(card);
        row->addWidget(cell, cardSpans);
        m_cards.append(card);
    }
    addContent(grid);

    connect(m_autoCheckSwitch, &SwitchButton::toggled, this, &NotificationsScreen::setAutoCheck);
    connect(m_timer, &QTimer::timeout, this, &NotificationsScreen::tick);
    // The timer repeats, so the first check comes only after one full interval.
    m_timer->start(TimerIntervals::interval(TimerInterval::AlarmAutoCheck));
}

void NotificationsScreen::tick()
{
    // A run may last up to a minute per station (two requests with their time limits); a tick
    // that comes meanwhile would only check the same stations twice.
    if (m_autoCheck && !m_checking) {
        getAlarms();
    }
}

QCoro::Task<> NotificationsScreen::getAlarms()
{
    if (m_stations.isEmpty()) {
        // One notice at a time, however many ticks pass while it is open.
        if (!m_noStationNotice.isOpen()) {
            m_noStationNotice = showInfoPopup(this,
                trEn(QStringLiteral("Henüz istasyon eklemediniz\nLütfen istasyon eklemeyi deneyiniz"),
                    QStringLiteral("You haven't added a station yet\nPlease try to add a station")),
                AppContext::instance()->colorNotifire(), trEn(QStringLiteral("Dikkat"), QStringLiteral("Attention")));
        }
        co_return;
    }
    // The screen may be destroyed while the checks are awaited, so members are touched afterwards
    // only if it still exists.
    QPointer<NotificationsScreen> self(this);
    m_checking = true;
    std::vector<QCoro::Task<>> checks;
    // QCoro tasks run eagerly up to their first suspension, so every station's check is already
    // under way when the loop ends. Awaiting them in turn only waits until all of them have
    // finished.
    for (int index = 0; index < m_stations.size(); ++index) {
        checks.push_back(handleStationAlarm(index));
    }
    for (QCoro::Task<> &check : checks) {
        co_await std::move(check);
    }
    if (self) {
        m_checking = false;
    }
}

QCoro::Task<> NotificationsScreen::handleStationAlarm(int index)
{
    QPointer<NotificationsScreen> self(this);
    // The station is copied before the await, so the check does not depend on the list entry
    // staying alive.
    const MCStation station = m_stations.at(index)->station;
    const Result<StationAlarmCheck::Outcome> outcome = co_await StationAlarmCheck::check(station);
    if (!self) {
        co_return;
    }
    NotificationCard *card = m_cards.at(index);
    const Result<QString> message
        = outcome ? StationAlarmCheck::alarmMessage(*outcome) : Result<QString>(failure(outcome.error()));
    if (!message) {
        // The plain connection failure says no more than the card's own words; any other cause (a
        // refused login, a reply too large) is told under them.
        const QString cause = message.error() == connectionErrorText() ? QString() : message.error();
        card->setOutcome(NotificationCard::AlarmOrFailure, NotificationCard::connectionFailure(), cause);
    } else if (outcome->alarms.isEmpty()) {
        card->setOutcome(
            NotificationCard::NoAlarm, trEn(QStringLiteral("Aktif Alarm Yok"), QStringLiteral("No Active Alarm")));
    } else {
        card->setOutcome(NotificationCard::AlarmOrFailure, *message);
    }
}

void NotificationsScreen::setAutoCheck(bool on)
{
    m_autoCheck = on;
    if (!on) {
        for (NotificationCard *card : std::as_const(m_cards)) {
            // Only the status changes; the last message and cause stay visible under the paused
            // mark.
            card->setOutcome(NotificationCard::Paused, card->message(), card->cause());
        }
        return;
    }
    const bool paused = std::any_of(m_cards.cbegin(), m_cards.cend(),
        [](const NotificationCard *card) { return card->status() == NotificationCard::Paused; });
    // Nothing is checked right away; the waiting cards are filled at the next tick.
    if (paused) {
        for (NotificationCard *card : std::as_const(m_cards)) {
            card->setOutcome(NotificationCard::Waiting, card->message(), card->cause());
        }
    }
}
