/*
 * Builds a title bar on a ResponsiveRow with two cells: one holds the back button and the
 * stretching title, the other the actions, pushed to its right end. Whether the cells share a line
 * or wrap depends wholly on the spans the caller passes.
 */
#include "components/title_bar_with_actions.h"

#include "components/go_back_button.h"
#include "components/screen_title.h"

#include <QHBoxLayout>
#include <QWidget>

QWidget *titleBarWithActions(const QString &title, const QList<QWidget *> &actions, const ResponsiveSpans &titleSpans,
    const ResponsiveSpans &actionSpans)
{
    auto *bar = new QWidget;
    auto *row = new ResponsiveRow(bar);
    row->setSpacing(8);
    auto *heading = new QWidget;
    auto *headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(8);
    headingRow->addWidget(new GoBackButton);
    headingRow->addWidget(new ScreenTitle(title), 1);
    row->addWidget(heading, titleSpans);
    auto *actionArea = new QWidget;
    auto *actionRow = new QHBoxLayout(actionArea);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(8);
    // The stretch before the actions right-aligns them in their cell.
    actionRow->addStretch();
    for (QWidget *action : actions) {
        actionRow->addWidget(action);
    }
    row->addWidget(actionArea, actionSpans);
    return bar;
}
