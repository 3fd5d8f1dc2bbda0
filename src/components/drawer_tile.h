#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

#include <functional>
#include <optional>

// One line of a side menu: an icon and a bold text, filled when it is the marked line. A group's
// header line also shows a chevron that says whether its group is open. A click, or Space while
// it has the focus, presses it. The text is also its accessible name.
class DrawerTile : public QAbstractButton
{
    Q_OBJECT

public:
    // The icon is drawn in the text's colour at the size asked for.
    using IconPainter = std::function<QPixmap(const QColor &color, int size)>;

    DrawerTile(const QString &text, IconPainter icon, int indent, QWidget *parent = nullptr);

    // Fill and ink of the line; no fill leaves the menu's background.
    void setColors(const std::optional<QColor> &fill, const QColor &ink);
    bool isFilled() const { return m_fill.has_value(); }
    std::optional<QColor> fill() const { return m_fill; }
    QColor ink() const { return m_ink; }

    // Group headers only: shows the chevron, open or closed.
    void setGroupOpen(bool open);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IconPainter m_icon;
    int m_indent;
    std::optional<QColor> m_fill;
    QColor m_ink;
    std::optional<bool> m_groupOpen;
};
