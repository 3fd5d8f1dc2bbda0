/*
 * Builds a list of the controls that Tab can reach inside a container: visible within it, enabled
 * and taking Tab focus. It then moves the focus through that list with wrap-around, or to its
 * first entry.
 */
#include "components/focus_chain.h"

#include <QApplication>
#include <QWidget>

namespace {

// The controls inside the container that Tab reaches, in the order they were laid out.
QList<QWidget *> focusChain(QWidget *container)
{
    QList<QWidget *> chain;
    // Recursive, in the order findChildren returns them, which is not the order on the screen.
    const auto children = container->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (child->isVisibleTo(container) && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
            chain.append(child);
        }
    }
    return chain;
}

} // namespace

bool moveFocusWithin(QWidget *container, bool next)
{
    const QList<QWidget *> chain = focusChain(container);
    if (chain.isEmpty()) {
        // True even with nothing to focus, so the Tab key is still taken and never leaves the
        // overlay.
        return true;
    }
    const qsizetype current = chain.indexOf(QApplication::focusWidget());
    const qsizetype step = next ? 1 : -1;
    // Focus outside the list goes to the first control. Otherwise, with 4 controls, backwards from
    // index 0 gives (0 - 1 + 4) % 4 = 3, the last.
    const qsizetype target = current < 0 ? 0 : (current + step + chain.size()) % chain.size();
    chain.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool focusFirstWithin(QWidget *container, Qt::FocusReason reason)
{
    const QList<QWidget *> chain = focusChain(container);
    if (chain.isEmpty()) {
        return false;
    }
    chain.constFirst()->setFocus(reason);
    return true;
}
