/*
 * An editable list of SMS phone numbers, with a row of add, copy and paste buttons above one line
 * per number, each line with its own remove button. m_numbers is the only record of the list.
 * Every change after construction goes through setNumbers, which stores the new list and has
 * showNumbers rebuild all rows from it. applyTheme runs once in the constructor and again on each
 * theme change; it restyles the buttons and then rebuilds the rows, so the row colours follow the
 * theme. That first call is also what puts the initial numbers on screen.
 */
#include "components/alarm_settings/sms_number_list_editor.h"

#include "components/alarm_settings/add_sms_number_dialog.h"
#include "components/app_icons.h"
#include "components/message_bar.h"
#include "components/plain_label.h"
#include "components/style_sheet.h"
#include "helpers/sms_numbers.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Side in pixels used both for the buttons' icon size and for the size passed to AppIcons, so each
// drawn pixmap fits its button without scaling.
constexpr int iconSize = 20;
// Fixed ARGB colour for the bin icon on each remove button; unlike the other icons, it does not
// follow the theme's text colour.
constexpr QRgb removeRed = 0xFFF44336;

// Every styling pass and the constructor's change connection read this one application-wide colour
// object.
ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// Tool buttons built here have no parent until a layout places them on a widget; the caller sets
// the icon. The tooltip doubles as the accessible name.
QToolButton *iconButton(const QString &objectName, const QString &tip)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

} // namespace

// Members are initialised in declaration order, so m_list exists before m_listLayout is installed
// on it. The buttons are created without a parent and become children of this widget when the
// layouts below are set.
SmsNumberListEditor::SmsNumberListEditor(const QStringList &numbers, QWidget *parent)
    : QWidget(parent)
    , m_numbers(numbers)
    , m_addButton(new QPushButton(trEn(QStringLiteral("Numara Ekle"), QStringLiteral("Add Number"))))
    , m_copyButton(
          iconButton(QStringLiteral("copyNumbersButton"), trEn(QStringLiteral("Kopyala"), QStringLiteral("Copy"))))
    , m_pasteButton(
          iconButton(QStringLiteral("pasteNumbersButton"), trEn(QStringLiteral("Yapıştır"), QStringLiteral("Paste"))))
    , m_list(new QWidget)
    , m_listLayout(new QVBoxLayout(m_list))
{
    setObjectName(QStringLiteral("smsNumberEditor"));
    m_addButton->setObjectName(QStringLiteral("addNumberButton"));
    m_addButton->setCursor(Qt::PointingHandCursor);
    // The accessible name is set from the visible button text, so screen readers announce the same
    // label.
    m_addButton->setAccessibleName(m_addButton->text());
    m_addButton->setToolTip(trEn(QStringLiteral("Yeni numara ekle"), QStringLiteral("Add new number")));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_copyButton);
    buttons->addWidget(m_pasteButton);
    // The stretch keeps the three buttons packed at the left edge.
    buttons->addStretch();

    m_list->setObjectName(QStringLiteral("smsNumberList"));
    // The list has no margins or spacing of its own; the dividers added in showNumbers do the
    // separating.
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(buttons);
    layout->addWidget(m_list);

    // The lambda discards the DialogHandle that showAddSmsNumberPopup returns, because a click
    // only needs the dialog shown.
    connect(m_addButton, &QPushButton::clicked, this, [this] { showAddSmsNumberPopup(); });
    connect(m_copyButton, &QToolButton::clicked, this, &SmsNumberListEditor::copyNumbers);
    connect(m_pasteButton, &QToolButton::clicked, this, &SmsNumberListEditor::pasteNumbers);
    // The connection is tied to this widget as its context, so it ends when the editor is
    // destroyed.
    connect(&theme(), &ColorNotifire::changed, this, &SmsNumberListEditor::applyTheme);
    // applyTheme ends in showNumbers; without this call the numbers passed to the constructor
    // would not be shown until the first theme change.
    applyTheme();
}

// The dialog calls back later, possibly after this editor is gone. The QPointer then reads null
// and the number is dropped. A number equal, character for character, to one already listed is
// also ignored; any other number is appended at the end.
DialogHandle SmsNumberListEditor::showAddSmsNumberPopup()
{
    return showAddSmsNumberDialog(this, theme(), [self = QPointer(this)](const QString &number) {
        if (self && !self->m_numbers.contains(number)) {
            self->setNumbers(self->m_numbers + QStringList { number });
        }
    });
}

void SmsNumberListEditor::copyNumbers()
{
    // An empty list is still passed to SmsNumbers::join, and the confirmation bar appears either
    // way.
    QGuiApplication::clipboard()->setText(SmsNumbers::join(m_numbers));
    showMessageBar(this, trEn(QStringLiteral("Kopyalandı"), QStringLiteral("Copied")));
}

void SmsNumberListEditor::pasteNumbers()
{
    const QString pasted = QGuiApplication::clipboard()->text();
    // If the clipboard holds no text, the list is left alone and no rebuild happens.
    if (pasted.isEmpty()) {
        return;
    }
    // The list is rebuilt even when SmsNumbers::withPasted returns the same numbers.
    setNumbers(SmsNumbers::withPasted(m_numbers, pasted));
}

// Each change rebuilds every row rather than patching one; that keeps each row's captured number
// in step with m_numbers.
void SmsNumberListEditor::setNumbers(const QStringList &numbers)
{
    m_numbers = numbers;
    showNumbers();
}

void SmsNumberListEditor::showNumbers()
{
    // The layout is emptied by repeatedly taking item 0. This can run inside a remove button's own
    // clicked handler, so widgets are hidden at once and deleted only later; deleting the button
    // here would destroy the sender while its signal is still being delivered.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // This frees only the layout item; its widget has already been scheduled for deletion
        // above.
        delete item;
    }
    const ColorNotifire &colors = theme();
    const QString removeText = trEn(QStringLiteral("Kaldır"), QStringLiteral("Remove"));
    for (qsizetype index = 0; index < m_numbers.size(); ++index) {
        const QString number = m_numbers.at(index);
        // Dividers go only between lines. Three numbers give line, divider, line, divider, line:
        // five widgets.
        if (index > 0) {
            auto *divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            divider->setFixedHeight(1);
            // The colour is read again on each rebuild, so after a theme change applyTheme's call
            // here repaints the dividers.
            divider->setStyleSheet(
                QStringLiteral("background: %1; border: none;").arg(StyleSheet::color(colors.textcolore2())));
            m_listLayout->addWidget(divider);
        }
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("smsNumberLine"));
        auto *lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 2, 0, 2);
        QLabel *text = plainLabel(number);
        text->setObjectName(QStringLiteral("smsNumberText"));
        text->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(colors.textcolore())));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QToolButton *remove = iconButton(QStringLiteral("removeNumberButton"), removeText);
        // Adding the number makes each remove button distinguishable to assistive tools, for
        // example the remove text followed by a space and "5551234".
        remove->setAccessibleName(removeText + QLatin1Char(' ') + number);
        remove->setIcon(AppIcons::deleteBin(QColor::fromRgba(removeRed), iconSize));
        // The row captures its number by value, not its index. Removing works on a copy of the
        // current list, and removeOne drops only the first equal entry. If a number is listed
        // twice, either row's button removes the earlier one.
        connect(remove, &QToolButton::clicked, this, [this, number] {
            QStringList numbers = m_numbers;
            numbers.removeOne(number);
            setNumbers(numbers);
        });
        // Stretch factor 1 gives the text all the spare width and pushes the button to the right
        // edge.
        lineLayout->addWidget(text, 1);
        lineLayout->addWidget(remove);
        m_listLayout->addWidget(line);
    }
}

void SmsNumberListEditor::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QColor ink = colors.textcolore();
    m_addButton->setIcon(AppIcons::add(ink, iconSize));
    // iconButton sets the icon size only on tool buttons, so the push button needs its own call.
    m_addButton->setIconSize(QSize(iconSize, iconSize));
    // On focus the border grows from 1px to 2px and the padding shrinks by 1px (4px 10px becomes
    // 3px 9px). The outer size stays the same (1+4 = 2+3 and 1+10 = 2+9), so the button does not
    // shift.
    m_addButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %2;"
                                              " border-radius: 6px; padding: 4px 10px; }"
                                              "QPushButton:focus { border: 2px solid %3; padding: 3px 9px; }")
                                   .arg(StyleSheet::color(ink), StyleSheet::color(colors.textcolore2()),
                                       StyleSheet::color(colors.focusRing())));
    m_copyButton->setIcon(AppIcons::copy(ink, iconSize));
    m_pasteButton->setIcon(AppIcons::paste(ink, iconSize));
    // One sheet serves both tool buttons. %1 is the ink colour, used for the focus frame.
    const QString toolStyle = QStringLiteral("QToolButton { border: none; padding: 4px; }"
                                             "QToolButton:focus { border: 1px solid %1; border-radius: 4px; }")
                                  .arg(StyleSheet::color(ink));
    m_copyButton->setStyleSheet(toolStyle);
    m_pasteButton->setStyleSheet(toolStyle);
    // The rows' text and divider colours are baked into per-row style sheets, so only a rebuild
    // picks up the new theme.
    showNumbers();
}
