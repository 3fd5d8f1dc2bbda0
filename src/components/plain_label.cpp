#include "components/plain_label.h"

QLabel *plainLabel(const QString &text, int pixelSize, bool bold)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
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
