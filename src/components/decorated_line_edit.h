#pragma once

#include <QColor>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>

#include <functional>

class ColorNotifire;

// A line edit with a decorative icon drawn at its end. Added as an action, the icon would be a
// button to assistive technology, one without a name that does nothing when pressed.
class DecoratedLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Draws the icon in a colour at a size, as the AppIcons functions do.
    using IconDrawing = std::function<QPixmap(const QColor &color, int size)>;
    // The theme's colour the icon is drawn in, such as &ColorNotifire::textcolore.
    using ThemeColor = QColor (ColorNotifire::*)() const;

    explicit DecoratedLineEdit(QWidget *parent = nullptr);

    // The icon is drawn again in the colour of the theme whenever the theme changes. An empty
    // drawing draws nothing and leaves the text the whole width.
    void setIcon(IconDrawing drawing, ThemeColor color);
    QIcon icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawIcon();

    IconDrawing m_drawing;
    ThemeColor m_color = nullptr;
    QIcon m_icon;
};
