#include "components/luvo_text_field_default.h"

#include "components/decorated_line_edit.h"
#include "components/style_sheet.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace {
constexpr int fieldHeight = 53;
// Grey 9E9E9E at opacity 0.4 while enabled.
constexpr QRgb outlineColor = 0x669E9E9E;
} // namespace

LuvoTextFieldDefault::LuvoTextFieldDefault(const QString &label, const QString &hint,
    DecoratedLineEdit::IconDrawing suffixIcon, std::function<void(const QString &text)> onChanged, QWidget *parent)
    : QWidget(parent)
    // The buddy makes the label read "&" as a mnemonic marker; doubled, it shows as itself.
    , m_label(new QLabel(QString(label).replace(QLatin1Char('&'), QLatin1String("&&")), this))
    , m_field(new DecoratedLineEdit(this))
{
    m_label->setObjectName(QStringLiteral("fieldLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setBuddy(m_field);
    m_field->setObjectName(QStringLiteral("field"));
    m_field->setIcon(std::move(suffixIcon), &ColorNotifire::textcolore);
    m_field->setPlaceholderText(hint);
    m_field->setAccessibleName(label);
    m_field->setFixedHeight(fieldHeight);
    QFont fieldFont = m_field->font();
    fieldFont.setPixelSize(16);
    m_field->setFont(fieldFont);
    if (onChanged) {
        // Every change of the text, whatever made it (typing, paste, undo, assistive technology's
        // set-text, the program). A text that the action writes itself (a correction) is not handed
        // back to it.
        connect(m_field, &QLineEdit::textChanged, this,
            [onChanged = std::move(onChanged), running = std::make_shared<bool>(false)](const QString &text) {
                if (*running) {
                    return;
                }
                *running = true;
                onChanged(text);
                *running = false;
            });
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_label);
    layout->addWidget(m_field);

    LuvoTextFieldDefault::applyTheme();
    connect(&AppContext::instance()->colorNotifire(), &ColorNotifire::changed, this, &LuvoTextFieldDefault::applyTheme);
}

QString LuvoTextFieldDefault::label() const
{
    return m_field->accessibleName();
}

QString LuvoTextFieldDefault::hint() const
{
    return m_field->placeholderText();
}

void LuvoTextFieldDefault::applyTheme()
{
    const ColorNotifire &colors = AppContext::instance()->colorNotifire();
    const QString text = StyleSheet::color(colors.textcolore());
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(text));
    // The password character is set here too, so that hidden text is drawn as "•" in every style.
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { color: %1; background: transparent; border: 1px solid %2; border-radius: 12px;"
                       " padding: 0px 12px; lineedit-password-character: 8226; }"
                       "QLineEdit:focus { border: 2px solid %3; padding: 0px 11px; }")
            .arg(text, StyleSheet::color(QColor::fromRgba(outlineColor)), StyleSheet::color(colors.focusRing())));
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::PlaceholderText, colors.textcolore2());
    m_field->setPalette(palette);
}
