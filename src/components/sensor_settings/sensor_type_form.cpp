/*
 * Provides the frame shared by the sensor settings forms: a title and divider, a responsive grid
 * of labelled fields, a column of extra sections, then the Cancel and Apply buttons. apply() asks
 * the subclass's settingsText() for the text and passes it on only when one comes back. refuse()
 * shows the error dialog and returns nullopt, so a check can end with "return refuse(...)".
 * Helpers build decorated number fields and dropdowns, and the style sheet is rebuilt from the
 * theme at construction and on each theme change.
 */
#include "components/sensor_settings/sensor_type_form.h"

#include "components/choice_dropdown.h"
#include "components/dialogs.h"
#include "components/input_decoration.h"
#include "components/number_field.h"
#include "components/plain_label.h"
#include "components/row_form_buttons.h"
#include "components/style_sheet.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

} // namespace

SensorTypeForm::SensorTypeForm(ApplyCallback onApply, CancelCallback onCancel, QWidget *parent)
    : QWidget(parent)
    , m_onApply(std::move(onApply))
    , m_onCancel(std::move(onCancel))
    , m_fields(new ResponsiveRow)
    , m_sections(new QVBoxLayout)
{
    setObjectName(QStringLiteral("sensorTypeForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(12);

    QLabel *title = plainLabel(Tools::toUpperInvariant(trEn(QStringLiteral("Sensör'e Özel Ayarlar"),
                                   QStringLiteral("Sensor Specific Settings"))),
        16, true);
    title->setObjectName(QStringLiteral("sensorFormTitle"));
    title->setWordWrap(true);
    // The title is at index 0 and the divider at 1; addNotice() inserts at 2 and relies on this
    // order.
    layout->addWidget(title);
    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("sensorFormDivider"));
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);

    m_fields->setSpacing(12);
    m_fields->setHorizontalSpacing(12);
    layout->addLayout(m_fields);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(12);
    layout->addLayout(m_sections);

    QPushButton *cancel = nullptr;
    QPushButton *apply = nullptr;
    // create() fills cancel and apply through its out-parameters, so they are set before the
    // connects below use them.
    layout->addWidget(RowFormButtons::create(&cancel, &apply));

    connect(cancel, &QPushButton::clicked, this, &SensorTypeForm::cancel);
    connect(apply, &QPushButton::clicked, this, &SensorTypeForm::apply);
    connect(&theme(), &ColorNotifire::changed, this, &SensorTypeForm::applyTheme);
    // Called once directly, so the colours are set before any theme change arrives.
    applyTheme();
}

void SensorTypeForm::apply()
{
    // A refused check gives nullopt and ends here without a callback; an empty apply callback also
    // drops the text.
    const std::optional<QString> settings = settingsText();
    if (settings && m_onApply) {
        m_onApply(*settings);
    }
}

void SensorTypeForm::cancel()
{
    if (m_onCancel) {
        m_onCancel();
    }
}

std::nullopt_t SensorTypeForm::refuse(const QString &message, const QString &title)
{
    // An empty title gives the localized "Error".
    showErrorPopup(this, theme(),
        { .title = title.isEmpty() ? trEn(QStringLiteral("Hata"), QStringLiteral("Error")) : title,
            .message = message });
    return std::nullopt;
}

void SensorTypeForm::addSection(QWidget *section)
{
    m_sections->addWidget(section);
}

void SensorTypeForm::addNotice(const QString &text)
{
    QLabel *notice = plainLabel(text, 0, true);
    notice->setObjectName(QStringLiteral("sensorFormNotice"));
    notice->setWordWrap(true);
    // A fixed red regardless of the theme, since applyTheme() does not style this object name.
    notice->setStyleSheet(QStringLiteral("color: #F44336;"));
    // Below the title and its divider.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, notice);
}

void SensorTypeForm::addField(const QString &label, QWidget *control, const ResponsiveSpans &spans)
{
    m_fields->addWidget(labelledField(label, control), spans);
}

QWidget *SensorTypeForm::labelledField(const QString &label, QWidget *control)
{
    // A cell of label over control, which addField() and ParameterEditForm place in their
    // responsive rows.
    auto *cell = new QWidget;
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QLabel *title = plainLabel(label);
    title->setObjectName(QStringLiteral("sensorFormLabel"));
    title->setWordWrap(true);
    // A field placed with its note is named itself.
    (control->focusProxy() ? control->focusProxy() : control)->setAccessibleName(label);
    layout->addWidget(title);
    layout->addWidget(control);
    // Beside a taller neighbour (a two-line label, a text field beside a dropdown) the label stays on
    // the line's top, level with its neighbours' labels.
    layout->addStretch();
    return cell;
}

NumberField *SensorTypeForm::numberField(
    const QString &objectName, const QString &pattern, const QString &hint, const QString &storedText)
{
    // The pattern limits what the field accepts; the hint is set as its decoration before the
    // stored text is placed.
    auto *field = new NumberField(NumberFieldRule::longestMatchingBeginning(pattern));
    field->setObjectName(objectName);
    getDefaultTextFieldDecoration(theme().secondaryText(), hint).apply(field);
    field->setText(storedText);
    return field;
}

ChoiceDropdown *SensorTypeForm::choiceDropdown(const QString &objectName, const QMap<int, QString> &names, int value)
{
    auto *dropdown = new ChoiceDropdown;
    dropdown->setObjectName(objectName);
    dropdown->setChoices(
        QList<ChoiceDropdown::Choice> { ChoiceDropdown::pleaseMakeAChoice() } + ChoiceDropdown::numberedChoices(names));
    // The dropdown leads with the please-make-a-choice entry; a value that matches no entry shows
    // none and is kept, as PulseReaderSensor relies on.
    dropdown->setValue(value);
    return dropdown;
}

void SensorTypeForm::applyTheme()
{
    const ColorNotifire &colors = theme();
    // %1 is the main text colour, for the title, the labels and line edits; %2 colours the
    // divider. The selectors match the object names set above, so renaming those loses their
    // colours.
    setStyleSheet(QStringLiteral("QLabel#sensorFormTitle, QLabel#sensorFormLabel { color: %1; }"
                                 "QFrame#sensorFormDivider { color: %2; }"
                                 "QLineEdit { color: %1; }")
                      .arg(StyleSheet::color(colors.textcolore()), StyleSheet::color(colors.textcolore2())));
}
