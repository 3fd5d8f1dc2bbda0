/*
 * A TitledPage holding an area of rows, each a label beside a NumberField, then a divider and the
 * Save button. Pages built on it fill the rows with setRows and connect saveButton. When saving,
 * they call readValuesOrRefuse, which gives either every field as a number or nothing and an error
 * popup. m_fields keeps the fields in row order, so reads line up with the rows given. Colours
 * come from the app context's ColorNotifire and are reapplied when it changes and whenever the
 * rows are replaced.
 */
#include "components/channel_values_page.h"

#include "components/dialogs.h"
#include "components/input_decoration.h"
#include "components/number_field.h"
#include "components/plain_label.h"
#include "components/style_sheet.h"
#include "constants/measurement_manager.h"
#include "extension/number_text.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb saveGreen = 0xFF4CAF50;
constexpr int fieldWidth = 160;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

} // namespace

ChannelValuesPage::ChannelValuesPage(const QString &title, QWidget *parent)
    : TitledPage(title, parent)
    , m_rowArea(new QWidget)
    , m_rows(new QVBoxLayout(m_rowArea))
    , m_divider(new QFrame)
    , m_saveButton(new QPushButton(trEn(QStringLiteral("Kaydet"), QStringLiteral("Save"))))
{
    setAccessibleName(title);
    m_rowArea->setObjectName(QStringLiteral("channelRows"));
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(12);
    m_divider->setObjectName(QStringLiteral("channelValuesDivider"));
    m_divider->setFixedHeight(1);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setAccessibleName(m_saveButton->text());
    m_saveButton->setCursor(Qt::PointingHandCursor);
    m_saveButton->setMinimumHeight(40);

    addContent(m_rowArea);
    addContent(m_divider);
    addContent(m_saveButton);
    connect(&theme(), &ColorNotifire::changed, this, &ChannelValuesPage::applyTheme);
    applyTheme();
}

QStringList ChannelValuesPage::texts() const
{
    QStringList texts;
    for (const NumberField *field : m_fields) {
        texts.append(field->text());
    }
    return texts;
}

QList<std::optional<double>> ChannelValuesPage::readValues() const
{
    QList<std::optional<double>> values;
    for (const NumberField *field : m_fields) {
        // readRealText gives none for a text that does not read as a number.
        values.append(readRealText(field->text()));
    }
    return values;
}

std::optional<QList<double>> ChannelValuesPage::readValuesOrRefuse()
{
    QList<double> values;
    // Stops at the first unreadable field with a single popup, whatever the number of bad fields,
    // and never returns part of the list.
    for (const std::optional<double> &value : readValues()) {
        if (!value) {
            showErrorPopup(this, theme(), { .message = QStringLiteral("Girdiğiniz değer uygun formatta değil") });
            return std::nullopt;
        }
        values.append(*value);
    }
    return values;
}

QString ChannelValuesPage::rowText(const QString &channelName, int measurementCodeId)
{
    // Codes that have no name read "N/A".
    const QString codeName = MeasurementManager::measurementCodeNames().value(measurementCodeId, QStringLiteral("N/A"));
    return trEn(QStringLiteral("Kanal Adı"), QStringLiteral("Channel Name")) + QStringLiteral(" : ") + channelName
        + QStringLiteral(" / ") + trEn(QStringLiteral("Kanal Ölçüm Tipi"), QStringLiteral("Channel Measurement Type"))
        + QStringLiteral(" : ") + codeName;
}

void ChannelValuesPage::setRows(const QList<Row> &rows)
{
    // Empties the layout item by item, including a notice that showOnly put there. The widgets are
    // deleted after the current event rather than at once.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->deleteLater();
        }
        delete item;
    }
    // The old fields are forgotten here, so reads and theming only reach the new ones.
    m_fields.clear();
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const Row &row = rows.at(index);
        auto *line = new QWidget;
        // Each row and field is named by its index, such as channelValueField_0.
        line->setObjectName(QStringLiteral("channelRow_%1").arg(index));
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        QLabel *label = plainLabel(rowText(row.channelName, row.measurementCodeId));
        label->setObjectName(QStringLiteral("channelRowText"));
        label->setWordWrap(true);
        auto *field = new NumberField(NumberFieldRule::offset());
        field->setObjectName(QStringLiteral("channelValueField_%1").arg(index));
        // The field carries the row's text as its accessible name, and the buddy ties the label to
        // the field.
        field->setAccessibleName(label->text());
        field->setText(formatReal(row.value));
        field->setFixedWidth(fieldWidth);
        label->setBuddy(field);
        layout->addWidget(label, 1);
        layout->addWidget(field);
        m_rows->addWidget(line);
        m_fields.append(field);
    }
    // applyTheme styles only the fields in m_fields, so the new fields need it now.
    applyTheme();
}

void ChannelValuesPage::showOnly(const QString &text)
{
    setRows({});
    QLabel *label = plainLabel(text);
    label->setObjectName(QStringLiteral("notAllowedText"));
    label->setWordWrap(true);
    // The notice takes the place of the rows, and the divider and Save button are hidden.
    m_rows->addWidget(label);
    m_divider->hide();
    m_saveButton->hide();
}

void ChannelValuesPage::applyTheme()
{
    const ColorNotifire &colors = theme();
    // Set on the row area, so every label in the rows takes the text colour.
    m_rowArea->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(StyleSheet::color(colors.textcolore())));
    m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(StyleSheet::color(colors.textcolore2())));
    m_saveButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px; padding: 8px 16px;"
                       " font-weight: bold; }"
                       "QPushButton:focus { border: 2px solid %2; }")
            .arg(StyleSheet::color(QColor::fromRgba(saveGreen)), StyleSheet::color(colors.textcolore())));
    // Each field gets the default decoration in the secondary text colour, and its style sheet
    // adds the main text colour.
    const InputDecoration decoration = getDefaultTextFieldDecoration(colors.secondaryText(), QStringLiteral("offset"));
    const QString fieldStyle = decoration.styleSheet(QStringLiteral("QLineEdit"))
        + QStringLiteral(" QLineEdit { color: %1; }").arg(StyleSheet::color(colors.textcolore()));
    for (NumberField *field : std::as_const(m_fields)) {
        decoration.apply(field);
        field->setStyleSheet(fieldStyle);
    }
}
