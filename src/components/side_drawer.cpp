#include "components/side_drawer.h"

#include "components/accessible_overlay.h"
#include "components/focus_chain.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// What stays visible of the host beside the panel on narrow windows, for closing the drawer.
constexpr int closingStrip = 56;
} // namespace

SideDrawer::SideDrawer(QWidget *host, QWidget *panel, Edge edge)
    : QWidget(host)
    , m_host(host)
    , m_panel(panel)
    , m_edge(edge)
{
    Q_ASSERT(host && panel);
    setObjectName(QStringLiteral("sideDrawer"));
    setFocusPolicy(Qt::StrongFocus);
    m_panel->setParent(this);
    host->installEventFilter(this);
    fitToHost();
    show();
    raise();
    m_panel->show();
    AccessibleOverlay::announceOpened(this);
    // The keyboard goes to the menu's first entry, so a screen reader names it, Tab walks the
    // entries and Escape closes the menu; a menu without entries takes the keys itself.
    if (!focusFirstWithin(m_panel, Qt::PopupFocusReason)) {
        setFocus(Qt::PopupFocusReason);
    }
}

SideDrawer *SideDrawer::of(const QWidget *view)
{
    for (const QWidget *widget = view; widget; widget = widget->parentWidget()) {
        if (auto *drawer = qobject_cast<SideDrawer *>(const_cast<QWidget *>(widget))) {
            return drawer;
        }
    }
    return nullptr;
}

void SideDrawer::closeDrawer()
{
    if (!m_open) {
        return;
    }
    m_open = false;
    if (m_host) {
        m_host->removeEventFilter(this);
    }
    hide();
    deleteLater();
    Q_EMIT closed();
}

bool SideDrawer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        fitToHost();
    }
    return QWidget::eventFilter(watched, event);
}

void SideDrawer::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

void SideDrawer::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint())) {
        closeDrawer();
    }
    event->accept();
}

void SideDrawer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        closeDrawer();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SideDrawer::focusNextPrevChild(bool next)
{
    // Tab walks the menu and never reaches the dimmed screen beneath it.
    return moveFocusWithin(m_panel, next);
}

void SideDrawer::fitToHost()
{
    if (!m_host) {
        return;
    }
    setGeometry(m_host->rect());
    const int width = qMax(0, qMin(panelWidth, m_host->width() - closingStrip));
    m_panel->setGeometry(m_edge == Edge::End ? m_host->width() - width : 0, 0, width, m_host->height());
}
