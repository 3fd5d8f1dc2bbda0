/*
 * Keeps the title's full text, shortened by Tools::shortened, apart from what the label shows.
 * elide runs after each change of text, wrapping mode or size. It shows the whole text when
 * wrapping; otherwise it shows the text cut with a right ellipsis to the current width.
 */
#include "components/screen_title.h"

#include "helpers/tools.h"

#include <QFontMetrics>

ScreenTitle::ScreenTitle(const QString &text, QWidget *parent)
    : QLabel(parent)
    , m_fullText(Tools::shortened(text))
{
    setObjectName(QStringLiteral("screenTitle"));
    setTextFormat(Qt::PlainText);
    setAccessibleName(m_fullText);
    QFont titleFont = font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    setFont(titleFont);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    elide();
}

void ScreenTitle::setFullText(const QString &text)
{
    m_fullText = Tools::shortened(text);
    setAccessibleName(m_fullText);
    elide();
}

void ScreenTitle::setWrapping(bool wrapping)
{
    m_wrapping = wrapping;
    setWordWrap(wrapping);
    elide();
}

QSize ScreenTitle::minimumSizeHint() const
{
    // Width 0 lets a layout squeeze the title as narrow as it likes; the ellipsis then takes up
    // the text that no longer fits.
    return { 0, QLabel::minimumSizeHint().height() };
}

void ScreenTitle::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ScreenTitle::elide()
{
    if (m_wrapping) {
        setText(m_fullText);
        return;
    }
    // When the label has no width yet, the text is not cut at all, rather than eliding it to
    // nothing.
    const int available = width() > 0 ? width() : QWIDGETSIZE_MAX;
    setText(fontMetrics().elidedText(m_fullText, Qt::ElideRight, available));
}
