/*
 * Builds a form for the name, code, three-part qdu_rbn and read-only uuid, and fills it from a
 * copy of the holder's station settings taken at construction. Apply first checks that the
 * settings were read and carry a uuid. It then asks for confirmation and hands the edited values
 * to SettingsForm::write. That call sends them to the logger and, through its last callback,
 * stores them in the device-manager holder. Later changes to the holder do not refill the open
 * form.
 */
#include "screens/station_settings_screen.h"

#include "api/device_manager/status_requests.h"
#include "components/dialogs.h"
#include "components/held_field_text.h"
#include "components/settings_form.h"
#include "components/text_input_filter.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/connected_device.h"
#include "providers/device_manager_notifier.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace SettingsForm;

namespace {

DeviceManagerNotifier &deviceManager()
{
    return AppContext::instance()->deviceManagerNotifier();
}

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// A part of "qdu_rbn": an optional minus sign and at most four digits.
QLineEdit *qduRbnField(const QString &objectName, const QString &hint)
{
    QLineEdit *field = textField(objectName, hint);
    // The three fields share a single row label, so each takes its hint as its own accessible
    // name.
    field->setAccessibleName(hint);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    TextInputFilter::install(
        field, { TextInputFilter::leadingMatch(QRegularExpression(QStringLiteral("^-?\\d{0,4}"))) });
    return field;
}

} // namespace

StationSettingsScreen::StationSettingsScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("İstasyon Ayarları"), QStringLiteral("Station Settings")), parent)
    , m_loaded(deviceManager().stationSettings())
    , m_nameController(textField(QStringLiteral("stationNameField"),
          trEn(QStringLiteral("istasyon adı giriniz"), QStringLiteral("enter station name"))))
    , m_codeController(textField(QStringLiteral("stationCodeField"),
          trEn(QStringLiteral("istasyon kodu giriniz"), QStringLiteral("enter station code"))))
    , m_regionController(
          qduRbnField(QStringLiteral("regionField"), trEn(QStringLiteral("Bölge"), QStringLiteral("Region"))))
    , m_basinController(
          qduRbnField(QStringLiteral("basinField"), trEn(QStringLiteral("Havza"), QStringLiteral("Basin"))))
    , m_numberController(qduRbnField(
          QStringLiteral("stationNumberField"), trEn(QStringLiteral("İstasyon no"), QStringLiteral("Station no"))))
    , m_uuidController(textField(QStringLiteral("stationUuidField"),
          trEn(QStringLiteral("istasyon kodu giriniz"), QStringLiteral("enter station code"))))
{
    setObjectName(QStringLiteral("stationSettingsScreen"));
    // Selectable and copyable, not editable.
    m_uuidController->setReadOnly(true);

    auto *qduRbn = new QWidget;
    auto *qduRbnRow = new QHBoxLayout(qduRbn);
    qduRbnRow->setContentsMargins(0, 0, 0, 0);
    qduRbnRow->setSpacing(8);
    qduRbnRow->addWidget(m_regionController);
    qduRbnRow->addWidget(m_basinController);
    qduRbnRow->addWidget(m_numberController);
    const QString qduRbnLabel
        = trEn(QStringLiteral("Bölge / Havza / İstasyon no "), QStringLiteral("Region / Basin / Station no "));

    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(labelledRow(trEn(QStringLiteral("İstasyon Adı"), QStringLiteral("Station Name")),
        HeldFieldText::withNote(m_nameController)));
    column->addWidget(labelledRow(trEn(QStringLiteral("İstasyon Kodu"), QStringLiteral("Station Code")),
        HeldFieldText::withNote(m_codeController)));
    column->addWidget(labelledRow(qduRbnLabel, qduRbn));
    column->addWidget(labelledRow(QStringLiteral("UUID"), HeldFieldText::withNote(m_uuidController)));
    // cancelApplyButtons sets m_applyButton through the pointer, so the connect below must come
    // after this call.
    column->addWidget(cancelApplyButtons(this, &m_applyButton));
    addContent(form);

    connect(m_applyButton, &QPushButton::clicked, this, &StationSettingsScreen::editStationSettings);
    fillFields();
}

QStringList StationSettingsScreen::qduRbnParts(const QString &qduRbn)
{
    const QStringList parts = qduRbn.split(QLatin1Char('-'));
    // "12-3-45" splits into "12", "3" and "45". "12-3" has only two parts, and text without any
    // '-' has one, so both fall back to three zeros. The callers can therefore always read indexes
    // 0 to 2.
    if (qduRbn.contains(QLatin1Char('-')) && parts.size() == 3) {
        return parts;
    }
    return { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0") };
}

void StationSettingsScreen::fillFields()
{
    const StationSettings held = m_loaded.value_or(StationSettings {});
    HeldFieldText::set(m_nameController, held.name);
    HeldFieldText::set(m_codeController, held.code);
    HeldFieldText::set(m_uuidController, held.uuid);
    // When nothing was read, the empty text falls back to three zeros rather than to whatever a
    // default StationSettings holds.
    const QStringList parts = qduRbnParts(m_loaded ? held.qduRbn : QString());
    m_regionController->setText(parts.at(0));
    m_basinController->setText(parts.at(1));
    m_numberController->setText(parts.at(2));
}

StationSettings StationSettingsScreen::editedSettings() const
{
    // The three fields are joined with '-', so "12", "3" and "45" give "12-3-45". This is the form
    // that qduRbnParts splits back.
    return { .code = HeldFieldText::of(m_codeController),
        .qduRbn = m_regionController->text() + QLatin1Char('-') + m_basinController->text() + QLatin1Char('-')
            + m_numberController->text(),
        .name = HeldFieldText::of(m_nameController),
        .uuid = HeldFieldText::of(m_uuidController) };
}

void StationSettingsScreen::editStationSettings()
{
    // The uuid names the station on the logger and in its local files: one that was never read
    // would be written as the empty text.
    if (!m_loaded || m_loaded->uuid.isEmpty()) {
        // The user is warned and no question is asked, so no request is sent.
        showErrorPopup(this, theme(),
            { .title = trEn(QStringLiteral("Uyarı"), QStringLiteral("Warning")),
                .message = trEn(QStringLiteral("İstasyon bilgileri cihazdan okunamadığı için kaydedilemez. "
                                               "Cihaz ekranını yenileyip tekrar deneyin."),
                    QStringLiteral("The station information cannot be saved because it has not been read from the "
                                   "device. Refresh the device screen and try again.")) });
        return;
    }
    // The values are taken at the click, so edits made while the question is open are not part of
    // what is sent.
    const StationSettings settings = editedSettings();
    showQuestionPopup(
        [self = QPointer<StationSettingsScreen>(this), settings] {
            if (self) {
                self->sendStationSettings(settings);
            }
        },
        this,
        trEn(QStringLiteral("Değiştirmek istediğinize emin misiniz?"),
            QStringLiteral("Are you sure you want to change it?")),
        theme(),
        trEn(QStringLiteral("İstasyon Bilgileri Değiştirilecek"), QStringLiteral("Station Information to be Changed")));
}

QCoro::Task<> StationSettingsScreen::sendStationSettings(StationSettings settings)
{
    // The request lambda reads the base address and token when it runs, not when the screen
    // opened. The last lambda writes the settings into the holder, so other views of the station
    // pick up the new identity.
    QCoro::Task<> writing = SettingsForm::write(
        this, [settings] { return fetchEditStationSettings(ConnectedDevice::baseAddress(), ConnectedDevice::token(), settings); },
        { .loading = trEn(QStringLiteral("Kurulum düzenleniyor.."), QStringLiteral("The setup is being organized.")),
            .doneTitle = trEn(QStringLiteral("Kaydedildi"), QStringLiteral("Saved")),
            .doneMessage
            = trEn(QStringLiteral("İstasyon Bilgileri Güncellendi"), QStringLiteral("Station Information Updated")),
            .failedTitle = trEn(QStringLiteral("Kurulum Düzenlenemedi!"), QStringLiteral("Setup Failed to Arrange!")) },
        [settings] { AppContext::instance()->deviceManagerNotifier().setStationSettings(settings); });
    co_await std::move(writing);
}
