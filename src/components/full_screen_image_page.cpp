/*
 * Lays out a black page with a bar at its top and a content layout that takes the rest of the
 * height. The bar holds a white back button and a stretch, so each button added later lines up at
 * the right end.
 */
#include "components/full_screen_image_page.h"

#include "components/go_back_button.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

FullScreenImagePage::FullScreenImagePage(QWidget *parent)
    : QWidget(parent)
    , m_bar(nullptr)
    , m_content(new QVBoxLayout)
{
    // Without this the black Window colour would not be painted behind the picture.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("galleryBar"));
    // A plain QWidget paints a style-sheet background only with this attribute set.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("QWidget#galleryBar { background: rgba(0, 0, 0, 0.3); }"));
    m_bar = new QHBoxLayout(bar);
    m_bar->setContentsMargins(8, 4, 8, 4);
    auto *back = new GoBackButton;
    back->setIconColor(Qt::white);
    m_bar->addWidget(back);
    m_bar->addStretch();

    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    // The stretch factor of 1 gives the content all the height left under the bar.
    layout->addLayout(m_content, 1);
}

void FullScreenImagePage::addBarButton(QToolButton *button)
{
    button->setIconSize(QSize(barIconSize, barIconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // A button that already has a style sheet keeps it; only unstyled ones get the white look.
    if (button->styleSheet().isEmpty()) {
        button->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; padding: 6px; }"
                                             "QToolButton:focus { border: 1px solid white; border-radius: 6px; }"));
    }
    m_bar->addWidget(button);
}
