/*
 * Reads the totalizer readings of one setup's channels into the rows of a channel values page and
 * writes the edited values back. The constructor checks the user's right to manage setups,
 * disables Save and queues getTotalizers. getTotalizers keeps the readings in m_readings, fills
 * one row per reading and enables Save. save pairs the page's values with those readings by
 * position and sends one edit per channel.
 */
#include "screens/totalizer_screen.h"

#include "api/device_manager/setup_requests.h"
#include "components/device_setup_steps/setup_access.h"
#include "components/dialogs.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// The application's colour notifier, passed to every dialog this screen opens.
ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

} // namespace

TotalizerScreen::TotalizerScreen(const QString &setupId, QWidget *parent)
    : ChannelValuesPage(trEn(QStringLiteral("Totolizer Ayarları"), QStringLiteral("Totalizer Settings")), parent)
    , m_setupId(setupId)
{
    setObjectName(QStringLiteral("totalizerScreen"));
    // Without the right, the page shows only the refusal text: Save is never connected and nothing
    // is read.
    if (!SetupAccess::userMayManageSetups()) {
        showOnly(SetupAccess::notAllowedText());
        return;
    }
    // Saving before the readings arrived would send an empty list and report it as saved.
    saveButton()->setEnabled(false);
    connect(saveButton(), &QPushButton::clicked, this, &TotalizerScreen::save);
    // Queued to the event loop, so the read starts only after construction has finished.
    QTimer::singleShot(0, this, &TotalizerScreen::getTotalizers);
}

QCoro::Task<> TotalizerScreen::getTotalizers()
{
    // The screen may be closed while the request is awaited, so the guard is checked after each
    // co_await before any member is touched.
    QPointer<TotalizerScreen> self(this);
    m_loading = true;
    const DialogHandle loading = showLoadingDialog(this, theme(), QStringLiteral("Kanallar getiriliyor"));
    QString baseAddress = SetupAccess::baseAddress();
    QString token = SetupAccess::token();
    QString setupId = m_setupId;
    const Result<QList<TotalizerEndexData>> read = co_await fetchChannelTotalizerEndexDataList(baseAddress, token, setupId);
    if (!self) {
        co_return;
    }
    m_loading = false;
    // On failure Save stays disabled, so the screen can never send a list it did not read.
    if (!read) {
        loading.close();
        showErrorPopup(this, theme(), { .message = read.error() });
        co_return;
    }
    // Kept whole because the rows carry no channel id; save takes each id from here by row
    // position.
    m_readings = *read;
    QList<Row> rows;
    for (const TotalizerEndexData &reading : std::as_const(m_readings)) {
        rows.append({ reading.channelName, reading.measurementCodeId, reading.totalizerEndex });
    }
    setRows(rows);
    saveButton()->setEnabled(true);
    loading.close();
}

QCoro::Task<> TotalizerScreen::save()
{
    QPointer<TotalizerScreen> self(this);
    const std::optional<QList<double>> values = readValuesOrRefuse();
    if (!values) {
        co_return;
    }
    QList<TotalizerEndexDataEdit> edits;
    // Stops at the shorter list: with three readings and two values, two edits are sent and the
    // third channel is left out.
    for (qsizetype index = 0; index < m_readings.size() && index < values->size(); ++index) {
        edits.append({ .channelId = m_readings.at(index).channelId, .totalizerEndex = values->at(index) });
    }

    const DialogHandle loading = showLoadingDialog(
        this, theme(), trEn(QStringLiteral("Kurulum düzenleniyor.."), QStringLiteral("The setup is being organized.")));
    QString baseAddress = SetupAccess::baseAddress();
    QString token = SetupAccess::token();
    QString setupId = m_setupId;
    const Result<bool> sent = co_await fetchEditTotalizerEndexData(baseAddress, token, setupId, edits);
    if (!self) {
        co_return;
    }
    loading.close();
    if (!sent) {
        showErrorPopup(this, theme(), { .title = QStringLiteral("Totalizer kaydedilemedi"), .message = sent.error() });
        co_return;
    }
    showInfoPopup(
        this, QStringLiteral("Totalizer kaydedildi"), theme(), trEn(QStringLiteral("Kaydedildi"), QStringLiteral("Saved")));
}
