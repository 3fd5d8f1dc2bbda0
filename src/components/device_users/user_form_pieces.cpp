/*
 * Makes the shared widgets of the account forms and styles them with the application's theme. The
 * button and the dropdown's label restyle themselves through a connection to the theme's changed
 * signal. Each connection has the widget as its context, so it ends with the widget. styleDropdown
 * holds no connection; its caller runs it again whenever the warning state or the theme changes.
 */
#include "components/device_users/user_form_pieces.h"

#include "components/input_decoration.h"
#include "components/style_sheet.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb buttonGreen = 0xFF4CAF50;
constexpr QRgb warningRed = 0xFFF44336;
// As tall as a labelled text field's field.
constexpr int dropdownHeight = 53;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

} // namespace

QPushButton *UserFormPieces::greenButton(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    // On focus the border grows to 2px and the padding shrinks by 2px on each side, from 10px 24px
    // to 8px 22px, so the button keeps its size.
    const auto style = [button] {
        button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                                             " border-radius: 6px; padding: 10px 24px; font-weight: bold; }"
                                             "QPushButton:focus { border: 2px solid %2; padding: 8px 22px; }"
                                             "QPushButton:disabled { background: %3; }")
                                  .arg(QColor::fromRgba(buttonGreen).name(), StyleSheet::color(theme().textcolore()),
                                      StyleSheet::color(theme().textcolore2())));
    };
    style();
    QObject::connect(&theme(), &ColorNotifire::changed, button, style);
    return button;
}

QWidget *UserFormPieces::labelledDropdown(const QString &label, QComboBox *dropdown)
{
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *title = new QLabel(label);
    title->setObjectName(QStringLiteral("fieldLabel"));
    title->setTextFormat(Qt::PlainText);
    dropdown->setAccessibleName(label);
    // Fixed to dropdownHeight so the dropdown lines up with the text field beside it in the row.
    dropdown->setFixedHeight(dropdownHeight);
    QFont font = dropdown->font();
    font.setPixelSize(16);
    dropdown->setFont(font);
    column->addWidget(title);
    column->addWidget(dropdown);
    const auto style
        = [title] { title->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(theme().textcolore()))); };
    style();
    QObject::connect(&theme(), &ColorNotifire::changed, title, style);
    return cell;
}

void UserFormPieces::styleDropdown(QComboBox *dropdown, bool warning)
{
    const ColorNotifire &colors = theme();
    // Only the closed box takes the warning red; the open list always uses the theme's text and
    // container colours.
    const QColor ink = warning ? QColor::fromRgba(warningRed) : colors.textcolore();
    // The default dropdown decoration comes first, so the colour rules appended after it take
    // precedence over it.
    dropdown->setStyleSheet(defaultDropdownInputDecoration().styleSheet(QStringLiteral("QComboBox"))
        + QStringLiteral(" QComboBox { color: %1; } QComboBox QAbstractItemView { color: %2; background: %3; }")
              .arg(StyleSheet::color(ink), StyleSheet::color(colors.textcolore()),
                  StyleSheet::color(colors.containcolore1())));
}
