/*
 * Turns the default labelled field into a password field: it starts in Password echo mode and gets
 * a trailing action whose trigger flips between Password and Normal echo. updateToggle keeps the
 * action's icon, text and tooltip, and the field's button for it, in step with the echo mode and
 * the theme's text colour. It runs at the end of construction, after every toggle and from
 * applyTheme.
 */
#include "components/luvo_text_field_password.h"

#include "components/app_icons.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QAction>
#include <QLineEdit>

LuvoTextFieldPassword::LuvoTextFieldPassword(const QString &label, const QString &hint, QWidget *parent)
    : LuvoTextFieldDefault(label, hint, {}, {}, parent)
    , m_toggle(new QAction(this))
{
    m_toggle->setObjectName(QStringLiteral("passwordVisibilityToggle"));
    controller()->setEchoMode(QLineEdit::Password);
    controller()->addAction(m_toggle, QLineEdit::TrailingPosition);
    connect(m_toggle, &QAction::triggered, this, &LuvoTextFieldPassword::toggleVisibility);
    updateToggle();
}

bool LuvoTextFieldPassword::isTextHidden() const
{
    return controller()->echoMode() == QLineEdit::Password;
}

void LuvoTextFieldPassword::applyTheme()
{
    LuvoTextFieldDefault::applyTheme();
    updateToggle();
}

void LuvoTextFieldPassword::toggleVisibility()
{
    controller()->setEchoMode(isTextHidden() ? QLineEdit::Normal : QLineEdit::Password);
    updateToggle();
}

void LuvoTextFieldPassword::updateToggle()
{
    if (!m_toggle) {
        return; // the base class styles the field before the eye exists
    }
    const QColor color = AppContext::instance()->colorNotifire().textcolore();
    m_toggle->setIcon(isTextHidden() ? AppIcons::visibilityOff(color, 24) : AppIcons::visibility(color, 24));
    // The text names what pressing will do: while the text is hidden it offers to show it.
    m_toggle->setText(isTextHidden() ? trEn(QStringLiteral("Şifreyi göster"), QStringLiteral("Show password"))
                                     : trEn(QStringLiteral("Şifreyi gizle"), QStringLiteral("Hide password")));
    m_toggle->setToolTip(m_toggle->text());
    // The field draws the eye as a small button of its own.
    for (QObject *object : m_toggle->associatedObjects()) {
        if (auto *button = qobject_cast<QWidget *>(object); button && button != controller()) {
            button->setObjectName(QStringLiteral("passwordVisibilityButton"));
            button->setCursor(Qt::PointingHandCursor);
            button->setAccessibleName(m_toggle->text());
        }
    }
}
