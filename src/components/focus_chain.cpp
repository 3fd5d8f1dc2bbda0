#include "components/focus_chain.h"

#include <QApplication>
#include <QWidget>

bool moveFocusWithin(QWidget *container, bool next)
{
    QList<QWidget *> chain;
    const auto children = container->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (child->isVisibleTo(container) && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
            chain.append(child);
        }
    }
    if (chain.isEmpty()) {
        return true;
    }
    const qsizetype current = chain.indexOf(QApplication::focusWidget());
    const qsizetype step = next ? 1 : -1;
    const qsizetype target = current < 0 ? 0 : (current + step + chain.size()) % chain.size();
    chain.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
