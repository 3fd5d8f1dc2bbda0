#pragma once

#include "components/responsive_row.h"

#include <QList>
#include <QString>

class QWidget;

// The back button and a page's title, with the page's actions at the right end: beside them where
// the spans give both room on one line, below them on narrower windows, where beside them they
// would leave the title no room. The bar takes ownership of the actions.
QWidget *titleBarWithActions(const QString &title, const QList<QWidget *> &actions, const ResponsiveSpans &titleSpans,
    const ResponsiveSpans &actionSpans);
