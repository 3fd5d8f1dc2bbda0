/*
 * Builds a page whose content column starts with the back button and the title and ends with a
 * stretch. addContent inserts above that stretch, so content stays top-aligned and in the order it
 * was added.
 */
#include "components/titled_page.h"

#include "components/go_back_button.h"
#include "components/screen_title.h"

#include <QVBoxLayout>

TitledPage::TitledPage(const QString &title, QWidget *parent)
    : Empty_Screen_Wrapper(new QWidget, parent)
    , m_content(new QVBoxLayout(child()))
{
    m_content->setContentsMargins(16, 16, 16, 16);
    m_content->setSpacing(16);
    m_content->addWidget(new GoBackButton, 0, Qt::AlignLeft);
    m_content->addWidget(new ScreenTitle(title));
    m_content->addStretch();
}

void TitledPage::addContent(QWidget *widget)
{
    // count() − 1 is the index of the closing stretch.
    m_content->insertWidget(m_content->count() - 1, widget);
}
