/*
 * Builds one alarm's edit form from the row's values: a name field, channel and type lists, stage,
 * trigger, reset and SMS repeat fields and an SMS number editor, two to a line on wide screens,
 * with Apply below. The lists keep their picked values in m_channelId and m_alarmType, which the
 * constructor seeds and each user pick updates. apply() reads those members and the fields, stops
 * at the first missing choice or unreadable number with an error popup, and otherwise builds an
 * AlarmSettings for onApply.
 */
#include "components/alarm_settings/alarm_edit_from.h"

#include "components/alarm_settings/sms_number_list_editor.h"
#include "components/dialogs.h"
#include "components/dropdown_behavior.h"
#include "components/held_field_text.h"
#include "components/info_popup_button.h"
#include "components/input_decoration.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/style_sheet.h"
#include "components/text_input_filter.h"
#include "constants/measurement_manager.h"
#include "enums/alarm_type.h"
#include "extension/number_text.h"
#include "helpers/alarm_channel_description.h"
#include "helpers/sms_numbers.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <utility>

namespace {

// The value of the entry that stands for no choice in both lists; apply refuses any negative
// value, so it must stay below zero.
constexpr int noChoice = -1;
// Minimum height, in pixels, of every text field and choice list.
constexpr int fieldHeight = 48;
// Longest alarm name the name filter lets through, in characters.
constexpr int longestName = 50;
// At most five digits for the stage: 99999 is the largest it can take.
constexpr int longestStage = 5;
// Ink of the no-choice entry, in the popup and in a closed list showing it.
constexpr QRgb choiceRed = 0xFFF44336;
// Background of the Apply button.
constexpr QRgb applyGreen = 0xFF4CAF50;
// Two labelled fields a line from the table's breakpoint up, one a line below it.
constexpr ResponsiveSpans halfLine { .xs = 12, .sm = 12, .md = 6 };

// The one ColorNotifire the application context holds; every colour in the form is read from it.
ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// Picks the Turkish or English text with trEn; both literals are read as UTF-8, so the Turkish
// letters in them survive.
QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

QList<TextInputFilter::Filter> decimalFilters()
{
    // A sign, digits, a point and at most four decimals: 12.345678 becomes 12.3456.
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]*\\.?[0-9]{0,4}"));
    // Every part of the pattern is optional, so it matches at the start of any text, if only with
    // an empty lead: "abc" matches "".
    return { TextInputFilter::leadingMatch(decimal) };
}

// Reads the whole text as a 64-bit integer; an empty text, a sign alone or "12a" fails and gives
// no value, which apply refuses.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> decimalNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // JSON has no infinity: such a value could not be sent.
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace

// Each field is built and seeded from its row key first, then laid into the responsive row, so
// every member pointer is set before any signal is connected.
AlarmEditFrom::AlarmEditFrom(
    const QVariantMap &row, const DeviceSetupDetail &setupDetail, ApplyCallback onApply, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
    , m_setupDetail(setupDetail)
    , m_onApply(std::move(onApply))
{
    // The palette's Window colour is painted only with autoFillBackground on; the form takes the
    // theme's expanded-table colour.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme().ColoreExpandedTable());
    setPalette(palette);

    const QString nameLabel = text("Alarm İsmi", "Alarm Name");
    m_nameField = textField(QStringLiteral("alarmNameField"), nameLabel, text("alarm adı giriniz", "enter alarm name"),
        row.value(QStringLiteral("alarm_name")).toString());
    // keepOnly limits the name to ASCII letters, digits and spaces, and maxLength to 50
    // characters.
    TextInputFilter::install(m_nameField,
        { TextInputFilter::maxLength(longestName), TextInputFilter::turkishCharacters(),
            TextInputFilter::keepOnly(QRegularExpression(QStringLiteral("[0-9a-zA-Z ]"))) });

    const QString channelLabel = text("Hedef Kanal", "Target Channel");
    m_channelList = choiceList(QStringLiteral("targetChannelDropdown"), channelLabel);
    // The no-choice entry comes first, at index 0, which selectChoice falls back to.
    addChoice(m_channelList, noChoice, AlarmChannelDescription::noChoiceText());
    for (const DeviceChannel &channel : std::as_const(m_setupDetail.channels)) {
        addChoice(m_channelList, channel.id, getTargetChannelDesc(channel.id));
    }
    // A channel the setup does not have counts as no choice.
    m_channelId = row.value(QStringLiteral("channel_id")).toInt();
    selectChoice(m_channelList, m_channelId);
    // Read back from the list: a row channel of 7 that the setup lacks leaves index 0 selected, so
    // m_channelId becomes -1 and apply refuses it.
    m_channelId = m_channelList->currentData().toInt();

    const QString typeLabel = text("Alarm Tipi", "Alarm Type");
    m_typeList = choiceList(QStringLiteral("alarmTypeDropdown"), typeLabel);
    addChoice(m_typeList, noChoice, AlarmChannelDescription::noChoiceText());
    const QMap<int, QString> typeNames = MeasurementManager::alarmValueTypeNames();
    // Only these three types are offered; any other row type falls back to the no-choice entry, as
    // an unknown channel does.
    for (const AlarmType type : { AlarmType::AlarmType_NoType, AlarmType::AlarmType_GreaterThanOrEqual,
             AlarmType::AlarmType_LessThanOrEqual }) {
        const int value = std::to_underlying(type);
        // A type with no name in the measurement table shows as N/A but can still be picked.
        addChoice(m_typeList, value, typeNames.value(value, QStringLiteral("N/A")));
    }
    m_alarmType = row.value(QStringLiteral("alarm_type")).toInt();
    selectChoice(m_typeList, m_alarmType);
    // As for the channel, an unknown row type leaves m_alarmType at -1.
    m_alarmType = m_typeList->currentData().toInt();

    const QString levelLabel = text("Alarm Kademe", "Alarm Stage");
    m_levelField
        = textField(QStringLiteral("alarmStageField"), levelLabel, text("alarm kademesi giriniz", "enter stage level"),
            QString::number(row.value(QStringLiteral("level")).toLongLong()));
    TextInputFilter::install(m_levelField, { TextInputFilter::maxLength(longestStage), TextInputFilter::digitsOnly() });

    const QString triggerLabel = text("Tetiklenme Değeri", "Trigger Value");
    m_triggerValueField = textField(QStringLiteral("triggerValueField"), triggerLabel,
        text("tetiklenme değeri giriniz", "enter trigger value"),
        formatReal(row.value(QStringLiteral("trigger_value")).toDouble()));
    TextInputFilter::install(m_triggerValueField, decimalFilters());

    const QString resetLabel = text("Reset Değeri", "Reset Value");
    m_resetValueField
        = textField(QStringLiteral("resetValueField"), resetLabel, text("reset değeri giriniz", "enter reset value"),
            formatReal(row.value(QStringLiteral("reset_value")).toDouble()));
    TextInputFilter::install(m_resetValueField, decimalFilters());

    // The row's stored SMS numbers are split into a list for the editor; apply joins the editor's
    // list back with SmsNumbers::join.
    m_smsNumbers = new SmsNumberListEditor(SmsNumbers::split(row.value(QStringLiteral("sms_numbers")).toString()));

    const QString repeatLabel = text("Sms Tekrarlanma Süresi", "Sms Repeat Time");
    m_smsResendIntervalField = textField(QStringLiteral("smsRepeatTimeField"), repeatLabel,
        text("dakika cinsinden süre giriniz", "enter duration in minutes"),
        QString::number(row.value(QStringLiteral("sms_resend_interval")).toLongLong()));
    TextInputFilter::install(m_smsResendIntervalField, { TextInputFilter::digitsOnly() });

    // Cells are added in reading order; where halfLine gives each cell half a line they pair up as
    // name and channel, type and stage, trigger and reset, SMS numbers and repeat time.
    auto *fields = new ResponsiveRow;
    fields->setSpacing(16);
    fields->addWidget(labelledCell(nameLabel,
                          text("Alarm durumunu bildiren sms,bildirim vb. iletilerde gösterilecek genel ad.",
                              "Alarm name to be written in the sms sent to the phone in case of alarm"),
                          HeldFieldText::withNote(m_nameField)),
        halfLine);
    fields->addWidget(labelledCell(channelLabel,
                          text("Alarm değerinin hangi kanal verisi ile karşılaştırılacağını belirtir.",
                              "Alarm will be triggered based on data from which channel's data"),
                          m_channelList),
        halfLine);
    fields->addWidget(labelledCell(typeLabel, QString(), m_typeList), halfLine);
    fields->addWidget(labelledCell(levelLabel, QString(), m_levelField), halfLine);
    fields->addWidget(labelledCell(triggerLabel, QString(), m_triggerValueField), halfLine);
    fields->addWidget(labelledCell(resetLabel, QString(), m_resetValueField), halfLine);
    fields->addWidget(labelledCell(text("Sms Numaraları", "Sms Numbers"), QString(), m_smsNumbers), halfLine);
    fields->addWidget(labelledCell(repeatLabel, QString(), m_smsResendIntervalField), halfLine);

    m_applyButton = new QPushButton(text("Uygula", "Apply"));
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    m_applyButton->setAccessibleName(m_applyButton->text());
    m_applyButton->setCursor(Qt::PointingHandCursor);
    // On focus the border grows to 2px while the padding shrinks by 2px on each side, 10 to 8 and
    // 24 to 22, so the button keeps its size.
    m_applyButton->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                       " border-radius: 6px; padding: 10px 24px; font-weight: bold; }"
                       "QPushButton:focus { border: 2px solid %2; padding: 8px 22px; }")
            .arg(QColor::fromRgba(applyGreen).name(), StyleSheet::color(theme().textcolore())));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 16, 8, 16);
    layout->setSpacing(16);
    layout->addLayout(fields);
    auto *applyLine = new QHBoxLayout;
    // Side margins of 8 match those of each labelled cell, lining the button up with the fields'
    // right edge.
    applyLine->setContentsMargins(8, 0, 8, 0);
    applyLine->addStretch();
    applyLine->addWidget(m_applyButton);
    layout->addLayout(applyLine);

    // activated fires only on a user's pick, not on the constructor's setCurrentIndex, so the
    // seeding above sets the two members by hand.
    connect(m_channelList, &QComboBox::activated, this, [this] {
        m_channelId = m_channelList->currentData().toInt();
        showChoiceColour(m_channelList);
    });
    connect(m_typeList, &QComboBox::activated, this, [this] {
        m_alarmType = m_typeList->currentData().toInt();
        showChoiceColour(m_typeList);
    });
    connect(m_applyButton, &QPushButton::clicked, this, &AlarmEditFrom::apply);
}

QString AlarmEditFrom::getTargetChannelDesc(int channelId) const
{
    // The list shows this text cut by Tools::shortened; the full text comes from here.
    return AlarmChannelDescription::listEntry(m_setupDetail, channelId);
}

void AlarmEditFrom::apply()
{
    // Checks run in the form's order, channel, type, stage, trigger, reset, repeat time, and stop
    // at the first failure, so only one error shows at a time; m_channelId is -1 while no channel
    // is picked.
    if (m_channelId < 0) {
        refuse(text("Lütfen hedef kanal seçiniz!", "Please select the target channel!"));
        return;
    }
    // The logger knows the types 0 to 2 only; "no choice" cannot be sent as one.
    if (m_alarmType < 0) {
        refuse(text("Lütfen alarm tipini seçiniz!", "Please select the alarm type!"));
        return;
    }
    // Wraps the field's label, in the current language, in the shared message: an empty stage
    // gives "Please enter a valid number for "Alarm Stage"!".
    const auto invalidNumber = [this](const char *turkish, const char *english) {
        refuse(trEn(QStringLiteral("Lütfen \"%1\" için geçerli bir sayı giriniz!"),
            QStringLiteral("Please enter a valid number for \"%1\"!"))
                   .arg(text(turkish, english)));
    };
    const std::optional<qint64> level = wholeNumber(m_levelField->text());
    if (!level) {
        invalidNumber("Alarm Kademe", "Alarm Stage");
        return;
    }
    const std::optional<double> trigger = decimalNumber(m_triggerValueField->text());
    if (!trigger) {
        invalidNumber("Tetiklenme Değeri", "Trigger Value");
        return;
    }
    const std::optional<double> reset = decimalNumber(m_resetValueField->text());
    if (!reset) {
        invalidNumber("Reset Değeri", "Reset Value");
        return;
    }
    const std::optional<qint64> interval = wholeNumber(m_smsResendIntervalField->text());
    if (!interval) {
        invalidNumber("Sms Tekrarlanma Süresi", "Sms Repeat Time");
        return;
    }

    AlarmSettings alarm;
    // The name comes from HeldFieldText::of, the whole held text rather than the cut copy the
    // field may show, and passes through Tools::removeWhiteSpace.
    alarm.alarmName = Tools::removeWhiteSpace(HeldFieldText::of(m_nameField));
    alarm.alarmType = m_alarmType;
    alarm.channelId = m_channelId;
    // The id cannot be edited; it is carried over from the row.
    alarm.id = m_row.value(QStringLiteral("id")).toInt();
    alarm.level = *level;
    alarm.resetValue = *reset;
    alarm.smsNumbers = SmsNumbers::join(m_smsNumbers->numbers());
    alarm.smsResendInterval = *interval;
    alarm.triggerValue = *trigger;
    // With an empty callback a passed check ends with nothing handed on.
    if (m_onApply) {
        m_onApply(alarm);
    }
}

QComboBox *AlarmEditFrom::choiceList(const QString &objectName, const QString &accessibleName)
{
    auto *list = new QComboBox;
    list->setObjectName(objectName);
    list->setAccessibleName(accessibleName);
    list->setMinimumHeight(fieldHeight);
    // Long channel names are cut with an ellipsis rather than widening the form.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // At least eight characters wide, however short or long its entries.
    list->setMinimumContentsLength(8);
    // The popup view cuts long entries at the right as well.
    list->view()->setTextElideMode(Qt::ElideRight);
    StyleSheet::makeInnerPiecesStylable(list);
    DropdownBehavior::applyFormBehavior(list);
    return list;
}

void AlarmEditFrom::addChoice(QComboBox *list, int value, const QString &entry)
{
    // Entries are cut with Tools::shortened before they show; the value rides as the item's user
    // data, read back with currentData.
    list->addItem(Tools::shortened(entry), value);
    if (value == noChoice) {
        // count() - 1 is the item just added; only the no-choice entry is painted choiceRed in the
        // popup.
        list->setItemData(list->count() - 1, QColor::fromRgba(choiceRed), Qt::ForegroundRole);
    }
}

void AlarmEditFrom::selectChoice(QComboBox *list, int value)
{
    // findData gives -1 for a value not in the list, which selects the no-choice entry at 0.
    const int index = list->findData(value);
    list->setCurrentIndex(index < 0 ? 0 : index);
    // setCurrentIndex emits no activated, so the colour is set here by hand.
    showChoiceColour(list);
}

void AlarmEditFrom::showChoiceColour(QComboBox *list)
{
    const ColorNotifire &colors = theme();
    // The closed list shows its text in choiceRed while no choice is picked and in the theme's
    // text colour otherwise; the popup always uses the text colour.
    const QColor ink = list->currentData().toInt() == noChoice ? QColor::fromRgba(choiceRed) : colors.textcolore();
    // The whole style sheet is set anew on each call, so the decoration's rules are repeated ahead
    // of the colours rather than piling up.
    list->setStyleSheet(defaultDropdownInputDecoration().styleSheet(QStringLiteral("QComboBox"))
        + QStringLiteral(" QComboBox { color: %1; } QComboBox QAbstractItemView { color: %2; background: %3; }")
              .arg(StyleSheet::color(ink), StyleSheet::color(colors.textcolore()),
                  StyleSheet::color(colors.containcolore1())));
}

QLineEdit *AlarmEditFrom::textField(
    const QString &objectName, const QString &label, const QString &hint, const QString &initial)
{
    auto *field = new QLineEdit;
    // Every field is filled through HeldFieldText::set, the same helper whose of() apply reads the
    // name from.
    HeldFieldText::set(field, initial);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    field->setMinimumHeight(fieldHeight);
    const ColorNotifire &colors = theme();
    const InputDecoration decoration = getDefaultTextFieldDecoration(colors.secondaryText(), hint);
    decoration.apply(field);
    // The decoration's style sheet is extended with the theme's text colour for the typed text.
    field->setStyleSheet(decoration.styleSheet(QStringLiteral("QLineEdit"))
        + QStringLiteral(" QLineEdit { color: %1; }").arg(StyleSheet::color(colors.textcolore())));
    // Shown from the start, before the cursor reaches the end.
    field->setCursorPosition(0);
    return field;
}

// A cell is a heading line (an info button when help is given, then the wrapping label) over the
// control, with a stretch below that keeps heading and control at the top when its line is taller.
QWidget *AlarmEditFrom::labelledCell(const QString &label, const QString &help, QWidget *control)
{
    auto *cell = new QWidget;
    auto *layout = new QVBoxLayout(cell);
    // The row leaves no room between its columns; each cell keeps half of it on either side.
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(6);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(4);
    if (!help.isEmpty()) {
        heading->addWidget(new InfoPopupButton(help));
    }
    QLabel *title = plainLabel(label, 0, true);
    title->setObjectName(QStringLiteral("formLabel"));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(theme().textcolore())));
    title->setWordWrap(true);
    // Stretch 1 gives the label all the spare width, keeping the info button at its natural size
    // beside it.
    heading->addWidget(title, 1);
    layout->addLayout(heading);
    layout->addWidget(control);
    layout->addStretch();
    return cell;
}

void AlarmEditFrom::refuse(const QString &message)
{
    // Each refusal shows in an info popup over this form, titled Error in the current language.
    showInfoPopup(this, message, theme(), text("Hata", "Error"));
}
