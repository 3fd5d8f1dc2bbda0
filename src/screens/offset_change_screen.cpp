/*
 * Edits the offsets of the channels of the setup held in DeviceSetupNotifier, one row per channel,
 * and sends the whole setup back to the logger after a confirmation. Save writes the parsed
 * offsets into the kept channel list and hands that list to the holder. It then sends the holder's
 * setup detail, so the request carries the new offsets. Success closes the screen with true;
 * failure shows the logger's error and leaves the screen open.
 */
#include "screens/offset_change_screen.h"

#include "api/device_manager/setup_requests.h"
#include "components/device_setup_steps/setup_access.h"
#include "components/dialogs.h"
#include "components/screen_result.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_setup_notifier.h"

#include <QPointer>
#include <QPushButton>

namespace {

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

} // namespace

OffsetChangeScreen::OffsetChangeScreen(DeviceSetupNotifier &setupNotifier, QWidget *parent)
    : ChannelValuesPage(trEn(QStringLiteral("Offset Değiştir"), QStringLiteral("Change Offset")), parent)
    , m_setupNotifier(setupNotifier)
    , m_channels(setupNotifier.setupDetail().channels)
{
    setObjectName(QStringLiteral("offsetChangeScreen"));
    // Without the right, only the refusal text is shown and Save is never connected.
    if (!SetupAccess::userMayManageSetups()) {
        showOnly(SetupAccess::notAllowedText());
        return;
    }
    QList<Row> rows;
    // Rows follow the order of m_channels, which lets save pair each read value with its channel
    // by index.
    for (const DeviceChannel &channel : std::as_const(m_channels)) {
        rows.append({ channel.name, channel.measurementCodeId, channel.offset });
    }
    setRows(rows);
    connect(saveButton(), &QPushButton::clicked, this, &OffsetChangeScreen::askToSave);
}

void OffsetChangeScreen::askToSave()
{
    // The popup may be confirmed after the screen is gone; the guard drops the call then.
    QPointer<OffsetChangeScreen> self(this);
    showQuestionPopup(
        [self] {
            if (self) {
                self->save();
            }
        },
        this,
        trEn(QStringLiteral("Offset değerleri değiştirilmek üzere emin misiniz?"),
            QStringLiteral("Are you sure the offset values are to be changed?")),
        theme(), trEn(QStringLiteral("Güncelleme"), QStringLiteral("Update")));
}

QCoro::Task<> OffsetChangeScreen::save()
{
    QPointer<OffsetChangeScreen> self(this);
    // No other field of a channel changes: the rest goes back as the logger gave it. A text that
    // does not read (an emptied field, "-" alone) keeps the channel's offset as it was.
    const QList<std::optional<double>> offsets = readValues();
    // Both sizes bound the loop, so a row without a channel, or a channel without a row, is
    // skipped.
    for (qsizetype index = 0; index < m_channels.size() && index < offsets.size(); ++index) {
        if (offsets.at(index)) {
            m_channels[index].offset = *offsets.at(index);
        }
    }
    // With no channels, the holder's channels are left as they are.
    if (!m_channels.isEmpty()) {
        m_setupNotifier.setChannels(m_channels);
    }

    const DialogHandle loading = showLoadingDialog(
        this, theme(), trEn(QStringLiteral("Kurulum düzenleniyor.."), QStringLiteral("The setup is being organized.")));
    QString baseAddress = SetupAccess::baseAddress();
    QString token = SetupAccess::token();
    DeviceSetupDetail detail = m_setupNotifier.setupDetail();
    // The detail is copied from the holder after setChannels, so it carries the new offsets.
    const Result<bool> sent = co_await fetchEditSetup(baseAddress, token, detail);
    // The screen may have been closed during the request; then neither the dialog nor any popup is
    // touched.
    if (!self) {
        co_return;
    }
    loading.close();
    if (!sent) {
        showErrorPopup(this, theme(),
            { .title = trEn(QStringLiteral("Kurulum Düzenlenemedi!"), QStringLiteral("Setup Failed to Arrange!")),
                .message = sent.error() });
        co_return;
    }
    ScreenResult::closeWith(this, true);
}
