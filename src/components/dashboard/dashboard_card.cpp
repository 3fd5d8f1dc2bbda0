/*
 * Gives every dashboard card its shared frame and helpers. Subclasses build their widgets through
 * makeText, makeDivider and makeCopyButton, and the last two record what they make in lists.
 * refresh() restyles those lists from the notifier's colours, then calls the subclass's rebuild()
 * and repaints. refresh() runs when the notifier reports a change, when the locale changes, and
 * from each subclass setter; paintEvent draws the rounded background only while the card is
 * framed.
 */
#include "components/dashboard/dashboard_card.h"

#include "components/dashboard/status_icons.h"
#include "components/korvalis_resposive_table.h"
#include "components/message_bar.h"
#include "components/plain_label.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

DashboardCard::DashboardCard(ColorNotifire &notifier, QWidget *parent)
    : QFrame(parent)
    , m_notifier(&notifier)
{
    setContentsMargins(0, 0, 0, 0);
    setMinimumHeight(205);
    // The card is the connection's context, so the connection ends when the card is destroyed.
    connect(&notifier, &ColorNotifire::changed, this, &DashboardCard::refresh);
    // Without an application context, the card follows only theme changes and its own setters.
    if (AppContext *app = AppContext::instance()) {
        connect(app, &AppContext::localeChanged, this, &DashboardCard::refresh);
    }
}

void DashboardCard::refresh()
{
    // m_notifier is a QPointer: once the notifier is destroyed, refresh does nothing, so no
    // rebuild reads a destroyed notifier.
    if (m_notifier) {
        // A faint line in the theme's text colour, as dividers usually are.
        QColor lineColor = m_notifier->textcolore();
        lineColor.setAlpha(0x1F);
        for (QWidget *line : std::as_const(m_dividers)) {
            QPalette palette = line->palette();
            palette.setColor(QPalette::Window, lineColor);
            line->setPalette(palette);
        }
        const QString copyHint = trEn(QStringLiteral("Kopyala"), QStringLiteral("Copy"));
        for (QToolButton *button : std::as_const(m_copyButtons)) {
            button->setIcon(StatusIcons::copy(m_notifier->textcolore(), 24));
            button->setToolTip(copyHint);
            button->setAccessibleName(copyHint);
        }
        // The subclass content is rebuilt after the dividers and buttons are restyled and before
        // update(), so the repaint shows both.
        rebuild();
        update();
    }
}

void DashboardCard::setFramed(bool framed)
{
    m_framed = framed;
    update();
}

QLabel *DashboardCard::makeText(int pixelSize, bool bold, Qt::Alignment alignment)
{
    QLabel *label = plainLabel(QString(), pixelSize, bold);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    return label;
}

QWidget *DashboardCard::makeDivider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    // Recorded so that refresh() can recolour the line; a line not made here would keep its
    // palette.
    m_dividers.append(line);
    return line;
}

QToolButton *DashboardCard::makeCopyButton(std::function<QString()> text)
{
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("copyButton"));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // text is moved into the lambda and called on every click, so the clipboard gets the value
    // current at that press.
    connect(button, &QToolButton::clicked, this, [this, text = std::move(text)] {
        QGuiApplication::clipboard()->setText(text());
        showMessageBar(this, trEn(QStringLiteral("Kopyalandı"), QStringLiteral("Copied")));
    });
    m_copyButtons.append(button);
    return button;
}

void DashboardCard::setTextColor(QLabel *label, const QColor &color) const
{
    QPalette palette = label->palette();
    // The default argument is an invalid QColor, and an invalid colour stands for the theme's text
    // colour.
    palette.setColor(QPalette::WindowText, color.isValid() ? color : m_notifier->textcolore());
    label->setPalette(palette);
}

QLabel *DashboardCard::makeLimitNote(int shown, qsizetype total, Qt::Alignment alignment) const
{
    QLabel *label = makeText(14, false, alignment);
    label->setObjectName(QStringLiteral("listLimitNote"));
    label->setText(KorvalisResposiveTable::rowLimitText(shown, total));
    // The visible text doubles as the accessible name, so a screen reader reads the same note.
    label->setAccessibleName(label->text());
    setTextColor(label);
    return label;
}

void DashboardCard::paintEvent(QPaintEvent *event)
{
    // An unframed card paints only what QFrame paints, so its text stands on the parent's
    // background.
    if (m_framed && m_notifier) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_notifier->cBgcolormain());
        // The whole widget rectangle, with corners rounded by 10 in both directions.
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    QFrame::paintEvent(event);
}
