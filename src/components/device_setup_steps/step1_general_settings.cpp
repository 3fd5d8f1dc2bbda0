/*
 * Builds the first step of the setup wizard over the setup held by the device setup holder. Each
 * control writes through changeSetup, which copies the held setup, changes one field and hands the
 * whole setup back with setSetup. The holder's changed signal runs refresh, which updates the two
 * switches and the end-of-day display from the held setup; the description field is never written
 * back. The end-of-day value travels as stored UTC text: toLocal turns it into the shown local
 * time, and fromLocal turns a picked local time back into stored text. applyTheme colours the
 * card, fields and picker button, and it reads the placeholder that refresh sets.
 */
#include "components/device_setup_steps/step1_general_settings.h"

#include "components/app_icons.h"
#include "components/decorated_line_edit.h"
#include "components/held_field_text.h"
#include "components/input_decoration.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/selection_dialogs.h"
#include "components/style_sheet.h"
#include "components/switch_button.h"
#include "extension/end_of_day_time.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_setup_notifier.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Icon size of the end-of-day picker button.
constexpr int iconSize = 22;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceSetupNotifier &setupHolder()
{
    return AppContext::instance()->deviceSetupNotifier();
}

// The literals are UTF-8, so Turkish letters such as "ı" and "ş" survive the conversion.
QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// The local time the stored end-of-day time stands for; a stored text that is no time of day (an empty
// one from the logger) opens the picker at the default's local time.
QTime shownTime(const QString &stored)
{
    if (const std::optional<QTime> local = EndOfDayTime::toLocal(stored)) {
        return *local;
    }
    // With the default "20:59:00Z", the picker opens at 23:59 at UTC+3. If even the default cannot
    // be converted, it opens at midnight.
    return EndOfDayTime::toLocal(QStringLiteral("20:59:00Z")).value_or(QTime(0, 0));
}

// Every edit replaces the whole setup, so any field the change leaves alone keeps the value the
// holder had at that moment.
void changeSetup(const std::function<void(DeviceSetup &setup)> &change)
{
    DeviceSetupNotifier &holder = setupHolder();
    // This is a copy, not a reference, because setSetup replaces what the holder holds.
    DeviceSetup setup = holder.setupDetail().setup;
    change(setup);
    holder.setSetup(setup);
}

} // namespace

Step1_GeneralSettings::Step1_GeneralSettings(QWidget *parent)
    : QWidget(parent)
    , m_description(new DecoratedLineEdit)
    , m_saveSensorErrors(new SwitchButton)
    , m_waitForExactTime(new SwitchButton)
    , m_endOfDayTime(new QLineEdit)
{
    setObjectName(QStringLiteral("step1GeneralSettings"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("generalSettingsCard"));
    outer->addWidget(card);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);

    const QString descriptionLabel = text("Kurulum Açıklaması", "Setup Description");
    QLabel *descriptionTitle = plainLabel(descriptionLabel, 0, true);
    descriptionTitle->setObjectName(QStringLiteral("stepLabel"));
    m_description->setObjectName(QStringLiteral("setupDescriptionField"));
    // Drawn, not an action: the document icon only decorates the field.
    m_description->setIcon(AppIcons::document, &ColorNotifire::secondaryText);
    m_description->setAccessibleName(descriptionLabel);
    // A description longer than the field holds stays whole in the document until it is replaced or
    // cleared; the note under the field says so.
    HeldFieldText::set(m_description, setupHolder().setupDetail().setup.description);
    layout->addWidget(descriptionTitle);
    layout->addWidget(HeldFieldText::withNote(m_description));

    m_saveSensorErrors->setObjectName(QStringLiteral("saveSensorErrorsSwitch"));
    // switchLine also gives the switch its accessible name and description from the two texts.
    layout->addWidget(
        switchLine(m_saveSensorErrors, text("Sensör Hatalarını Veri Olarak Kaydet", "Save Sensor Errors as Record"),
            text("Sensörün kayıt etmiş olduğu filtrelenmemiş hatalı verileride kayıt etsin mi?",
                "Should it also record the unfiltered erroneous data recorded by the sensor?")));
    m_waitForExactTime->setObjectName(QStringLiteral("waitForExactTimeSwitch"));
    layout->addWidget(switchLine(m_waitForExactTime, text("Kayıt İçin Tam Saati Bekle", "Wait for Exact Time"),
        text("Cihaz sensörden gelen verileri kayıt edeceği zaman taam saati beklesin mi (Örn: 12.00 da kayıt edilir)",
            "Should the device wait for the exact time when it will record the data from the sensor (e.g. "
            "recorded at 12.00)")));

    // The end-of-day line: label and field side by side on wide windows, one below the other on narrow ones.
    const QString endOfDayLabel = text("Gün Sonu Alma Saati", "End of Day Pickup Time");
    auto *timeLine = new QWidget;
    auto *timeRow = new ResponsiveRow(timeLine);
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->setSpacing(8);
    QLabel *timeTitle = plainLabel(endOfDayLabel, 0, true);
    timeTitle->setObjectName(QStringLiteral("stepLabel"));
    timeTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_endOfDayTime->setObjectName(QStringLiteral("endOfDayTimeField"));
    // The field only displays a value; a time can only be chosen through the button next to it, so
    // typing and focus are both shut off.
    m_endOfDayTime->setReadOnly(true);
    m_endOfDayTime->setFocusPolicy(Qt::NoFocus);
    m_endOfDayTime->setAccessibleName(endOfDayLabel);
    auto *pick = new QToolButton;
    pick->setObjectName(QStringLiteral("endOfDayTimeButton"));
    pick->setCursor(Qt::PointingHandCursor);
    pick->setAutoRaise(true);
    pick->setIconSize(QSize(iconSize, iconSize));
    const QString pickText = text("Gün sonu alma saatini seç", "Pick the end of day time");
    pick->setAccessibleName(pickText);
    pick->setToolTip(pickText);
    auto *field = new QWidget;
    auto *fieldLayout = new QHBoxLayout(field);
    fieldLayout->setContentsMargins(0, 0, 0, 0);
    fieldLayout->addWidget(m_endOfDayTime, 1);
    fieldLayout->addWidget(pick);
    // On narrow windows each part takes all 12 columns and they stack; on wide ones they share a
    // row, 4 columns for the label and 8 for the field.
    timeRow->addWidget(timeTitle, { .xs = 12, .sm = 4 });
    timeRow->addWidget(field, { .xs = 12, .sm = 8 });
    layout->addWidget(timeLine);

    // Whatever changed the text (typing, paste, undo, assistive technology's set-text), the
    // description is what the field stands for: the whole one while it shows the cut copy again.
    // The step never sets the field's text again, so nothing comes back.
    connect(m_description, &QLineEdit::textChanged, this, [this] {
        // HeldFieldText::of gives the description the field stands for, which can be longer than
        // the text the field shows.
        const QString description = HeldFieldText::of(m_description);
        changeSetup([&description](DeviceSetup &setup) { setup.description = description; });
    });
    // The switch's new state goes to the holder; refresh later sets the switches from the holder
    // with setChecked.
    connect(m_saveSensorErrors, &SwitchButton::clicked, this,
        [](bool on) { changeSetup([on](DeviceSetup &setup) { setup.saveSensorErrorAsRecord = on; }); });
    connect(m_waitForExactTime, &SwitchButton::clicked, this,
        [](bool on) { changeSetup([on](DeviceSetup &setup) { setup.waitForExactTime = on; }); });
    connect(pick, &QToolButton::clicked, this, &Step1_GeneralSettings::textfiledtimepicker);
    // Changes to the held setup from anywhere, including this step's own writes, bring the
    // switches and the time display back in line with the holder.
    connect(&setupHolder(), &DeviceSetupNotifier::changed, this, &Step1_GeneralSettings::refresh);
    connect(&theme(), &ColorNotifire::changed, this, &Step1_GeneralSettings::applyTheme);

    // refresh must run before applyTheme, because applyTheme builds the time field's decoration
    // from the placeholder that refresh sets.
    refresh();
    applyTheme();
}

void Step1_GeneralSettings::textfiledtimepicker()
{
    // The picker opens at the local time of the held value. On OK, the picked local time is turned
    // into stored UTC text and written, and the display follows once the holder reports the
    // change.
    showTimePickerDialog(this, theme(), text("Saat Seçin", "Select Time"),
        shownTime(setupHolder().setupDetail().setup.endOfDayTime), text("İptal", "Cancel"), text("Tamam", "OK"),
        [](QTime time) {
            const QString stored = EndOfDayTime::fromLocal(time);
            changeSetup([&stored](DeviceSetup &setup) { setup.endOfDayTime = stored; });
        });
}

// The texts column takes the spare width and wraps; the switch keeps its own size at the right,
// centred vertically against two lines of text.
QWidget *Step1_GeneralSettings::switchLine(SwitchButton *toggle, const QString &title, const QString &explanation)
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    QLabel *titleLabel = plainLabel(title, 0, true);
    titleLabel->setObjectName(QStringLiteral("stepLabel"));
    titleLabel->setWordWrap(true);
    QLabel *explanationLabel = plainLabel(explanation);
    explanationLabel->setObjectName(QStringLiteral("stepExplanation"));
    explanationLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    texts->addWidget(explanationLabel);
    layout->addLayout(texts, 1);
    layout->addWidget(toggle, 0, Qt::AlignVCenter);
    toggle->setAccessibleName(title);
    toggle->setAccessibleDescription(explanation);
    return line;
}

void Step1_GeneralSettings::refresh()
{
    const DeviceSetup &setup = setupHolder().setupDetail().setup;
    m_saveSensorErrors->setChecked(setup.saveSensorErrorAsRecord);
    m_waitForExactTime->setChecked(setup.waitForExactTime);
    // The time is shown as placeholder text. When the stored text is no time of day the
    // placeholder is empty, and so is the accessible description.
    const std::optional<QTime> local = EndOfDayTime::toLocal(setup.endOfDayTime);
    const QString shown = local ? EndOfDayTime::displayText(*local) : QString();
    m_endOfDayTime->setPlaceholderText(shown);
    m_endOfDayTime->setAccessibleDescription(shown);
}

void Step1_GeneralSettings::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QString ink = StyleSheet::color(colors.textcolore());
    // The rules reach the card, the titles and the explanations through the object names given in
    // the constructor and in switchLine.
    setStyleSheet(
        QStringLiteral("#generalSettingsCard { background: %1; border-radius: 8px; }"
                       "QLabel#stepLabel { color: %2; } QLabel#stepExplanation { color: %3; }")
            .arg(StyleSheet::color(colors.getsecoundcontain()), ink, StyleSheet::color(colors.secondaryText())));
    getDefaultTextFieldDecoration(colors.secondaryText(),
        text("Kurulumun kısaca açıklamasını yazınız...", "Write a brief description of the setup..."))
        .apply(m_description);
    // The field shows its value as placeholder text, so the hint colour is the value's colour.
    getDefaultTextFieldDecoration(colors.textcolore(), m_endOfDayTime->placeholderText()).apply(m_endOfDayTime);
    // The cast gives the braced list one element type; DecoratedLineEdit is used here as a
    // QLineEdit.
    for (QLineEdit *field : { static_cast<QLineEdit *>(m_description), m_endOfDayTime }) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, colors.textcolore());
        palette.setColor(
            QPalette::PlaceholderText, field == m_endOfDayTime ? colors.textcolore() : colors.secondaryText());
        field->setPalette(palette);
    }
    // The button is no member, so it is found by object name; if it is not found, its icon and
    // style are left as they are.
    if (auto *pick = findChild<QToolButton *>(QStringLiteral("endOfDayTimeButton"))) {
        pick->setIcon(AppIcons::timeLapse(colors.textcolore(), iconSize));
        // A bare icon on the card, as the other icon buttons: no face of the toolkit's own.
        pick->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 4px; background: transparent; }"
                                           "QToolButton:focus { border: 1px solid %1; border-radius: 4px; }")
                                .arg(ink));
    }
}
