#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right in lines, each at its size hint; an item that does not fit into
// what is left of its line starts a new one. Spread (the default): the room left over in a line is
// shared equally between the gaps of its items (the first item at the left edge, the last at the
// right), and each item is centred vertically in its line. Start: the items of a line stand one
// gap apart from the left edge, each at the top of its line, as tags and chips do.
class SpreadWrapLayout : public QLayout
{
    Q_OBJECT

public:
    enum class Packing { Spread, Start };

    explicit SpreadWrapLayout(QWidget *parent = nullptr, int horizontalGap = 12, int verticalGap = 8);
    ~SpreadWrapLayout() override;

    Packing packing() const { return m_packing; }
    void setPacking(Packing packing);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

    // How many lines the items take at the given width (inner margins included).
    int lineCountForWidth(int width) const;

private:
    // Places the items (when apply is set) and gives the height used and the number of lines.
    QSize arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_horizontalGap;
    int m_verticalGap;
    Packing m_packing = Packing::Spread;
};
