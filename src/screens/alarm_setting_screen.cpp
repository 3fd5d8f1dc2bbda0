/*
 * Shows the connected logger's alarm list as an editable table and sends the edited list back in
 * one request. getAlarmSettings reads the alarm settings document, then the setup detail named by
 * its setupId. Each step stores its result and calls rebuild, which replaces the whole table from
 * m_alarmSettingsResponse and m_setupDetail. Adding, removing and editing change only the held
 * list (removals also note the logger-side id in m_removedAlarmIds), and each is followed by
 * rebuild. acceptSendRequest asks first, then sendChanges posts the setup id, the removed ids and
 * the full list; on success the screen reads everything again.
 */
#include "screens/alarm_setting_screen.h"

#include "api/device_manager/settings_requests.h"
#include "api/device_manager/setup_requests.h"
#include "apimodels/json_variant.h"
#include "components/alarm_settings/alarm_edit_from.h"
#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/instant_value_tab_panel_item.h"
#include "components/korvalis_resposive_table.h"
#include "components/navigator.h"
#include "components/plain_label.h"
#include "components/style_sheet.h"
#include "constants/measurement_manager.h"
#include "extension/number_text.h"
#include "helpers/alarm_channel_description.h"
#include "helpers/sms_numbers.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/connected_device.h"
#include "providers/device_manager_notifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Pixel size of every square icon on this screen: the delete bins, the add icon and the approve
// check.
constexpr int iconSize = 22;
// ARGB colours: the approve button's background, and the delete icon with its focus border.
constexpr QRgb approveGreen = 0xFF4CAF50;
constexpr QRgb deleteRed = 0xFFF44336;

// The shared theme from the app context; colours are read from it at each call, and its changed
// signal drives rebuild.
ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// The device manager notifier; its changed signal triggers a rebuild, so the table follows device
// changes.
DeviceManagerNotifier &holder()
{
    return AppContext::instance()->deviceManagerNotifier();
}

// Picks the Turkish or English text through trEn; both come in as UTF-8 literals so the Turkish
// letters survive.
QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

QString titleText()
{
    return text("Alarm Ayarları", "Alarm Settings");
}

QString errorTitle()
{
    return text("Hata", "Error");
}

// Uses the localized message when AppLocalizations::of() returns an object, and the English
// fallback when it returns null.
QString couldNotReadText()
{
    const AppLocalizations *texts = AppLocalizations::of();
    return texts ? texts->alarm_setting_couldnt_read() : QStringLiteral("Alarm settings could not be read. Try again!");
}

// An alarm added on the screen: not on the logger yet (id -1) and without a channel.
AlarmSettings newAlarm()
{
    AlarmSettings alarm;
    alarm.alarmName = QStringLiteral("Alarm");
    // Starting type and stage of a new row; the table shows the type through alarmValueTypeNames,
    // so a key missing from that map reads N/A.
    alarm.alarmType = 2;
    alarm.channelId = -1;
    // remoteItemFromList relies on id -1 to leave an unsaved alarm out of m_removedAlarmIds when
    // it is removed before saving.
    alarm.id = -1;
    alarm.level = 1;
    alarm.resetValue = 0.0;
    alarm.smsResendInterval = 0;
    alarm.triggerValue = 0.0;
    return alarm;
}

// Word-wrapped label in the theme's text colour, used as the title of a mobile card.
QLabel *cellLabel(const QString &content)
{
    QLabel *label = plainLabel(content);
    label->setObjectName(QStringLiteral("alarmCell"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(theme().textcolore())));
    return label;
}

// Turns one field of a row map into table text. Rows come from AlarmSettings::toJson, so the keys
// are the JSON names. For example, level 2 gives "2. Stage" (or "2. Kademe"), trigger_value goes
// through formatReal, and sms_numbers are split and put one per line. Any key without its own case
// falls to QVariant::toString.
QString cellContent(const QString &rowKey, const QVariantMap &row, const std::optional<DeviceSetupDetail> &setup)
{
    const QVariant value = row.value(rowKey);
    if (rowKey == QLatin1String("channel_id")) {
        // Without the setup detail the channel cell stays empty rather than showing a bare id.
        return setup ? AlarmChannelDescription::tableCell(*setup, value.toInt()) : QString();
    }
    if (rowKey == QLatin1String("alarm_type")) {
        // A type number missing from the name map gives N/A instead of an empty cell.
        return MeasurementManager::alarmValueTypeNames().value(value.toInt(), QStringLiteral("N/A"));
    }
    if (rowKey == QLatin1String("level")) {
        return QString::number(value.toLongLong()) + QStringLiteral(". ") + text("Kademe", "Stage");
    }
    if (rowKey == QLatin1String("trigger_value") || rowKey == QLatin1String("reset_value")) {
        return formatReal(value.toDouble());
    }
    if (rowKey == QLatin1String("sms_numbers")) {
        return SmsNumbers::split(value.toString()).join(QLatin1Char('\n'));
    }
    if (rowKey == QLatin1String("sms_resend_interval")) {
        // The word is the same in both languages.
        return QString::number(value.toLongLong()) + QStringLiteral(" dakika");
    }
    return value.toString();
}

} // namespace

// Builds the fixed frame once: instant values, the heading with the add button, a holder whose
// layout receives each new table, and the approve line. Only the table is replaced later.
AlarmSettingScreen::AlarmSettingScreen(QWidget *parent)
    : TitledPage(titleText(), parent)
    , m_heading(plainLabel(QString(), 18, true))
    , m_addButton(new QPushButton)
    , m_tableHolder(new QWidget)
    , m_tableLayout(new QVBoxLayout(m_tableHolder))
    , m_approveButton(new QPushButton)
{
    setObjectName(QStringLiteral("alarmSettingScreen"));

    auto *instantValues = new InstantValueTabPanelItem;
    instantValues->setObjectName(QStringLiteral("instantValuesPanel"));

    auto *headingLine = new QWidget;
    headingLine->setObjectName(QStringLiteral("alarmHeadingLine"));
    auto *headingLayout = new QHBoxLayout(headingLine);
    headingLayout->setContentsMargins(0, 8, 0, 0);
    m_heading->setObjectName(QStringLiteral("alarmHeading"));
    m_heading->setWordWrap(true);
    m_addButton->setObjectName(QStringLiteral("addAlarmButton"));
    m_addButton->setCursor(Qt::PointingHandCursor);
    headingLayout->addWidget(m_heading, 1);
    headingLayout->addWidget(m_addButton);

    m_tableHolder->setObjectName(QStringLiteral("alarmTableHolder"));
    m_tableLayout->setContentsMargins(0, 0, 0, 0);
    // As tall as the rows: the approve button follows the table, the page's free room goes below.
    m_tableHolder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    m_approveButton->setObjectName(QStringLiteral("approveButton"));
    m_approveButton->setCursor(Qt::PointingHandCursor);
    auto *approveLine = new QWidget;
    auto *approveLayout = new QHBoxLayout(approveLine);
    approveLayout->setContentsMargins(0, 0, 0, 0);
    approveLayout->addStretch();
    approveLayout->addWidget(m_approveButton);

    // Page order from the top: instant values, heading line, table, approve line.
    addContent(instantValues);
    addContent(headingLine);
    addContent(m_tableHolder);
    addContent(approveLine);

    connect(m_addButton, &QPushButton::clicked, this, &AlarmSettingScreen::addAlarm);
    connect(m_approveButton, &QPushButton::clicked, this, &AlarmSettingScreen::acceptSendRequest);
    // Device, theme and locale changes all rebuild, since texts, colours and channel names are
    // baked into the table when it is built.
    connect(&holder(), &DeviceManagerNotifier::changed, this, &AlarmSettingScreen::rebuild);
    connect(&theme(), &ColorNotifire::changed, this, &AlarmSettingScreen::rebuild);
    connect(AppContext::instance(), &AppContext::localeChanged, this, &AlarmSettingScreen::rebuild);

    // Builds an empty table before any data, so the page already has its layout on the first
    // frame.
    rebuild();
    // The first frame shows the empty table; the reading starts after it.
    QTimer::singleShot(0, this, [this] { getAlarmSettings(); });
}

// Reads in two steps and rebuilds after each: first the settings list, then the setup it names by
// setupId. Until the second step ends the table has no rows, because rebuild needs both. m_busy
// stays true across both awaits. The loading dialog is closed on every path, including when the
// screen has gone.
QCoro::Task<> AlarmSettingScreen::getAlarmSettings()
{
    // The QPointer becomes null if the screen is deleted during an await; gone() checks it before
    // any member is touched.
    QPointer<AlarmSettingScreen> self(this);
    m_busy = true;
    // Address and token are taken once, so both requests go to the same device even if the
    // connection changes in between.
    const QString baseAddress = ConnectedDevice::baseAddress();
    const QString token = ConnectedDevice::token();
    const DialogHandle loading
        = showLoadingDialog(this, theme(), text("Alarm ayarları okunuyor..", "Reading alarm settings."));
    // A screen that has gone drops the reply; its dialog goes with it.
    const auto gone = [&self, &loading] {
        if (self && self->isShown()) {
            return false;
        }
        loading.close();
        return true;
    };
    // Ends a failed step: it clears the busy flag, closes the dialog and shows the general message
    // with the request's reason on the next line.
    const auto fail = [&self, &loading](const QString &why) {
        self->m_busy = false;
        loading.close();
        showErrorPopup(self, theme(), { .title = errorTitle(), .message = couldNotReadText() + QLatin1Char('\n') + why });
    };

    const Result<AlarmSettingsResponse> settings = co_await fetchAlarmSettingList(baseAddress, token);
    if (gone()) {
        co_return;
    }
    if (!settings) {
        fail(settings.error());
        co_return;
    }
    // The list is held before the setup arrives, so addAlarm works as soon as it is in; rebuild
    // still shows no rows until the setup is read.
    m_alarmSettingsResponse = *settings;
    // The removed ids belong to the list this document replaces: sent again, they would name alarms
    // the logger no longer has.
    m_removedAlarmIds.clear();
    rebuild();

    // Uses the setupId from this reply. If this read fails, the new list is kept along with
    // whatever setup detail was held before.
    const Result<DeviceSetupDetail> detail = co_await fetchDeviceSetupDetail(baseAddress, token, settings->setupId);
    if (gone()) {
        co_return;
    }
    if (!detail) {
        fail(detail.error());
        co_return;
    }
    m_setupDetail = *detail;
    m_removedAlarmIds.clear();
    rebuild();
    m_busy = false;
    loading.close();
}

// Without a document there is no setup id to save under, so the button does nothing. The new alarm
// goes at the end; once the list is longer than the table's maximum, it is counted but not shown.
void AlarmSettingScreen::addAlarm()
{
    if (!m_alarmSettingsResponse) {
        return;
    }
    m_alarmSettingsResponse->settings.append(newAlarm());
    rebuild();
}

// Removal waits for a yes in the question popup. The callback checks that the screen still exists
// and the index is still in range, because the list may have been reread or changed while the
// popup was open. The index is the row's position at the last rebuild.
void AlarmSettingScreen::remoteItemFromList(int index)
{
    showQuestionPopup(
        [self = QPointer(this), index] {
            if (!self || !self->m_alarmSettingsResponse || index < 0
                || index >= self->m_alarmSettingsResponse->settings.size()) {
                return;
            }
            QList<AlarmSettings> &alarms = self->m_alarmSettingsResponse->settings;
            const int id = alarms.at(index).id;
            // Only alarms that came from the logger are reported as removed, and each id only
            // once.
            if (id != -1 && !self->m_removedAlarmIds.contains(id)) {
                self->m_removedAlarmIds.append(id);
            }
            // Removing shifts the later rows down; the rebuild gives every row its new index, so
            // the delete buttons and edit forms stay in step.
            alarms.removeAt(index);
            self->rebuild();
        },
        this, text("Kaldırmak istediğinize emin misiniz", "Are you sure you want to remove it"), theme(),
        text("Kaldırılacak!", "To be removed!"));
}

// The confirmation callback holds a QPointer, so a screen deleted while the question is open sends
// nothing.
void AlarmSettingScreen::acceptSendRequest()
{
    // Without a document there is no setup to save for and nothing to send.
    if (!m_alarmSettingsResponse) {
        showInfoPopup(this, couldNotReadText(), theme(), errorTitle());
        return;
    }
    showQuestionPopup(
        [self = QPointer(this)] {
            if (self) {
                self->sendChanges();
            }
        },
        this, text("Yeni ayarlarınız uygulanacak, emin misiniz?", "Are you sure your new settings will be applied?"),
        theme(), text("Düzenleme", "Editting"));
}

// Sends one request with the setup id, the removed ids and the full current list, edited or not.
// After the success popup is closed, the screen reads the logger's alarms again, which replaces
// the list and clears the removed ids. On failure nothing held changes.
QCoro::Task<> AlarmSettingScreen::sendChanges()
{
    if (!m_alarmSettingsResponse) {
        co_return;
    }
    QPointer<AlarmSettingScreen> self(this);
    m_busy = true;
    const QString baseAddress = ConnectedDevice::baseAddress();
    const QString token = ConnectedDevice::token();
    const DialogHandle saving = showLoadingDialog(this, theme(), text("Kaydediliyor..", "Saving.."));
    const SetAlarmSettingRequestParams params { m_alarmSettingsResponse->setupId, m_removedAlarmIds,
        m_alarmSettingsResponse->settings };

    const Result<bool> saved = co_await fetchEditAlarmSettingList(baseAddress, token, params);
    // Closed before the shown check, so the dialog does not outlive the request.
    saving.close();
    if (!self || !self->isShown()) {
        co_return;
    }
    m_busy = false;
    if (!saved) {
        // The list and the removed ids stay as they are, so the user can approve again.
        showErrorPopup(this, theme(),
            { .title = errorTitle(),
                .message = text("Alarm ayarları kaydedilemedi. Tekrar deneyiniz!",
                               "Alarm settings could not be saved. Try again!")
                    + QLatin1Char('\n') + saved.error() });
        co_return;
    }
    const DialogHandle done = showInfoPopup(
        this, text("Alarm ayarları kaydedildi.", "Alarm settings saved."), theme(), text("Başarılı", "Successful"));
    // The reread starts only after the user closes the success popup; a screen left in the
    // meantime skips it.
    co_await done.closed();
    if (!self || !self->isShown()) {
        co_return;
    }
    co_await getAlarmSettings();
}

// Called from an edit form's callback with the row position the form was built for. Out-of-range
// indexes are ignored, since a reread or a removal may have shrunk the list since then.
void AlarmSettingScreen::applyAlarm(int index, const AlarmSettings &alarm)
{
    if (!m_alarmSettingsResponse || index < 0 || index >= m_alarmSettingsResponse->settings.size()) {
        return;
    }
    m_alarmSettingsResponse->settings[index] = alarm;
    rebuild();
}

// Replaces the table wholesale from the held list and setup; no cell is updated in place. When
// Turkish is on, the heading is uppercased with Turkish rules, so i becomes İ rather than I.
void AlarmSettingScreen::rebuild()
{
    const QString title = titleText();
    m_heading->setText(AppLocalizations::isTurkish() ? QLocale(QLocale::Turkish).toUpper(title) : title.toUpper());

    KorvalisResposiveTable::Options options;
    const TextStyle bold { .bold = true };
    // The table draws the texts itself: a thousand rows of labels would hold the window for a second.
    const KorvalisResposiveTableColumn::DisplayText textCell
        = [this](const QString &rowKey, const QVariantMap &row) { return cellContent(rowKey, row, m_setupDetail); };
    // Adds a text column whose cell text comes from cellContent for the given rowKey.
    const auto column = [&](const char *turkish, const char *english, const char *rowKey) {
        options.columns.append({ .title = text(turkish, english),
            .rowKey = QString::fromLatin1(rowKey),
            .headerStyle = bold,
            .displayText = textCell });
    };
    column("Alarm İsmi", "Alarm Name", "alarm_name");
    column("Hedef Kanal", "Target Channel", "channel_id");
    column("Alarm Tipi", "Alarm Type", "alarm_type");
    column("Alarm Kademe", "Alarm Stage", "level");
    column("Tetiklenme Değeri", "Trigger Value", "trigger_value");
    column("Reset Değeri", "Reset Value", "reset_value");
    column("Sms Numaraları", "Sms Numbers", "sms_numbers");
    column("Sms Tekrarlanma Süresi", "Sms Repeat Time", "sms_resend_interval");
    // The operations column holds the delete button. It is hidden in the mobile layout, where
    // rowHeader puts the button in each card's header instead.
    options.columns.append({ .title = text("İşlemler", "Operation"),
        .rowKey = QStringLiteral("id"),
        .showOnMobile = false,
        .textAlign = Qt::AlignRight,
        .headerStyle = bold,
        .cellBuilder = [this](const QString &, const QVariantMap &row) -> QWidget * {
            return deleteButton(
                row.value(QStringLiteral("index")).toInt(), row.value(QStringLiteral("alarm_name")).toString());
        } });

    // Rows need the setup: without it no channel could be named or chosen. Only the rows the table
    // shows are made; it tells how many more there are, and saving sends them all.
    if (m_alarmSettingsResponse && m_setupDetail) {
        const QList<AlarmSettings> &alarms = m_alarmSettingsResponse->settings;
        const qsizetype shown = std::min<qsizetype>(alarms.size(), options.maximumRows);
        for (qsizetype index = 0; index < shown; ++index) {
            QVariantMap row = JsonVariant::toVariantMap(alarms.at(index).toJson());
            // The position is stored in the row so the cell builder, the expanded form and the
            // mobile header can find the alarm in the list.
            row.insert(QStringLiteral("index"), int(index));
            options.rows.append(row);
        }
        options.rowCount = alarms.size();
    }
    options.breakpoint = 768;
    options.expandable = true;
    // Opening a row builds an AlarmEditFrom for it. Its callback writes the edited alarm back at
    // the row's index through applyAlarm, which rebuilds and so closes the row. No form is made
    // without the setup detail.
    options.expandedRowBuilder = [this](int, const QVariantMap &row) -> QWidget * {
        if (!m_setupDetail) {
            return nullptr;
        }
        const int index = row.value(QStringLiteral("index")).toInt();
        return new AlarmEditFrom(row, *m_setupDetail, [self = QPointer(this), index](const AlarmSettings &alarm) {
            if (self) {
                self->applyAlarm(index, alarm);
            }
        });
    };
    options.mobileHeaderBuilder = [this](int index, const QVariantMap &row) { return rowHeader(index, row); };
    // A fresh list at every build: each rebuild closes every open row.
    options.expandedFlags = std::make_shared<QList<bool>>(options.rows.size(), false);
    options.headerTextStyle = bold;

    // The old table is hidden and detached at once so it leaves the layout now. deleteLater frees
    // it only after the current event, which may be running inside one of its own buttons or
    // forms.
    if (m_table) {
        m_table->hide();
        m_table->setParent(nullptr);
        m_table->deleteLater();
    }
    m_table = new KorvalisResposiveTable(std::move(options));
    m_table->setObjectName(QStringLiteral("alarmTable"));
    m_tableLayout->addWidget(m_table);
    // Runs after each rebuild, so the holder and the button texts pick up the current colours and
    // language.
    applyTheme();
}

// Card header for the mobile layout: the alarm name fills the free width, followed by the delete
// button for the same position.
QWidget *AlarmSettingScreen::rowHeader(int index, const QVariantMap &row)
{
    auto *header = new QWidget;
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(8, 0, 0, 0);
    const QString name = row.value(QStringLiteral("alarm_name")).toString();
    QLabel *title = cellLabel(name);
    title->setObjectName(QStringLiteral("alarmCardTitle"));
    layout->addWidget(title, 1);
    layout->addWidget(deleteButton(index, name));
    return header;
}

// The index is captured by value and holds only until the next rebuild, which makes new buttons
// anyway. The accessible name adds a shortened alarm name so screen readers can tell the rows'
// buttons apart.
QPushButton *AlarmSettingScreen::deleteButton(int index, const QString &alarmName)
{
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("deleteAlarmButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(AppIcons::deleteBin(QColor::fromRgba(deleteRed), iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    const QString removeText = text("Kaldır", "Remove");
    button->setToolTip(removeText);
    button->setAccessibleName(removeText + QLatin1Char(' ') + Tools::shortened(alarmName));
    connect(button, &QPushButton::clicked, this, [this, index] { remoteItemFromList(index); });
    return button;
}

// Sets the texts, icons and style sheets that depend on the theme and language; because rebuild
// calls it, a locale change also reaches the button texts.
void AlarmSettingScreen::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QColor ink = colors.textcolore();
    m_heading->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(ink)));
    // One style for every row's delete button: a thousand style sheets of their own would take a
    // second to read.
    // Set once: setting it again would style every row anew at each rebuild.
    const QString deleteStyle
        = QStringLiteral("QPushButton#deleteAlarmButton { border: none; padding: 4px; background: transparent; }"
                         "QPushButton#deleteAlarmButton:focus { border: 1px solid %1; border-radius: 4px; }")
              .arg(QColor::fromRgba(deleteRed).name());
    if (m_tableHolder->styleSheet() != deleteStyle) {
        m_tableHolder->setStyleSheet(deleteStyle);
    }

    m_addButton->setText(text("Alarm Ekle", "Add Alarm"));
    m_addButton->setAccessibleName(m_addButton->text());
    m_addButton->setIcon(AppIcons::addCircle(ink, iconSize));
    m_addButton->setIconSize(QSize(iconSize, iconSize));
    m_addButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                              " padding: 6px 8px; font-weight: bold; }"
                                              "QPushButton:focus { border: 1px solid %1; border-radius: 6px; }")
                                   .arg(StyleSheet::color(ink)));

    m_approveButton->setText(text("Değişiklikleri Onayla", "Approve Changes"));
    m_approveButton->setAccessibleName(m_approveButton->text());
    m_approveButton->setIcon(AppIcons::check(Qt::white, iconSize));
    m_approveButton->setIconSize(QSize(iconSize, iconSize));
    m_approveButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                                                  " border-radius: 6px; padding: 10px 18px; font-weight: bold; }"
                                                  "QPushButton:focus { border: 2px solid %2; padding: 8px 16px; }")
                                       .arg(QColor::fromRgba(approveGreen).name(), StyleSheet::color(ink)));
}

// True only while a Navigator is found for the screen and still holds it; the coroutines use it to
// drop replies once the page has been left.
bool AlarmSettingScreen::isShown() const
{
    const Navigator *navigator = Navigator::of(this);
    return navigator && navigator->contains(this);
}
