#include "components/popup_dialog.h"

#include "components/accessible_overlay.h"
#include "components/focus_chain.h"
#include "components/style_sheet.h"
#include "providers/color_notifire.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The dimmed layer behind the card: black at 54 % opacity.
constexpr QRgb barrierColor = 0x8A000000;
// Room kept free around the card, as the toolkit's dialogs do.
constexpr int horizontalInset = 40;
constexpr int verticalInset = 24;
} // namespace

PopupDialog::PopupDialog(QWidget *host, ColorNotifire &theme, bool dismissible)
    : QDialog(host)
    , m_dismissible(dismissible)
    , m_card(new QFrame(this))
    , m_cardLayout(new QVBoxLayout(m_card))
{
    Q_ASSERT(host);
    // A layer inside the application window rather than a window of its own, so that it covers
    // exactly the screens it blocks and a click beside the card reaches it.
    setWindowFlags(Qt::Widget);
    setAttribute(Qt::WA_Moved);
    setFocusPolicy(Qt::StrongFocus);

    m_card->setObjectName(QStringLiteral("popupCard"));
    m_card->setStyleSheet(QStringLiteral("#popupCard { background: %1; border-radius: 4px; }"
                                         "#popupCard QLabel { color: %2; }")
                              .arg(StyleSheet::color(theme.containcolore1()), StyleSheet::color(theme.textcolore())));
    m_cardLayout->setContentsMargins(24, 24, 24, 16);
    m_cardLayout->setSpacing(12);

    auto *layer = new QVBoxLayout(this);
    layer->setContentsMargins(horizontalInset, verticalInset, horizontalInset, verticalInset);
    layer->addWidget(m_card, 0, Qt::AlignCenter);

    host->installEventFilter(this);
}

PopupDialog::~PopupDialog()
{
    if (m_open) {
        m_open = false;
        Q_EMIT dialogClosed();
    }
}

void PopupDialog::setCardWidth(int width)
{
    m_cardWidth = width;
    fitToHost();
}

void PopupDialog::openOverHost()
{
    m_previousFocus = QApplication::focusWidget();
    m_open = true;
    fitToHost();
    show();
    raise();
    AccessibleOverlay::announceOpened(this);
    // The first button takes the keys (Cancel before Confirm); without buttons the dialog itself
    // does, so that no key reaches the screen beneath.
    const QList<QPushButton *> buttons = findChildren<QPushButton *>();
    QWidget *first = buttons.isEmpty() ? static_cast<QWidget *>(this) : buttons.constFirst();
    first->setFocus(Qt::PopupFocusReason);
}

void PopupDialog::closeDialog()
{
    if (!m_open) {
        return;
    }
    m_open = false;
    done(QDialog::Rejected);
    hide();
    if (m_previousFocus) {
        m_previousFocus->setFocus(Qt::PopupFocusReason);
    }
    Q_EMIT dialogClosed();
    deleteLater();
}

void PopupDialog::reject()
{
    if (m_dismissible) {
        closeDialog();
    }
}

void PopupDialog::accept()
{
    reject();
}

void PopupDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(barrierColor));
}

void PopupDialog::mousePressEvent(QMouseEvent *event)
{
    // Every click on the layer is taken, so nothing beneath it can be reached.
    event->accept();
    if (!m_card->geometry().contains(event->position().toPoint())) {
        reject();
    }
}

void PopupDialog::closeEvent(QCloseEvent *event)
{
    // Only the paths above may close the dialog; a close request from elsewhere is a "back" request.
    if (m_open && !m_dismissible) {
        event->ignore();
        return;
    }
    event->accept();
    closeDialog();
}

bool PopupDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        fitToHost();
    }
    return QDialog::eventFilter(watched, event);
}

bool PopupDialog::focusNextPrevChild(bool next)
{
    // Tab moves among the dialog's own controls and never to the screen beneath it.
    return moveFocusWithin(this, next);
}

void PopupDialog::fitToHost()
{
    QWidget *host = parentWidget();
    if (!host) {
        return;
    }
    setGeometry(host->rect());
    m_card->setFixedWidth(qMax(0, qMin(m_cardWidth, host->width() - 2 * horizontalInset)));
}
