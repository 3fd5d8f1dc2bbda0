#pragma once

#include <QCoroTask>
#include <QVariant>

class Navigator;
class QWidget;

// A screen that reports back to the screen that opened it, as the setup wizard tells the setup
// list whether it saved:
//
//     QPointer<Self> self(this);
//     const QVariant result = co_await ScreenResult::pushForResult(navigator, new Wizard);
//     if (self && result == QVariant(true)) { reload(); }
//
// and in the opened screen, once it is done: ScreenResult::closeWith(this, true).
namespace ScreenResult {

// Shows the screen on top and completes when it has left the stack: with what it closed with, or
// an invalid QVariant when it left another way (the back arrow, replaceAll).
QCoro::Task<QVariant> pushForResult(Navigator *navigator, QWidget *screen);

// Closes the screen, when it is the top one, handing the result to whoever awaits it. False, and
// nothing closes, when another screen is on top.
bool closeWith(QWidget *screen, const QVariant &result);

} // namespace ScreenResult
