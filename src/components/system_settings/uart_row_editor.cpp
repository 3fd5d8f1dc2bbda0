/*
 * Builds the UART row editor: five dropdowns started from the row's values, laid out in a
 * responsive grid above a defaults button and a filled Apply button. Apply copies the stored row,
 * overwrites the five serial parameters with the dropdowns' values and emits applied. The defaults
 * button first asks for confirmation and emits defaultsRequested only once the question is
 * confirmed. The editor keeps its own copy of the row, so the port id and any other field it does
 * not show go back unchanged.
 */
#include "components/system_settings/uart_row_editor.h"

#include "components/choice_dropdown.h"
#include "components/responsive_row.h"
#include "components/system_settings/row_editor_pieces.h"
#include "constants/uart_option_names.h"
#include "l10n/app_localizations.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace RowEditorPieces;

// The members are made in declaration order, so every dropdown exists before the body puts it into
// the grid.
UartRowEditor::UartRowEditor(const UartSetting &row, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
    , m_baudrate(dropdown(QStringLiteral("uartBaudRateCombo"),
          ChoiceDropdown::numberedChoices(UartOptionNames::baudRates()), row.baudrate))
    , m_wordLength(dropdown(QStringLiteral("uartWordLengthCombo"),
          ChoiceDropdown::numberedChoices(UartOptionNames::wordLengths()), row.wordLength))
    , m_parity(dropdown(
          QStringLiteral("uartParityCombo"), ChoiceDropdown::numberedChoices(UartOptionNames::parities()), row.parity))
    , m_stopBits(dropdown(QStringLiteral("uartStopBitsCombo"),
          ChoiceDropdown::numberedChoices(UartOptionNames::stopBits()), row.stopBits))
    , m_flowControl(dropdown(QStringLiteral("uartFlowControlCombo"),
          ChoiceDropdown::numberedChoices(UartOptionNames::flowControls()), row.flowControl))
{
    setObjectName(QStringLiteral("uartRowEditor"));
    highlight(this);

    auto *fields = new QWidget;
    auto *grid = new ResponsiveRow(fields);
    grid->setSpacing(12);
    // The label texts are the same in both languages, so they are not passed through trEn.
    const std::pair<QString, ChoiceDropdown *> dropdowns[] = {
        { QStringLiteral("Baud Rate"), m_baudrate },
        { QStringLiteral("Word Length"), m_wordLength },
        { QStringLiteral("Parity"), m_parity },
        { QStringLiteral("Stop Bits"), m_stopBits },
        { QStringLiteral("Flow Control"), m_flowControl },
    };
    for (const auto &[label, box] : dropdowns) {
        // On the smallest windows each dropdown takes a full line. From sm they go two per line (6
        // + 6) and from md three per line (4 + 4 + 4). From lg all five fit on one line, 5 × 2 =
        // 10 of the 12 columns.
        grid->addWidget(labelled(label, box), { .xs = 12, .sm = 6, .md = 4, .lg = 2 });
    }

    QPushButton *defaults = button(QStringLiteral("uartDefaultButton"),
        trEn(QStringLiteral("Varsayılana Dön"), QStringLiteral("Return to Default")));
    QPushButton *applyButton
        = button(QStringLiteral("uartApplyButton"), trEn(QStringLiteral("Uygula"), QStringLiteral("Apply")), true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(fields);
    // Defaults comes before Apply in the wrapping button row.
    layout->addWidget(buttonRow({ defaults, applyButton }));

    connect(applyButton, &QPushButton::clicked, this, &UartRowEditor::apply);
    // The editor itself is the confirm context, so nothing is emitted if the editor is gone by the
    // time the user confirms.
    connect(defaults, &QPushButton::clicked, this,
        [this] { confirm(this, defaultsRestoredText(), [this] { Q_EMIT defaultsRequested(); }); });
}

void UartRowEditor::apply()
{
    // A dropdown left on a value its table lacks gives that value back unchanged.
    UartSetting edited = m_row;
    // Starting from the stored copy of the row keeps its port id and any other field that has no
    // dropdown here.
    edited.baudrate = m_baudrate->intValue();
    edited.wordLength = m_wordLength->intValue();
    edited.parity = m_parity->intValue();
    edited.stopBits = m_stopBits->intValue();
    edited.flowControl = m_flowControl->intValue();
    Q_EMIT applied(edited);
}
