/*
 * Colours a page and its app bar from the theme. The page palette takes the background and text
 * colours, the bar's window colour is replaced with the container colour, and every tool button
 * anywhere under the bar gets one shared style sheet. Only buttons that exist at call time are
 * styled.
 */
#include "components/app_bar_style.h"

#include "components/style_sheet.h"
#include "providers/color_notifire.h"

#include <QToolButton>
#include <QWidget>

void AppBarStyle::apply(QWidget *page, QWidget *appBar, const ColorNotifire &colors)
{
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, colors.bgcolore());
    palette.setColor(QPalette::WindowText, colors.textcolore());
    palette.setColor(QPalette::ButtonText, colors.textcolore());
    page->setPalette(palette);
    QPalette barPalette = appBar->palette();
    barPalette.setColor(QPalette::Window, colors.containcolore1());
    appBar->setPalette(barPalette);

    // %1 appears twice, so the focus frame uses the same text colour as the label.
    const QString buttonStyle
        = QStringLiteral("QToolButton { color: %1; border: none; padding: 6px; }"
                         "QToolButton:disabled { color: %2; }"
                         "QToolButton:focus { border: 1px solid %1; border-radius: 6px; }")
              .arg(StyleSheet::color(colors.textcolore()), StyleSheet::color(colors.textcolore2()));
    // findChildren searches recursively by default, so buttons nested inside the bar's own layouts
    // are styled too.
    const QList<QToolButton *> buttons = appBar->findChildren<QToolButton *>();
    for (QToolButton *button : buttons) {
        button->setStyleSheet(buttonStyle);
    }
}
