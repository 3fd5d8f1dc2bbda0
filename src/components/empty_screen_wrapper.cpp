#include "components/empty_screen_wrapper.h"

#include "components/style_sheet.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

Empty_Screen_Wrapper::Empty_Screen_Wrapper(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_child(child)
{
    // Puts the child in a frameless scroll view that keeps it at the view's width, and paints its
    // own background. applyTheme runs once in the constructor and again on every changed signal of
    // the colour provider, so the palette and the scroll bar follow the mode.
    setObjectName(QStringLiteral("emptyScreenWrapper"));
    // Without this a plain QWidget does not paint its Window colour, and the page would not cover
    // what lies beneath it.
    setAutoFillBackground(true);
    m_scroll->setObjectName(QStringLiteral("emptyScreenWrapperScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The child is stretched to the view's width. With the horizontal bar off, the child only ever
    // scrolls up and down.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_child);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    applyTheme();
    connect(&AppContext::instance()->colorNotifire(), &ColorNotifire::changed, this, &Empty_Screen_Wrapper::applyTheme);
}

void Empty_Screen_Wrapper::applyTheme()
{
    const ColorNotifire &colors = AppContext::instance()->colorNotifire();
    QPalette palette = this->palette();
    // Children that do not set their own palette inherit these colours, so the child column
    // follows the theme too.
    palette.setColor(QPalette::Window, colors.bgcolore());
    palette.setColor(QPalette::WindowText, colors.textcolore());
    palette.setColor(QPalette::Text, colors.textcolore());
    palette.setColor(QPalette::ButtonText, colors.textcolore());
    palette.setColor(QPalette::PlaceholderText, colors.secondaryText());
    setPalette(palette);
    // The platform's own scroll bar is a light strip beside a dark page.
    m_scroll->verticalScrollBar()->setStyleSheet(StyleSheet::thinScrollBar(colors.textcolore2()));
}
