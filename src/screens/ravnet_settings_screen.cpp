/*
 * Reads the connected logger's Ravnet forwarding settings after the constructor returns and shows
 * them in a switch and five text fields. Apply turns the controls back into a RavnetSettings, asks
 * for confirmation, and writes it to the logger. Until the read completes, every field holds N/A.
 * The port is filtered as it is typed and range-checked on Apply; the other fields go through
 * HeldFieldText in both directions.
 */
#include "screens/ravnet_settings_screen.h"

#include "api/device_manager/settings_requests.h"
#include "components/dialogs.h"
#include "components/held_field_text.h"
#include "components/settings_form.h"
#include "components/switch_button.h"
#include "components/text_input_filter.h"
#include "extension/number_text.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/connected_device.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

using namespace SettingsForm;

namespace {

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// The port range checked on Apply, with both ends included.
constexpr qint64 lowestPort = 1;
constexpr qint64 highestPort = 65535;

} // namespace

RavnetSettingsScreen::RavnetSettingsScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Ravnet Ayarları"), QStringLiteral("Ravnet Settings")), parent)
    , m_sendDataSwitch(new SwitchButton)
    , m_serverUrlController(
          textField(QStringLiteral("serverUrlField"), trEn(QStringLiteral("URL giriniz"), QStringLiteral("enter URL"))))
    , m_serverPortController(textField(QStringLiteral("serverPortField"),
          trEn(QStringLiteral("1 ile 65535 arasında değer girin"), QStringLiteral("Enter value between 1 and 65535"))))
    , m_postPathController(textField(QStringLiteral("postPathField"),
          trEn(QStringLiteral("RestFull API girin"), QStringLiteral("Enter RestFull API"))))
    , m_stationCodeController(textField(QStringLiteral("ravnetStationCodeField"),
          trEn(QStringLiteral("istasyon kodu giriniz"), QStringLiteral("enter station code"))))
    , m_securityCodeController(secretField(QStringLiteral("securityCodeField"),
          trEn(QStringLiteral("Ravnet güvenlik kodu giriniz"), QStringLiteral("Enter RAVNET security code"))))
{
    setObjectName(QStringLiteral("ravnetSettingsScreen"));
    m_sendDataSwitch->setObjectName(QStringLiteral("sendDataSwitch"));
    m_serverPortController->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The leading-match filter keeps only an optional minus and up to five digits at the start of
    // the text. So 123456 cannot be typed, while -5 or 99999 can; editedSettings then rejects
    // those by range.
    TextInputFilter::install(
        m_serverPortController, { TextInputFilter::leadingMatch(QRegularExpression(QStringLiteral("^-?\\d{0,5}"))) });
    // Until the settings have been read.
    for (QLineEdit *field : { m_serverUrlController, m_serverPortController, m_postPathController,
             m_stationCodeController, m_securityCodeController }) {
        field->setText(QStringLiteral("N/A"));
    }

    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(labelledRow(
        trEn(QStringLiteral("RAVNET'e veri yollansın mı?"), QStringLiteral("Should data be sent to RAVNET?")),
        m_sendDataSwitch));
    column->addWidget(labelledRow(QStringLiteral("RAVNET Server URL"), HeldFieldText::withNote(m_serverUrlController)));
    column->addWidget(labelledRow(QStringLiteral("RAVNET Server PORT"), m_serverPortController));
    column->addWidget(
        labelledRow(trEn(QStringLiteral("RAVNET Sunucu Gönderi Yolu"), QStringLiteral("RAVNET Server Post Path")),
            HeldFieldText::withNote(m_postPathController)));
    column->addWidget(labelledRow(trEn(QStringLiteral("RAVNET İstasyon Kodu"), QStringLiteral("RAVNET Station Code")),
        HeldFieldText::withNote(m_stationCodeController)));
    column->addWidget(labelledRow(trEn(QStringLiteral("RAVNET Güvenlik Kodu"), QStringLiteral("RAVNET Security Code")),
        HeldFieldText::withNote(m_securityCodeController)));
    // cancelApplyButtons sets m_applyButton through the pointer, and the connect below needs that,
    // so this call must come first.
    column->addWidget(cancelApplyButtons(this, &m_applyButton));
    addContent(form);

    connect(m_applyButton, &QPushButton::clicked, this, &RavnetSettingsScreen::editRavnetSettings);
    // Deferred to the event loop, so the request starts after the constructor returns.
    QTimer::singleShot(0, this, [this] { getRavnetSettings(); });
}

QCoro::Task<> RavnetSettingsScreen::getRavnetSettings()
{
    QPointer<RavnetSettingsScreen> self(this);
    // The address and token are taken before the await and kept in the coroutine.
    const QString base = ConnectedDevice::baseAddress();
    const QString key = ConnectedDevice::token();
    const DialogHandle loading = showLoadingDialog(this, theme(),
        trEn(QStringLiteral("Ravnet Ayarları Getiriliyor.."), QStringLiteral("Bringing the Ravnet Settings..")));
    const Result<RavnetSettings> settings = co_await fetchRavnetSettings(base, key);
    // If the screen went away during the request, nothing more is touched.
    if (!self) {
        co_return;
    }
    loading.close();
    if (!settings) {
        const AppLocalizations *texts = AppLocalizations::of();
        // On failure the fields keep what they held, N/A if nothing was read before.
        showErrorPopup(this, theme(),
            { .title = texts ? texts->failed_to_read_parameter() : QString(), .message = settings.error() });
        co_return;
    }
    showSettings(*settings);
}

void RavnetSettingsScreen::showSettings(const RavnetSettings &settings)
{
    m_sendDataSwitch->setChecked(settings.sendDataToRavnet);
    HeldFieldText::set(m_serverUrlController, settings.ravnetServerUrl);
    // The port is a number, so its decimal text is written straight into the field.
    m_serverPortController->setText(QString::number(settings.ravnetServerPort));
    HeldFieldText::set(m_postPathController, settings.ravnetServerPostPath);
    HeldFieldText::set(m_stationCodeController, settings.ravnetStationCode);
    HeldFieldText::set(m_securityCodeController, settings.ravnetSecurityCode);
}

std::optional<RavnetSettings> RavnetSettingsScreen::editedSettings() const
{
    // Leading zeros are fine: 00080 is port 80.
    const std::optional<qint64> port = parseInteger(m_serverPortController->text());
    // 0 and 65536 fall outside the range and give none, as does any text that parseInteger does
    // not read.
    if (!port || *port < lowestPort || *port > highestPort) {
        return std::nullopt;
    }
    return RavnetSettings { .sendDataToRavnet = m_sendDataSwitch->isChecked(),
        .ravnetServerUrl = HeldFieldText::of(m_serverUrlController),
        .ravnetServerPort = static_cast<int>(*port),
        .ravnetServerPostPath = HeldFieldText::of(m_postPathController),
        .ravnetStationCode = HeldFieldText::of(m_stationCodeController),
        .ravnetSecurityCode = HeldFieldText::of(m_securityCodeController) };
}

void RavnetSettingsScreen::editRavnetSettings()
{
    const std::optional<RavnetSettings> settings = editedSettings();
    // The only reason for no settings is the port, so the warning names the port range.
    if (!settings) {
        showErrorPopup(this, theme(),
            { .title = trEn(QStringLiteral("Uyarı"), QStringLiteral("Warning")),
                .message = trEn(QStringLiteral("Port Numarası 1 ile 65535 arasında olmak zorundadır"),
                    QStringLiteral("Port Number must be between 1 and 65535")) });
        return;
    }
    showQuestionPopup(
        [self = QPointer<RavnetSettingsScreen>(this), sent = *settings] {
            if (self) {
                self->sendRavnetSettings(sent);
            }
        },
        this,
        trEn(QStringLiteral("Değiştirmek istediğinize emin misiniz?"),
            QStringLiteral("Are you sure you want to change it?")),
        theme(),
        trEn(QStringLiteral("Ravnet Bilgileri Değiştirilecek"), QStringLiteral("Ravnet Information will be Changed")));
}

QCoro::Task<> RavnetSettingsScreen::sendRavnetSettings(RavnetSettings settings)
{
    // The request lambda reads the address and token when write calls it; write gets the loading,
    // done and failure texts for its popups.
    QCoro::Task<> writing = SettingsForm::write(this,
        [settings] { return fetchEditRavnetSettings(ConnectedDevice::baseAddress(), ConnectedDevice::token(), settings); },
        { .loading = trEn(QStringLiteral("Kurulum düzenleniyor.."), QStringLiteral("The setup is being organized.")),
            .doneTitle = trEn(QStringLiteral("Kaydedildi"), QStringLiteral("Saved")),
            .doneMessage
            = trEn(QStringLiteral("Ravnet Bilgileri Güncellendi"), QStringLiteral("Ravnet Information Updated")),
            .failedTitle
            = trEn(QStringLiteral("Kurulum Düzenlenemedi!"), QStringLiteral("Setup Failed to Arrange!")) });
    co_await std::move(writing);
}
