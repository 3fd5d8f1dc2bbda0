/*
 * Builds the buttons that end a row form. formButton makes one push button from an object name, a
 * caption and a background colour; create lays out Cancel and Apply pushed to the right by a
 * stretch, and applyButton makes the Apply button alone with the same look. Captions come from
 * trEn in Turkish or English.
 */
#include "components/row_form_buttons.h"

#include "l10n/app_localizations.h"

#include <QColor>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

constexpr QRgb applyGreen = 0xFF4CAF50;
constexpr QRgb cancelGrey = 0xFF9E9E9E;

// The caption is also the accessible name. The focus rule adds a 2px border and takes 2px off each
// padding (10 to 8, 24 to 22), so a focused button keeps its outer size.
QPushButton *formButton(const QString &objectName, const QString &caption, QRgb background)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(objectName);
    button->setAccessibleName(caption);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                                         " border-radius: 6px; padding: 10px 24px; font-weight: bold; }"
                                         "QPushButton:focus { border: 2px solid #212121; padding: 8px 22px; }")
                              .arg(QColor::fromRgba(background).name()));
    return button;
}

} // namespace

QWidget *RowFormButtons::create(QPushButton **cancelButton, QPushButton **applyButton)
{
    // The layout has no margins, so the buttons line up with the edges of the form that holds
    // them.
    auto *buttons = new QWidget;
    auto *layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    *cancelButton = formButton(
        QStringLiteral("cancelButton"), trEn(QStringLiteral("İptal"), QStringLiteral("Cancel")), cancelGrey);
    *applyButton = formButton(
        QStringLiteral("applyButton"), trEn(QStringLiteral("Uygula"), QStringLiteral("Apply")), applyGreen);
    layout->addWidget(*cancelButton);
    layout->addWidget(*applyButton);
    return buttons;
}

QPushButton *RowFormButtons::applyButton(const QString &objectName)
{
    return formButton(objectName, trEn(QStringLiteral("Uygula"), QStringLiteral("Apply")), applyGreen);
}
