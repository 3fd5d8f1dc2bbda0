/*
 * Both functions cut the text through setShownText, so a new label and a later text change are
 * shortened the same way.
 */
#include "components/plain_label.h"

#include "helpers/tools.h"

QLabel *plainLabel(const QString &text, int pixelSize, bool bold)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    setShownText(label, text);
    // The font is copied and set only when a size or bold is asked for; otherwise the label keeps
    // its own font.
    if (pixelSize > 0 || bold) {
        QFont font = label->font();
        if (pixelSize > 0) {
            font.setPixelSize(pixelSize);
        }
        font.setBold(bold);
        label->setFont(font);
    }
    return label;
}

void setShownText(QLabel *label, const QString &text)
{
    label->setText(Tools::shortened(text));
}
