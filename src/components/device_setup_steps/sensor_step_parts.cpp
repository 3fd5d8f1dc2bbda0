/*
 * Shared pieces of the sensor setup steps: a dialog of clickable type tiles, a delete control that
 * either removes a row or explains that it cannot, a removal question, and builders for the
 * responsive sensor table. Each column builder wraps a cell function that receives one integer,
 * the row's value under the column's key. `tableOptions` moves a `SensorTable`'s parts into table
 * options, with one closed expanded flag per row.
 */
#include "components/device_setup_steps/sensor_step_parts.h"

#include "components/device_setup_steps/step_card.h"
#include "components/dialogs.h"
#include "components/plain_label.h"
#include "components/popup_dialog.h"
#include "components/selection_dialogs.h"
#include "components/spread_wrap_layout.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int dialogWidth = 500;
// Passed to the table as its breakpoint.
constexpr int narrowTableWidth = 576;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// A tile as tall as its name and description need at its width, so neither is cut when they wrap.
class TileButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Never below the 72 set as the minimum height, even when the labels need less.
        return std::max(minimumHeight(), layout()->totalHeightForWidth(width));
    }
    QSize sizeHint() const override
    {
        // At least the 200 minimum width, with the height worked out for that width.
        const int width = std::max(minimumWidth(), QPushButton::sizeHint().width());
        return { width, heightForWidth(width) };
    }
};

QPushButton *tileButton(const SensorStepParts::TypeTile &tile)
{
    auto *button = new TileButton;
    button->setObjectName(tile.objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(tile.name);
    button->setAccessibleDescription(tile.description);
    button->setMinimumSize(200, 72);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag, layouts would not ask the tile for `heightForWidth`.
    policy.setHeightForWidth(true);
    button->setSizePolicy(policy);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 8px; text-align: left;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1565C0, stop:1 #42A5F5); }"
                       "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                       " stop:0 #0D47A1, stop:1 #1E88E5); }"
                       "QPushButton:focus { border: 2px solid white; }"
                       "QLabel { color: white; background: transparent; }"));
    auto *layout = new QVBoxLayout(button);
    layout->setContentsMargins(12, 8, 12, 8);
    QLabel *name = plainLabel(tile.name, 0, true);
    name->setWordWrap(true);
    QLabel *description = plainLabel(tile.description, 12);
    description->setWordWrap(true);
    for (QLabel *label : { name, description }) {
        // Clicks and hover pass through the labels to the button underneath.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    return button;
}

} // namespace

PopupDialog *SensorStepParts::showTypeDialog(
    QWidget *host, const QString &objectName, const QString &title, const QList<TypeTile> &tiles)
{
    PopupDialog *dialog = SelectionDialogs::titledDialog(host, theme(), objectName, title);
    dialog->setCardWidth(dialogWidth);
    auto *tileArea = new QWidget;
    auto *flow = new SpreadWrapLayout(tileArea, 8, 8);
    // Tiles are packed from the start of each line.
    flow->setPacking(SpreadWrapLayout::Packing::Start);
    for (const TypeTile &tile : tiles) {
        QPushButton *button = tileButton(tile);
        // The callback runs before the dialog closes; a tile without a callback only closes it.
        // The dialog is the connection context.
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, chosen = tile.chosen] {
            if (chosen) {
                chosen();
            }
            dialog->closeDialog();
        });
        flow->addWidget(button);
    }
    dialog->cardLayout()->addWidget(tileArea);
    dialog->openOverHost();
    return dialog;
}

QWidget *SensorStepParts::deleteControl(
    QWidget *host, const QString &objectName, const QString &rowLabel, bool locked, std::function<void()> remove)
{
    // The remove label, such as "Remove" followed by the row label, is handed to the button along
    // with the locked state.
    QPushButton *button
        = StepCard::deleteButton(objectName, locked, text("Kaldır", "Remove") + QLatin1Char(' ') + rowLabel);
    if (locked) {
        // A locked row never gets `remove` connected; its button only shows the warning.
        QObject::connect(button, &QPushButton::clicked, host, [host] {
            showInfoPopup(host,
                text("Önceden eklenmiş sensörler kaldırılamaz.\nBunun için yeni bir kurulum yapılmalı.",
                    "Pre-attached sensors cannot be removed.\nThis requires a new installation."),
                theme(), text("Uyarı", "Warning"));
        });
    } else {
        QObject::connect(button, &QPushButton::clicked, host, std::move(remove));
    }
    return button;
}

void SensorStepParts::askToRemove(
    QWidget *host, const QString &kindOfSensor, int sensorId, std::function<void()> remove)
{
    // The message is the kind, a hyphen, the id, a space and then the question.
    const QString message = kindOfSensor + QLatin1Char('-') + QString::number(sensorId) + QLatin1Char(' ')
        + text("adlı sensör'ü silmek istediğinize emin misiniz", "are you sure you want to delete the sensor");
    // `remove` goes to the question popup rather than being called here.
    showQuestionPopup(std::move(remove), host, message, theme(), text("Kaldırılacak!", "To be removed!"));
}

KorvalisResposiveTableColumn SensorStepParts::valueColumn(
    const QString &title, const QString &rowKey, std::function<QWidget *(int value)> cell, int flex)
{
    return { .title = title,
        .rowKey = rowKey,
        .headerStyle = TextStyle { .bold = true },
        .flex = flex,
        .cellBuilder = [cell = std::move(cell)](const QString &key, const QVariantMap &row) -> QWidget * {
            // A row without the key gives an invalid variant, which reads as 0.
            return cell(row.value(key).toInt());
        } };
}

KorvalisResposiveTableColumn SensorStepParts::textColumn(
    const QString &title, const QString &rowKey, std::function<QString(int value)> cellText)
{
    // No flex is passed, so the column uses `valueColumn`'s flex parameter default.
    return valueColumn(title, rowKey,
        [cellText = std::move(cellText)](int value) -> QWidget * { return StepCard::cellLabel(cellText(value)); });
}

KorvalisResposiveTableColumn SensorStepParts::operationColumn(std::function<QWidget *(int sensorId)> deleteControl)
{
    KorvalisResposiveTableColumn column
        = valueColumn(text("İşlemler", "Operation"), QStringLiteral("sensor_id"), std::move(deleteControl));
    column.showOnMobile = false;
    column.textAlign = Qt::AlignRight;
    return column;
}

KorvalisResposiveTable::Options SensorStepParts::tableOptions(SensorTable content)
{
    KorvalisResposiveTable::Options options;
    options.columns = std::move(content.columns);
    options.rows = std::move(content.rows);
    options.breakpoint = narrowTableWidth;
    options.expandable = true;
    options.expandedRowBuilder = std::move(content.expandedRow);
    options.mobileHeaderBuilder = std::move(content.cardHeader);
    // One flag per row, all false, so every row starts closed. The list is shared through the
    // pointer rather than held in the options by value.
    options.expandedFlags = std::make_shared<QList<bool>>(options.rows.size(), false);
    options.headerTextStyle = TextStyle { .bold = true };
    return options;
}
