/*
 * Edits the logger's system settings. Outputs, cameras, clock, general and Modbus settings sit in
 * one expandable section, and the ADC and UART rows in an advanced one. Every control writes
 * straight into m_document through a lambda. showValues pushes the document back into the
 * controls, and the three tables are rebuilt from the document whenever it, the theme or the
 * device manager changes. On start the settings and then the device clock are read. Saving checks
 * the document, asks for confirmation and sends toResponse(). Every request checks isClosed after
 * its wait and drops the answer of a screen that has left the navigator.
 */
#include "screens/system_settings_screen.h"

#include "api/device_manager/settings_requests.h"
#include "apimodels/json_variant.h"
#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/digits_only_formatter.h"
#include "components/dropdown_behavior.h"
#include "components/expansion_section.h"
#include "components/go_back_button.h"
#include "components/input_decoration.h"
#include "components/korvalis_resposive_table.h"
#include "components/navigator.h"
#include "components/plain_label.h"
#include "components/range_text_input_formatter.h"
#include "components/responsive_row.h"
#include "components/screen_title.h"
#include "components/style_sheet.h"
#include "components/switch_button.h"
#include "components/system_settings/adc_row_editor.h"
#include "components/system_settings/camera_edit_form.h"
#include "components/system_settings/device_clock_row.h"
#include "components/system_settings/uart_row_editor.h"
#include "constants/time_zones.h"
#include "constants/uart_option_names.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/connected_device.h"
#include "providers/device_manager_notifier.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int headingPixelSize = 17;
constexpr int labelPixelSize = 15;
const QColor saveGreen = QColor::fromRgb(0x2E, 0x7D, 0x32);
const QColor deleteRed = QColor::fromRgb(0xD3, 0x2F, 0x2F);

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceManagerNotifier &deviceManager()
{
    return AppContext::instance()->deviceManagerNotifier();
}

// Whether the screen has been closed while a request was awaited: its answer is then dropped.
bool isClosed(const QPointer<SystemSettingsScreen> &screen)
{
    // A destroyed screen, a screen with no navigator, and a screen no longer in the navigator's
    // stack all count as closed.
    const Navigator *navigator = screen ? Navigator::of(screen) : nullptr;
    return !navigator || !navigator->contains(screen);
}

QString readingFromDeviceText()
{
    return trEn(QStringLiteral("Cihazdan veri okuyor"), QStringLiteral("Reading data from the device"));
}

QString failedToRegisterTitle()
{
    return trEn(QStringLiteral("Kayıt edilemedi, Lütfen tekrar deneyin"),
        QStringLiteral("Failed to register, please try again"));
}

// A column whose cells show the text `show` makes of the row's integer.
KorvalisResposiveTableColumn numberColumn(
    const QString &title, const QString &key, std::function<QString(int value)> show = {})
{
    KorvalisResposiveTableColumn column;
    column.title = title;
    column.rowKey = key;
    // Without show, the cell shows the value's plain text; with it, the value is first read as an
    // integer. For example, a UART baudrate index goes through its name table.
    column.cellBuilder = [show = std::move(show)](const QString &rowKey, const QVariantMap &row) -> QWidget * {
        const QVariant value = row.value(rowKey);
        QLabel *label = plainLabel(show ? show(value.toInt()) : value.toString());
        // The colour is read when the cell is built, so a theme change takes effect only through
        // the table rebuild wired to ColorNotifire::changed.
        label->setStyleSheet(
            QStringLiteral("color: %1;").arg(StyleSheet::color(AppContext::instance()->colorNotifire().textcolore())));
        label->setWordWrap(true);
        return label;
    };
    return column;
}

// The choices are the same in both languages; a choice's position is the value stored.
QStringList outputPortTypeNames()
{
    return { QStringLiteral("Kapalı"), QStringLiteral("Dijital Çıkış"), QStringLiteral("Analog Çıkış") };
}

QStringList cameraPowerOutputNames()
{
    return { QStringLiteral("Çıkış - 1"), QStringLiteral("Çıkış - 2"), QStringLiteral("Çıkış - 3"),
        QStringLiteral("Çıkış - 4") };
}

QStringList panelCoverInputNames()
{
    // The combo's index, 0 to 5, is what is written to panelCoverInputIndex.
    return { QStringLiteral("Giriş - 1"), QStringLiteral("Giriş - 2"), QStringLiteral("Giriş - 3"),
        QStringLiteral("Giriş - 4"), QStringLiteral("Giriş - 5"), QStringLiteral("Giriş - 6") };
}

QLabel *heading(const QString &text)
{
    QLabel *label = plainLabel(text, headingPixelSize, true);
    label->setObjectName(QStringLiteral("sectionHeading"));
    return label;
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    return line;
}

// The label on the left and the control on the right; stacked on a narrow window.
QWidget *labelledRow(const QString &label, QWidget *control)
{
    auto *row = new QWidget;
    auto *layout = new ResponsiveRow(row);
    layout->setSpacing(8);
    QLabel *text = plainLabel(label, labelPixelSize);
    text->setObjectName(QStringLiteral("rowLabel"));
    text->setWordWrap(true);
    // The buddy ties the label to the control, and the minimum height keeps a one-line label level
    // with a control that is taller.
    text->setBuddy(control);
    text->setMinimumHeight(control->sizeHint().height());
    layout->addWidget(text, { .xs = 12, .md = 6 });
    layout->addWidget(control, { .xs = 12, .md = 6 });
    // The label's text doubles as the control's accessible name, so no caller has to set it again.
    control->setAccessibleName(label);
    return row;
}

QComboBox *choiceBox(const QString &objectName, const QStringList &choices)
{
    auto *box = new QComboBox;
    box->setObjectName(objectName);
    box->addItems(choices);
    box->setMinimumHeight(44);
    StyleSheet::makeInnerPiecesStylable(box);
    DropdownBehavior::leaveWheelToPage(box);
    return box;
}

SwitchButton *switchBox(const QString &objectName)
{
    auto *box = new SwitchButton;
    box->setObjectName(objectName);
    return box;
}

QLineEdit *numberField(const QString &objectName, const QString &hint, QValidator *formatter)
{
    auto *field = new QLineEdit;
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setValidator(formatter);
    // QLineEdit does not own its validator, so it is reparented to make it go with the field.
    formatter->setParent(field);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setMinimumHeight(44);
    return field;
}

QPushButton *textButton(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    return button;
}

} // namespace

SystemSettingsScreen::SystemSettingsScreen(QWidget *parent)
    : Empty_Screen_Wrapper(new QWidget, parent)
    , m_saveButton(textButton(QStringLiteral("saveButton"), trEn(QStringLiteral("Kaydet"), QStringLiteral("Save"))))
    , m_settingsSection(
          new ExpansionSection(trEn(QStringLiteral("Ayarlar"), QStringLiteral("Settings")), &AppIcons::gear, true))
    , m_advancedSection(new ExpansionSection(
          trEn(QStringLiteral("İleri ayarlar"), QStringLiteral("Advanced settings")), &AppIcons::gearOutline, false))
{
    setObjectName(QStringLiteral("systemSettingsScreen"));
    const QString title = trEn(QStringLiteral("Sistem Ayarları"), QStringLiteral("System Settings"));
    setAccessibleName(title);

    auto *titleBar = new QWidget;
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    titleRow->addWidget(new GoBackButton);
    titleRow->addWidget(new ScreenTitle(title), 1);
    titleRow->addWidget(m_saveButton);

    m_settingsSection->setObjectName(QStringLiteral("settingsSection"));
    // The builders fill in the member pointers that showValues, applyTheme and the table rebuilds
    // use later, so they must run first.
    m_settingsSection->contentLayout()->addWidget(buildSettingsContent());
    m_advancedSection->setObjectName(QStringLiteral("advancedSection"));
    m_advancedSection->contentLayout()->addWidget(buildAdvancedContent());

    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(titleBar);
    column->addWidget(m_settingsSection);
    column->addWidget(m_advancedSection);
    column->addStretch();

    connect(m_saveButton, &QPushButton::clicked, this, &SystemSettingsScreen::saveSetting);
    connect(&theme(), &ColorNotifire::changed, this, &SystemSettingsScreen::applyTheme);
    // A rebuild closes every open row, as the holders' listeners rebuild the screen.
    connect(&theme(), &ColorNotifire::changed, this, &SystemSettingsScreen::rebuildTables);
    // A change in the device manager rebuilds the three tables from the document and closes any
    // open row.
    connect(&deviceManager(), &DeviceManagerNotifier::changed, this, &SystemSettingsScreen::rebuildTables);

    // This order matters. showValues needs every control. The rebuilds need the table layouts.
    // applyTheme finds the dividers by name, so they must already exist.
    showValues();
    rebuildTables();
    applyTheme();
    // The first frame shows the defaults; the reading starts after it.
    QTimer::singleShot(0, this, [this] { getSystemSettings(); });
}

QWidget *SystemSettingsScreen::buildSettingsContent()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    layout->addWidget(heading(trEn(QStringLiteral("Çıkış Ayarları"), QStringLiteral("Output Settings"))));
    // Each combo's lambda keeps a pointer to its own field in m_document. The pointers stay valid
    // because the document is a member of this screen.
    int *ports[] = { &m_document.outputPort1Type, &m_document.outputPort2Type, &m_document.outputPort3Type,
        &m_document.outputPort4Type };
    for (int port = 0; port < 4; ++port) {
        QComboBox *box = choiceBox(QStringLiteral("outputPort%1Combo").arg(port + 1), outputPortTypeNames());
        m_outputPortCombos[port] = box;
        layout->addWidget(
            labelledRow(trEn(QStringLiteral("Çıkış - %1"), QStringLiteral("Output - %1")).arg(port + 1), box));
        connect(box, &QComboBox::currentIndexChanged, this, [target = ports[port]](int index) {
            // The index is -1 when the combo has no current item; that leaves the document's value
            // unchanged.
            if (index >= 0) {
                *target = index;
            }
        });
    }
    layout->addWidget(divider());

    layout->addWidget(heading(trEn(QStringLiteral("Kamera Ayarları"), QStringLiteral("Camera Settings"))));
    m_cameraPowerSavingSwitch = switchBox(QStringLiteral("cameraPowerSavingSwitch"));
    layout->addWidget(labelledRow(trEn(QStringLiteral("Kamera Güç Tasarruf Modu (Kapalı/Açık)"),
                                      QStringLiteral("Camera Power Saving Mode (Off/On)")),
        m_cameraPowerSavingSwitch));
    connect(m_cameraPowerSavingSwitch, &SwitchButton::toggled, this,
        [this](bool on) { m_document.cameraPowerSavingEnabled = on; });
    m_cameraPowerOutputCombo = choiceBox(QStringLiteral("cameraPowerOutputCombo"), cameraPowerOutputNames());
    layout->addWidget(
        labelledRow(trEn(QStringLiteral("Harici Kamera Güç Çıkışı"), QStringLiteral("External Camera Power Output")),
            m_cameraPowerOutputCombo));
    connect(m_cameraPowerOutputCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            m_document.cameraPowerOutputIndex = index;
        }
    });
    // No range while typing: the save checks the idle time.
    m_cameraIdleTimeController = numberField(QStringLiteral("cameraIdleTimeField"),
        trEn(QStringLiteral("saniye giriniz (300)"), QStringLiteral("enter seconds (300)")), new DigitsOnlyFormatter);
    layout->addWidget(labelledRow(trEn(QStringLiteral("Kameranın Boşta Açık Kalma Süresi (Saniye)"),
                                      QStringLiteral("Camera Idle Open Time (Seconds)")),
        m_cameraIdleTimeController));
    // The text is stored as typed; only saveWarning judges it when the user saves.
    connect(m_cameraIdleTimeController, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_document.cameraIdleTime = text; });

    auto *cameraListLine = new QWidget;
    auto *cameraListRow = new QHBoxLayout(cameraListLine);
    cameraListRow->setContentsMargins(0, 0, 0, 0);
    QLabel *cameraListLabel
        = plainLabel(trEn(QStringLiteral("Kamera Listesi"), QStringLiteral("Camera List")), labelPixelSize, true);
    cameraListLabel->setObjectName(QStringLiteral("rowLabel"));
    cameraListRow->addWidget(cameraListLabel, 1);
    m_addCameraButton = textButton(
        QStringLiteral("addCameraButton"), trEn(QStringLiteral("Kamera Ekle"), QStringLiteral("Add Camera")));
    // Right-to-left direction puts the button's icon after its text.
    m_addCameraButton->setLayoutDirection(Qt::RightToLeft);
    m_addCameraButton->setIconSize(QSize(24, 24));
    cameraListRow->addWidget(m_addCameraButton);
    layout->addWidget(cameraListLine);
    connect(m_addCameraButton, &QPushButton::clicked, this, &SystemSettingsScreen::addCamera);

    auto *cameraTableHost = new QWidget;
    m_cameraTableLayout = new QVBoxLayout(cameraTableHost);
    m_cameraTableLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cameraTableHost);
    layout->addWidget(divider());

    layout->addWidget(heading(trEn(QStringLiteral("Saat Ayarı"), QStringLiteral("Clock Setting"))));
    m_timeZoneCombo = new QComboBox;
    m_timeZoneCombo->setObjectName(QStringLiteral("timeZoneCombo"));
    m_timeZoneCombo->setMinimumHeight(44);
    m_timeZoneCombo->setMaxVisibleItems(15);
    StyleSheet::makeInnerPiecesStylable(m_timeZoneCombo);
    DropdownBehavior::leaveWheelToPage(m_timeZoneCombo);
    for (const TimeZone &zone : timeZones()) {
        // Each zone's id is kept as item data, and it is the id, not the label, that goes into the
        // document.
        m_timeZoneCombo->addItem(timeZoneLabel(zone), zone.id);
    }
    layout->addWidget(
        labelledRow(trEn(QStringLiteral("Saat Dilimi Seçiniz"), QStringLiteral("Select Time Zone")), m_timeZoneCombo));
    connect(m_timeZoneCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            m_document.selectedTimeZone = m_timeZoneCombo->itemData(index).toString();
        }
    });
    m_clockRow = new DeviceClockRow;
    layout->addWidget(m_clockRow);
    // The read's task is started and not awaited; its result reaches the clock row through
    // showDeviceDatetime.
    connect(m_clockRow, &DeviceClockRow::refreshRequested, this, [this] { readSystemDatetime(); });
    connect(m_clockRow, &DeviceClockRow::syncRequested, this, &SystemSettingsScreen::syncPcClock);
    layout->addWidget(divider());

    layout->addWidget(heading(trEn(QStringLiteral("Genel Ayarlar"), QStringLiteral("General Settings"))));
    m_screenPowerSavingSwitch = switchBox(QStringLiteral("screenPowerSavingSwitch"));
    layout->addWidget(labelledRow(trEn(QStringLiteral("Ekran Güç Tasarruf Modu (Kapalı/Açık)"),
                                      QStringLiteral("Screen Power Saving Mode (Off/On)")),
        m_screenPowerSavingSwitch));
    connect(m_screenPowerSavingSwitch, &SwitchButton::toggled, this,
        [this](bool on) { m_document.screenPowerSavingEnabled = on; });
    m_panelCoverInputCombo = choiceBox(QStringLiteral("panelCoverInputCombo"), panelCoverInputNames());
    layout->addWidget(
        labelledRow(trEn(QStringLiteral("Pano Kapağı Anahtar Girişi"), QStringLiteral("Panel Cover Switch Input")),
            m_panelCoverInputCombo));
    connect(m_panelCoverInputCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            m_document.panelCoverInputIndex = index;
        }
    });
    layout->addWidget(divider());

    layout->addWidget(heading(trEn(QStringLiteral("Modbus Ayarları"), QStringLiteral("Modbus Settings"))));
    m_modbusTcpServerSwitch = switchBox(QStringLiteral("modbusTcpServerSwitch"));
    layout->addWidget(
        labelledRow(trEn(QStringLiteral("Modbus/TCP-IP (Kapalı/Açık)"), QStringLiteral("Modbus/TCP-IP (Off/On)")),
            m_modbusTcpServerSwitch));
    connect(m_modbusTcpServerSwitch, &SwitchButton::toggled, this,
        [this](bool on) { m_document.modbusTcpServerEnabled = on; });
    m_modbusPortController = numberField(QStringLiteral("modbusPortField"),
        trEn(QStringLiteral("Modbus port numarası giriniz (maks 65535)"),
            QStringLiteral("Enter Modbus port number (max 65535)")),
        new RangeTextInputFormatter(1, 65535));
    layout->addWidget(labelledRow(QStringLiteral("Port"), m_modbusPortController));
    connect(m_modbusPortController, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_document.modbusPort = text; });
    m_modbusAddressController = numberField(QStringLiteral("modbusAddressField"),
        trEn(QStringLiteral("Modbus adres numarası giriniz (maks 65535)"),
            QStringLiteral("Enter Modbus adress number (max 65535)")),
        new RangeTextInputFormatter(1, 65535));
    layout->addWidget(labelledRow(trEn(QStringLiteral("Adres"), QStringLiteral("Adress")), m_modbusAddressController));
    connect(m_modbusAddressController, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_document.modbusAddress = text; });

    m_returnToDefaultButton = textButton(QStringLiteral("returnToDefaultButton"),
        trEn(QStringLiteral("Varsayılana Dön"), QStringLiteral("Return to Default")));
    auto *defaultsRow = new QHBoxLayout;
    defaultsRow->addStretch();
    defaultsRow->addWidget(m_returnToDefaultButton);
    layout->addLayout(defaultsRow);
    connect(m_returnToDefaultButton, &QPushButton::clicked, this, &SystemSettingsScreen::returnToDefault);
    return content;
}

QWidget *SystemSettingsScreen::buildAdvancedContent()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("advancedContent"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    QLabel *adcHeading = heading(trEn(QStringLiteral("ADC AYARLARI"), QStringLiteral("ADC SETTINGS")));
    adcHeading->setObjectName(QStringLiteral("adcHeading"));
    layout->addWidget(adcHeading);
    // Each call adds an empty host at the layout's current end and returns that host's layout. The
    // table later built there therefore sits under the heading added just before the call.
    const auto tableHost = [layout] {
        auto *host = new QWidget;
        auto *hostLayout = new QVBoxLayout(host);
        hostLayout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        return hostLayout;
    };
    m_adcTableLayout = tableHost();
    layout->addWidget(divider());
    QLabel *uartHeading = heading(trEn(QStringLiteral("UART Ayarları"), QStringLiteral("UART Settings")).toUpper());
    uartHeading->setObjectName(QStringLiteral("uartHeading"));
    layout->addWidget(uartHeading);
    m_uartTableLayout = tableHost();
    return content;
}

QCoro::Task<> SystemSettingsScreen::getSystemSettings()
{
    QPointer<SystemSettingsScreen> self(this);
    const QString base = ConnectedDevice::baseAddress();
    const QString key = ConnectedDevice::token();
    const DialogHandle loading
        = showLoadingDialog(this, theme(), trEn(QStringLiteral("Yükleniyor.."), QStringLiteral("Loading..")));
    // The lambdas hold self and loading by reference, which is fine because both live for the
    // whole coroutine.
    const auto gone = [&self] { return isClosed(self); };
    const auto fail = [&self, &loading](const QString &text) {
        loading.close();
        // Without localizations the error title is left empty.
        const AppLocalizations *texts = AppLocalizations::of();
        showErrorPopup(
            self, theme(), { .title = texts ? texts->error_reading_system_setting() : QString(), .message = text });
    };

    const Result<SystemSettingsResponse> response = co_await fetchSystemSettings(base, key);
    // A closed screen's answer is dropped and nothing else is touched.
    if (gone()) {
        co_return;
    }
    // A failed response is turned into a failed settings list, so one check covers both failures.
    const Result<QList<SystemSetting>> settings
        = response ? response->getSystemSettings() : Result<QList<SystemSetting>>(failure(response.error()));
    if (!settings) {
        fail(settings.error());
        co_return;
    }
    const Result<void> applied = m_document.apply(*settings);
    // The values and the camera table are refreshed even when apply reports a failure, before its
    // error is shown.
    showValues();
    rebuildCameraTable();
    if (!applied) {
        fail(applied.error());
        co_return;
    }

    // The clock is read only after the settings were applied without error, using the same address
    // and token.
    const Result<SystemDatetime> datetime = co_await fetchSystemDatetime(base, key);
    if (gone()) {
        co_return;
    }
    if (!datetime) {
        fail(datetime.error());
        co_return;
    }
    m_deviceDatetime = *datetime;
    showDeviceDatetime();
    // The ADC and UART rows are built only after both reads succeed; until then those tables keep
    // their previous rows.
    m_document.buildRows();
    rebuildAdcTable();
    rebuildUartTable();
    // On every failure path the dialog is closed by fail; here it closes only after a full
    // success.
    loading.close();
}

void SystemSettingsScreen::saveSetting()
{
    // A warning stops the save before any question is asked or any request is sent.
    if (const std::optional<QString> warning = m_document.saveWarning()) {
        showErrorPopup(
            this, theme(), { .title = trEn(QStringLiteral("Uyarı"), QStringLiteral("Warning")), .message = *warning });
        return;
    }
    showQuestionPopup(
        [self = QPointer<SystemSettingsScreen>(this)] {
            if (self) {
                self->sendSettings();
            }
        },
        this,
        trEn(QStringLiteral("Yeni ayarlar kayıt edilecek\nEmin misiniz?"),
            QStringLiteral("The new settings will be saved\nAre you sure?")),
        theme(), trEn(QStringLiteral("Kayıt"), QStringLiteral("Record")));
}

QCoro::Task<> SystemSettingsScreen::sendSettings()
{
    QPointer<SystemSettingsScreen> self(this);
    const DialogHandle loading
        = showLoadingDialog(this, theme(), trEn(QStringLiteral("Kaydediliyor.."), QStringLiteral("Saving..")));
    const auto fail = [&self, &loading](const QString &text) {
        loading.close();
        showErrorPopup(self, theme(), { .title = failedToRegisterTitle(), .message = text });
    };

    // Turning the document into a request can fail on its own, before anything is sent.
    Result<SystemSettingsResponse> body = m_document.toResponse();
    if (!body) {
        fail(body.error());
        co_return;
    }
    const QString base = ConnectedDevice::baseAddress();
    const QString key = ConnectedDevice::token();
    SystemSettingsResponse settings = std::move(*body);
    const Result<bool> sent = co_await fetchEditSystemSettings(base, key, std::move(settings));
    if (isClosed(self)) {
        co_return;
    }
    if (!sent) {
        fail(sent.error());
        co_return;
    }
    loading.close();
    showInfoPopup(this,
        trEn(QStringLiteral("İstasyon Bilgileri Güncellendi"), QStringLiteral("Station Information Updated")), theme(),
        trEn(QStringLiteral("Kaydedildi"), QStringLiteral("Saved")));
}

QCoro::Task<> SystemSettingsScreen::readSystemDatetime()
{
    QPointer<SystemSettingsScreen> self(this);
    const QString base = ConnectedDevice::baseAddress();
    const QString key = ConnectedDevice::token();
    const DialogHandle loading = showLoadingDialog(this, theme(), readingFromDeviceText());
    const Result<SystemDatetime> datetime = co_await fetchSystemDatetime(base, key);
    if (isClosed(self)) {
        co_return;
    }
    loading.close();
    // The dialog closes before either the error or the new time is shown.
    if (!datetime) {
        showErrorPopup(this, theme(), { .message = datetime.error() });
        co_return;
    }
    m_deviceDatetime = *datetime;
    showDeviceDatetime();
}

void SystemSettingsScreen::syncPcClock()
{
    showQuestionPopup(
        [self = QPointer<SystemSettingsScreen>(this)] {
            if (self) {
                self->sendPcClock();
            }
        },
        this,
        trEn(QStringLiteral("Vantrelun saat ayarları, bilgisayarınızın (mobil cihazınızın)\nsaatine uyacak şekilde "
                            "senkronize edilecektir."),
            QStringLiteral("The Vantrel's clock settings will be synchronized with your computer's (mobile "
                           "device's) time.")),
        theme(), trEn(QStringLiteral("Emin misiniz"), QStringLiteral("Are you sure")));
}

QCoro::Task<> SystemSettingsScreen::sendPcClock()
{
    QPointer<SystemSettingsScreen> self(this);
    const QString base = ConnectedDevice::baseAddress();
    const QString key = ConnectedDevice::token();
    const DialogHandle loading = showLoadingDialog(this, theme(),
        trEn(QStringLiteral("Saat bilgisi düzenleniyor"), QStringLiteral("The time information is being updated.r")));
    // The moment the user confirmed, in whole milliseconds as the logger keeps it.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), Qt::UTC);
    // The same value is sent and kept, so the clock row shows exactly what the logger was given.
    const SystemDatetime sent { now };
    const Result<bool> set = co_await fetchEditSystemDatetime(base, key, sent);
    if (isClosed(self)) {
        co_return;
    }
    loading.close();
    if (!set) {
        showErrorPopup(this, theme(), { .title = failedToRegisterTitle(), .message = set.error() });
        co_return;
    }
    // The logger is not read back: the time sent is what it now holds.
    m_deviceDatetime = sent;
    showDeviceDatetime();
    showInfoPopup(this,
        trEn(QStringLiteral("Saat ayarı güncellendi"), QStringLiteral("The clock settings have been updated.")),
        theme(), trEn(QStringLiteral("Kaydedildi"), QStringLiteral("Saved")));
}

void SystemSettingsScreen::showDeviceDatetime()
{
    // Before any successful read the row is given nothing rather than a time.
    m_clockRow->setDeviceDatetime(
        m_deviceDatetime ? std::optional<QDateTime>(m_deviceDatetime->utcEpochMs) : std::nullopt);
}

QCoro::Task<QString> SystemSettingsScreen::readFromDevice(int row)
{
    QPointer<SystemSettingsScreen> self(this);
    const QString base = ConnectedDevice::baseAddress();
    const QString key = ConnectedDevice::token();
    const DialogHandle loading = showLoadingDialog(this, theme(), readingFromDeviceText());
    const Result<GpioValues> values = co_await fetchGpioValues(base, key);
    if (isClosed(self)) {
        // An empty text means nothing was read; takeSample then leaves the field alone.
        co_return QString();
    }
    loading.close();
    // Suppose row 5 is asked for and the reading holds four analog inputs. The request succeeded,
    // so only the "failed to read" text is shown.
    if (!values || row < 0 || row >= values->analogInputs.size()) {
        // A failed request adds its own text; a reading without this input has none.
        const AppLocalizations *texts = AppLocalizations::of();
        const QString what = texts ? texts->failed_to_read_data_from_device() : QString();
        showErrorPopup(this, theme(),
            { .title = texts ? texts->error() : QString(),
                .message = values ? what : what + QLatin1Char('\n') + values.error() });
        co_return QString();
    }
    co_return QString::number(values->analogInputs.at(row));
}

QCoro::Task<> SystemSettingsScreen::takeSample(int row, QPointer<QLineEdit> field)
{
    const QString reading = co_await readFromDevice(row);
    // The editor that asked may have been rebuilt meanwhile: the reading goes with it.
    if (field && !reading.isEmpty()) {
        field->setText(reading);
    }
}

void SystemSettingsScreen::addCamera()
{
    // The new entry goes to the end of the list, and the rebuilt table shows it with every row
    // closed.
    m_document.cameras.append(Camera::newEntry());
    rebuildCameraTable();
}

void SystemSettingsScreen::removeCamera(int index)
{
    // An index from a button that is out of date is ignored rather than removing the wrong camera
    // or reading past the end.
    if (index >= 0 && index < m_document.cameras.size()) {
        m_document.cameras.removeAt(index);
        rebuildCameraTable();
    }
}

void SystemSettingsScreen::replaceCamera(int index, const Camera &camera)
{
    if (index >= 0 && index < m_document.cameras.size()) {
        m_document.cameras[index] = camera;
        rebuildCameraTable();
    }
}

void SystemSettingsScreen::rebuildTables()
{
    rebuildCameraTable();
    rebuildAdcTable();
    rebuildUartTable();
}

void SystemSettingsScreen::replaceTable(
    QVBoxLayout *host, QPointer<QWidget> &current, const QString &name, KorvalisResposiveTable::Options options)
{
    // Expandable, with new flags: every row of the new table is closed.
    options.breakpoint = 768;
    options.expandable = true;
    options.expandedFlags = std::make_shared<QList<bool>>(options.rows.size(), false);
    auto *table = new KorvalisResposiveTable(std::move(options));
    table->setObjectName(name);
    // The old table may hold the button being handled: it goes once the event is over.
    if (current) {
        host->removeWidget(current);
        current->hide();
        current->deleteLater();
    }
    // current is a reference to the member, so the next call finds and replaces this table.
    current = table;
    host->addWidget(table);
}

void SystemSettingsScreen::changeRows(std::function<void(SystemSettingsDocument &document)> change)
{
    // The change and both rebuilds run after the editor's signal has returned, because the rebuild
    // replaces the table that holds the editor.
    QTimer::singleShot(0, this, [this, change = std::move(change)] {
        change(m_document);
        rebuildAdcTable();
        rebuildUartTable();
    });
}

void SystemSettingsScreen::rebuildAdcTable()
{
    KorvalisResposiveTable::Options options;
    options.columns = {
        numberColumn(QString(), QStringLiteral("name_adc_value")),
        numberColumn(trEn(QStringLiteral("MIN ADC DEĞERİ"), QStringLiteral("MIN ADC VALUE")),
            QStringLiteral("min_adc_raw_value")),
        numberColumn(trEn(QStringLiteral("MAX ADC DEĞERİ"), QStringLiteral("MAX ADC VALUE")),
            QStringLiteral("max_adc_raw_value")),
        numberColumn(QStringLiteral("RIPPLE FILTER"), QStringLiteral("ripple_filter_sample_count"),
            &RippleFilterOptions::sampleCountText),
        numberColumn(trEn(QStringLiteral("RIPPLE FILTRE OFFSET"), QStringLiteral("RIPPLE FILTER OFFSET")),
            QStringLiteral("ripple_filter_offset")),
    };
    for (const AdcSetting &row : m_document.adcSettings) {
        // The column keys must match the names used in each row's JSON, or the cells come out
        // empty.
        options.rows.append(JsonVariant::toVariantMap(row.toJson()));
    }
    options.expandedRowBuilder
        = [this](int index, const QVariantMap &row) -> QWidget * { return adcEditor(index, row); };
    replaceTable(m_adcTableLayout, m_adcTable, QStringLiteral("adcTable"), std::move(options));
}

AdcRowEditor *SystemSettingsScreen::adcEditor(int input, const QVariantMap &)
{
    // QList::value gives a default AdcSetting for an index out of range rather than failing.
    auto *editor = new AdcRowEditor(m_document.adcSettings.value(input));
    connect(editor, &AdcRowEditor::applied, this, [this, input](const AdcSetting &edited) {
        changeRows([input, edited](SystemSettingsDocument &document) { document.applyAdcRow(input, edited); });
    });
    connect(editor, &AdcRowEditor::defaultsRequested, this, [this, input] {
        changeRows([input](SystemSettingsDocument &document) { document.restoreDefaultAdcRow(input); });
    });
    connect(editor, &AdcRowEditor::oldValuesRequested, this,
        [this, input] { changeRows([input](SystemSettingsDocument &document) { document.restoreOldAdcRow(input); }); });
    // The field is guarded by a QPointer because the table, and the field with it, may be rebuilt
    // while the device is read.
    connect(editor, &AdcRowEditor::sampleRequested, this,
        [this, input](QLineEdit *field) { takeSample(input, QPointer<QLineEdit>(field)); });
    return editor;
}

void SystemSettingsScreen::rebuildUartTable()
{
    using namespace UartOptionNames;
    KorvalisResposiveTable::Options options;
    // The option tables live as long as the program.
    const auto named
        = [](const QMap<int, QString> &table) { return [names = &table](int value) { return nameOf(*names, value); }; };
    options.columns = {
        numberColumn(QString(), QStringLiteral("id"), named(interfaceTypes())),
        numberColumn(QStringLiteral("Baud Rate"), QStringLiteral("baudrate"), named(baudRates())),
        numberColumn(QStringLiteral("Word Length"), QStringLiteral("word_length"), named(wordLengths())),
        numberColumn(QStringLiteral("Parity"), QStringLiteral("parity"), named(parities())),
        numberColumn(QStringLiteral("Stop Bits"), QStringLiteral("stop_bits"), named(stopBits())),
        numberColumn(QStringLiteral("Flow Control"), QStringLiteral("flow_control"), named(flowControls())),
    };
    for (const UartSetting &row : m_document.uartSettings) {
        options.rows.append(JsonVariant::toVariantMap(row.toJson()));
    }
    options.expandedRowBuilder
        = [this](int index, const QVariantMap &row) -> QWidget * { return uartEditor(index, row); };
    replaceTable(m_uartTableLayout, m_uartTable, QStringLiteral("uartTable"), std::move(options));
}

QWidget *SystemSettingsScreen::uartEditor(int position, const QVariantMap &)
{
    // QList::value gives a default UartSetting for a position out of range.
    auto *editor = new UartRowEditor(m_document.uartSettings.value(position));
    connect(editor, &UartRowEditor::applied, this, [this, position](const UartSetting &edited) {
        changeRows([position, edited](SystemSettingsDocument &document) { document.applyUartRow(position, edited); });
    });
    connect(editor, &UartRowEditor::defaultsRequested, this, [this, position] {
        changeRows([position](SystemSettingsDocument &document) { document.restoreDefaultUartRow(position); });
    });
    return editor;
}

void SystemSettingsScreen::rebuildCameraTable()
{
    const ColorNotifire &colors = theme();
    const QColor text = colors.textcolore();

    // Drawn once for every row's button.
    const QIcon deleteIcon(AppIcons::deleteBin(deleteRed, 24));
    // Each button captures the index of its row. A removal rebuilds the table, so every button is
    // made again with its new index.
    const auto deleteButton = [this, deleteIcon](int index) {
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("deleteCameraButton"));
        const QString name = trEn(QStringLiteral("Kamerayı sil"), QStringLiteral("Delete camera"));
        button->setAccessibleName(name);
        button->setToolTip(name);
        button->setIcon(deleteIcon);
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this, index] { removeCamera(index); });
        return button;
    };
    // A field's text, or the column's title when the field is empty, drawn by the table: a label
    // per cell would make a long list of cameras thousands of widgets.
    const auto textColumn = [](const QString &title, const QString &key) {
        KorvalisResposiveTableColumn column;
        column.title = title;
        column.rowKey = key;
        // A camera with no IP shows "IP" in that cell, for example.
        column.displayText = [title](const QString &rowKey, const QVariantMap &row) {
            const QString value = row.value(rowKey).toString();
            return value.isEmpty() ? title : value;
        };
        return column;
    };

    KorvalisResposiveTable::Options options;
    options.columns = {
        textColumn(trEn(QStringLiteral("Kamera İsmi"), QStringLiteral("Camera Name")), QStringLiteral("name")),
        textColumn(QStringLiteral("IP"), QStringLiteral("ip")),
        textColumn(QStringLiteral("MJPEG Port"), QStringLiteral("mjpeg_port")),
        textColumn(QStringLiteral("RTSP Port"), QStringLiteral("rtsp_port")),
    };
    KorvalisResposiveTableColumn operation;
    operation.title = trEn(QStringLiteral("İşlemler"), QStringLiteral("Operation"));
    // The column reads the "index" that the row loop below inserts into each row.
    operation.rowKey = QStringLiteral("index");
    // On mobile the delete button appears in the card's header instead, through
    // mobileHeaderBuilder.
    operation.showOnMobile = false;
    operation.textAlign = Qt::AlignRight;
    // The right-aligned column puts the button at the cell's end.
    operation.cellBuilder = [deleteButton](const QString &rowKey, const QVariantMap &row) -> QWidget * {
        return deleteButton(row.value(rowKey).toInt());
    };
    options.columns.append(operation);

    // Only the rows the table shows are made; it tells how many more there are. Every camera is
    // kept and saved, shown or not.
    options.maximumRows = maximumCameraRows;
    // With more cameras than maximumCameraRows, only that many rows are built, while rowCount
    // still carries the full count.
    options.rowCount = m_document.cameras.size();
    const qsizetype shown = std::min<qsizetype>(m_document.cameras.size(), maximumCameraRows);
    for (qsizetype index = 0; index < shown; ++index) {
        QVariantMap row = JsonVariant::toVariantMap(m_document.cameras.at(index).toJson());
        // The position is stored in the row so that the edit form and the delete button act on the
        // right camera.
        row.insert(QStringLiteral("index"), static_cast<int>(index));
        options.rows.append(row);
    }
    options.expandedRowBuilder = [this](int, const QVariantMap &row) -> QWidget * {
        const int index = row.value(QStringLiteral("index")).toInt();
        // The form starts from the row's values, including the inserted "index", and hands back
        // the edited camera.
        return new CameraEditForm(row, [this, index](const Camera &camera) {
            // After the editor's own click has been handled: the rebuild removes the editor.
            QTimer::singleShot(0, this, [this, index, camera] { replaceCamera(index, camera); });
        });
    };
    // A card's header: the camera's name and its delete button.
    options.mobileHeaderBuilder = [deleteButton, text](int, const QVariantMap &row) -> QWidget * {
        auto *header = new QWidget;
        auto *layout = new QHBoxLayout(header);
        layout->setContentsMargins(0, 0, 0, 0);
        // The colour is the one read when the table was built; a theme change rebuilds the table
        // to update it.
        QLabel *name = plainLabel(row.value(QStringLiteral("name")).toString(), labelPixelSize, true);
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, text);
        name->setPalette(palette);
        layout->addWidget(name, 1);
        layout->addWidget(deleteButton(row.value(QStringLiteral("index")).toInt()));
        return header;
    };

    replaceTable(m_cameraTableLayout, m_cameraTable, QStringLiteral("cameraTable"), std::move(options));
}

void SystemSettingsScreen::showValues()
{
    const std::array<int, 4> ports { m_document.outputPort1Type, m_document.outputPort2Type, m_document.outputPort3Type,
        m_document.outputPort4Type };
    for (int port = 0; port < 4; ++port) {
        // Each setter fires its control's change signal, and the lambdas from buildSettingsContent
        // write the same value back into m_document.
        m_outputPortCombos[port]->setCurrentIndex(ports[port]);
    }
    m_cameraPowerSavingSwitch->setChecked(m_document.cameraPowerSavingEnabled);
    m_cameraPowerOutputCombo->setCurrentIndex(m_document.cameraPowerOutputIndex);
    m_cameraIdleTimeController->setText(m_document.cameraIdleTime);
    // A zone the table lacks shows no choice and is saved back unchanged.
    const QString zone = m_document.selectedTimeZone;
    // findData gives -1 for a zone that is not in the list, and the change lambda ignores -1.
    m_timeZoneCombo->setCurrentIndex(m_timeZoneCombo->findData(zone));
    // The id is restored in case any change signal above wrote a different zone.
    m_document.selectedTimeZone = zone;
    m_screenPowerSavingSwitch->setChecked(m_document.screenPowerSavingEnabled);
    m_panelCoverInputCombo->setCurrentIndex(m_document.panelCoverInputIndex);
    m_modbusTcpServerSwitch->setChecked(m_document.modbusTcpServerEnabled);
    m_modbusPortController->setText(m_document.modbusPort);
    m_modbusAddressController->setText(m_document.modbusAddress);
}

void SystemSettingsScreen::returnToDefault()
{
    // Only the plain controls are refreshed; the camera, ADC and UART tables are not rebuilt here.
    m_document.returnToDefault();
    showValues();
}

void SystemSettingsScreen::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QString text = StyleSheet::color(colors.textcolore());
    const QString field = StyleSheet::color(colors.containcolore1());
    // Labels and switches take the page's palette; only the dividers need a colour of their own.
    const QList<QFrame *> dividers = child()->findChildren<QFrame *>(QStringLiteral("divider"));
    for (QFrame *line : dividers) {
        line->setStyleSheet(
            QStringLiteral("QFrame { background: %1; border: none; }").arg(StyleSheet::color(colors.textcolore2())));
    }
    for (QLineEdit *edit : { m_cameraIdleTimeController, m_modbusPortController, m_modbusAddressController }) {
        InputDecoration decoration = getDefaultTextFieldDecoration(colors.secondaryText(), edit->placeholderText());
        decoration.contentPadding = QMargins(10, 8, 10, 8);
        edit->setStyleSheet(
            decoration.styleSheet(QStringLiteral("QLineEdit")) + QStringLiteral(" QLineEdit { color: %1; }").arg(text));
        QPalette palette = edit->palette();
        // The placeholder colour is set through the palette, separately from the style sheet.
        palette.setColor(QPalette::PlaceholderText, colors.secondaryText());
        edit->setPalette(palette);
    }
    // The four output combos and the other three dropdowns all share one decoration.
    QList<QComboBox *> boxes(m_outputPortCombos.cbegin(), m_outputPortCombos.cend());
    boxes << m_cameraPowerOutputCombo << m_timeZoneCombo << m_panelCoverInputCombo;
    InputDecoration dropdown = defaultDropdownInputDecoration();
    dropdown.contentPadding = QMargins(10, 6, 10, 6);
    for (QComboBox *box : boxes) {
        box->setStyleSheet(dropdown.styleSheet(QStringLiteral("QComboBox"))
            + QStringLiteral(" QComboBox { color: %1; } QComboBox QAbstractItemView { color: %1; background: %2; }")
                  .arg(text, StyleSheet::color(colors.bgcolore())));
    }
    const QString outlined = QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3;"
                                            " border-radius: 8px; padding: 6px 16px; }")
                                 .arg(text, field, StyleSheet::color(colors.textcolore2()));
    m_returnToDefaultButton->setStyleSheet(outlined);
    m_addCameraButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 4px; }").arg(text));
    // The add icon is always green, whatever the theme.
    m_addCameraButton->setIcon(AppIcons::addCircle(saveGreen, 24));
    // The save button keeps the same green background and white text in every theme.
    m_saveButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                                               " border-radius: 8px; padding: 6px 20px; font-weight: bold; }")
                                    .arg(saveGreen.name()));
}
