/*
 * Turns the labelled text field into a read-only date display that emits pickRequested on a click,
 * on Space, Return or Enter, or on its trailing calendar action. setDate only stores and shows the
 * day; the owner answers the signal. Each time applyTheme runs, it redraws the calendar icon in
 * the theme's secondary text colour.
 */
#include "components/date_pick_field.h"

#include "components/app_icons.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
constexpr int iconSize = 20;
}

DatePickField::DatePickField(const QString &label, QWidget *parent)
    : LuvoTextFieldDefault(label, {}, {}, {}, parent)
{
    // Read-only, so the text changes only through setDate.
    controller()->setReadOnly(true);
    controller()->setCursor(Qt::PointingHandCursor);
    controller()->installEventFilter(this);
    m_icon = controller()->addAction(QIcon(), QLineEdit::TrailingPosition);
    // The action's text gives it the field's label as a name.
    m_icon->setText(label);
    connect(m_icon, &QAction::triggered, this, &DatePickField::pickRequested);
    DatePickField::applyTheme();
}

void DatePickField::setDate(std::optional<QDate> date)
{
    m_date = date;
    // Without a date the field is empty.
    controller()->setText(date ? date->toString(QStringLiteral("yyyy-MM-dd")) : QString());
}

bool DatePickField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == controller()) {
        // Fires on the mouse release, not the press, so each click asks once. For a key press, the
        // key alone decides.
        bool pick = event->type() == QEvent::MouseButtonRelease;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            pick = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        if (pick) {
            Q_EMIT pickRequested();
            // The event is consumed, so the line edit does not also act on Space or Enter.
            return true;
        }
    }
    return LuvoTextFieldDefault::eventFilter(watched, event);
}

void DatePickField::applyTheme()
{
    LuvoTextFieldDefault::applyTheme();
    // m_icon is null until the constructor has added the action.
    if (m_icon) {
        m_icon->setIcon(QIcon(AppIcons::calendar(AppContext::instance()->colorNotifire().secondaryText(), iconSize)));
    }
}
