/*
 * Builds the editor for one analog-input row: four fields in a responsive grid, the min and max
 * each with a button that asks for a live reading, and buttons for defaults, old values and apply.
 * The row it was given is never written to. apply copies it, overlays the parsed field values and
 * emits the copy. The defaults and old-value requests are emitted only from the confirmation
 * callback, and sampling only emits which field wants a reading.
 */
#include "components/system_settings/adc_row_editor.h"

#include "components/app_icons.h"
#include "components/choice_dropdown.h"
#include "components/dialogs.h"
#include "components/responsive_row.h"
#include "components/system_settings/row_editor_pieces.h"
#include "constants/uart_option_names.h"
#include "extension/number_text.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace RowEditorPieces;

namespace {

QList<ChoiceDropdown::Choice> sampleCountChoices()
{
    QList<ChoiceDropdown::Choice> choices;
    // Choices follow RippleFilterOptions::sampleCounts in its order, each carrying the count as
    // its value.
    for (const int count : RippleFilterOptions::sampleCounts()) {
        const QString text
            = count == 0 ? trEn(QStringLiteral("Kapalı"), QStringLiteral("Close")) : QString::number(count);
        choices.append({ count, text });
    }
    return choices;
}

} // namespace

// Going by the limits passed, min and max take 0 to 65535 and the offset 1 to 255; each field
// starts from the row's current value as text, and the dropdown starts at the row's sample count.
AdcRowEditor::AdcRowEditor(const AdcSetting &row, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
    , m_min(rangeField(QStringLiteral("adcMinField"),
          trEn(
              QStringLiteral("min adc değeri giriniz (maks 65535)"), QStringLiteral("enter min adc value (max 65535)")),
          0, 65535, QString::number(row.minAdcRawValue)))
    , m_max(rangeField(QStringLiteral("adcMaxField"),
          trEn(
              QStringLiteral("max adc değeri giriniz (maks 65535)"), QStringLiteral("enter max adc value (max 65535)")),
          0, 65535, QString::number(row.maxAdcRawValue)))
    , m_sampleCount(
          dropdown(QStringLiteral("rippleSampleCountCombo"), sampleCountChoices(), row.rippleFilterSampleCount))
    , m_offset(rangeField(QStringLiteral("rippleOffsetField"),
          trEn(QStringLiteral("ripple offset değeri girin (maks 255)"),
              QStringLiteral("enter ripple offset value (max 255)")),
          1, 255, QString::number(row.rippleFilterOffset)))
{
    setObjectName(QStringLiteral("adcRowEditor"));
    highlight(this);

    auto *fields = new QWidget;
    auto *grid = new ResponsiveRow(fields);
    grid->setSpacing(12);
    // Each field spans the full 12 columns on small widths and 3 of 12 from md up, so all four
    // share one line on a wide window.
    grid->addWidget(sampledField(m_min, QStringLiteral("Min")), { .xs = 12, .md = 3 });
    grid->addWidget(sampledField(m_max, QStringLiteral("Max")), { .xs = 12, .md = 3 });
    grid->addWidget(labelled(QStringLiteral("Ripple filter"), m_sampleCount), { .xs = 12, .md = 3 });
    grid->addWidget(
        labelled(trEn(QStringLiteral("Ripple filtre offset"), QStringLiteral("Ripple filter offset")), m_offset),
        { .xs = 12, .md = 3 });

    QPushButton *defaults = button(QStringLiteral("adcDefaultButton"),
        trEn(QStringLiteral("Varsayılana Dön"), QStringLiteral("Return to Default")));
    QPushButton *old
        = button(QStringLiteral("adcOldButton"), trEn(QStringLiteral("Eskiye Dön"), QStringLiteral("Back to Old")));
    QPushButton *applyButton
        = button(QStringLiteral("adcApplyButton"), trEn(QStringLiteral("Uygula"), QStringLiteral("Apply")), true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(fields);
    layout->addWidget(buttonRow({ defaults, old, applyButton }));

    connect(applyButton, &QPushButton::clicked, this, &AdcRowEditor::apply);
    connect(defaults, &QPushButton::clicked, this,
        [this] { confirm(this, defaultsRestoredText(), [this] { Q_EMIT defaultsRequested(); }); });
    connect(old, &QPushButton::clicked, this, [this] {
        confirm(this,
            trEn(QStringLiteral("Eski ayarlara geri dönülecek"), QStringLiteral("Old settings will be restored")),
            [this] { Q_EMIT oldValuesRequested(); });
    });
}

QWidget *AdcRowEditor::sampledField(QLineEdit *field, const QString &label)
{
    auto *sample = new QToolButton;
    // The button's object name extends the field's, e.g. "adcMinFieldSampleButton", so the two
    // sample buttons stay distinct.
    sample->setObjectName(field->objectName() + QStringLiteral("SampleButton"));
    const QString tip = trEn(QStringLiteral("Cihazdan örnek al"), QStringLiteral("Take a sample from the device"));
    sample->setToolTip(tip);
    // The accessible name adds the label, e.g. "Take a sample from the device: Min", because the
    // two buttons share one tooltip.
    sample->setAccessibleName(tip + QStringLiteral(": ") + label);
    sample->setIcon(AppIcons::download(AppContext::instance()->colorNotifire().textcolore(), 24));
    sample->setIconSize(QSize(24, 24));
    sample->setAutoRaise(true);
    sample->setCursor(Qt::PointingHandCursor);
    // The field pointer travels with the signal, so the screen knows which of the two fields to
    // fill.
    connect(sample, &QToolButton::clicked, this, [this, field] { Q_EMIT sampleRequested(field); });

    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(sample);
    // Stretch factor 1 gives the field all the width left beside the button.
    row->addWidget(field, 1);
    QWidget *box = labelled(label, line);
    field->setAccessibleName(label);
    return box;
}

void AdcRowEditor::apply()
{
    const std::optional<qint64> min = parseInteger(m_min->text());
    const std::optional<qint64> max = parseInteger(m_max->text());
    const std::optional<qint64> offset = parseInteger(m_offset->text());
    // A row takes all its values or none: an emptied field does not leave a half-applied row.
    if (!min || !max || !offset) {
        showErrorPopup(this, AppContext::instance()->colorNotifire(),
            { .title = trEn(QStringLiteral("Uyarı"), QStringLiteral("Warning")),
                .message = trEn(QStringLiteral("Min, Max ve ripple filtre offset boş bırakılamaz"),
                    QStringLiteral("Min, Max and ripple filter offset cannot be left empty")) });
        return;
    }
    // Starting from a copy of m_row keeps the row's label and index, which no field edits.
    AdcSetting edited = m_row;
    edited.minAdcRawValue = static_cast<int>(*min);
    edited.maxAdcRawValue = static_cast<int>(*max);
    edited.rippleFilterOffset = static_cast<int>(*offset);
    // The sample count needs no check: it can only be one of the dropdown's choices.
    edited.rippleFilterSampleCount = m_sampleCount->intValue();
    Q_EMIT applied(edited);
}
