#include "components/held_field_text.h"

#include "helpers/tools.h"

#include <QLineEdit>

namespace {

// The whole text a field was given, kept beside it until the field's text changes.
class HeldText : public QObject
{
public:
    HeldText(QLineEdit *field, const QString &text)
        : QObject(field)
        , m_text(text)
    {
        setObjectName(objectNameOfHeldText());
        connect(field, &QLineEdit::textChanged, this, [this] {
            m_held = false;
            m_text.clear();
        });
    }

    static QString objectNameOfHeldText() { return QStringLiteral("heldFieldText"); }

    bool isHeld() const { return m_held; }
    const QString &text() const { return m_text; }

private:
    QString m_text;
    bool m_held = true;
};

HeldText *heldTextOf(const QLineEdit *field)
{
    return dynamic_cast<HeldText *>(
        field->findChild<QObject *>(HeldText::objectNameOfHeldText(), Qt::FindDirectChildrenOnly));
}

} // namespace

void HeldFieldText::set(QLineEdit *field, const QString &text)
{
    delete heldTextOf(field);
    const int room = field->maxLength();
    if (text.size() <= room) {
        field->setText(text);
        return;
    }
    field->setText(Tools::shortened(text, room));
    // Made after the text is in: only a later change lets go of the whole text.
    new HeldText(field, text);
}

QString HeldFieldText::of(const QLineEdit *field)
{
    const HeldText *held = heldTextOf(field);
    return held && held->isHeld() ? held->text() : field->text();
}
