#pragma once

#include <QPointF>
#include <QStringList>
#include <QWidget>

#include <optional>

class ZoomableImageView;

// Picture files shown one page at a time, each zoomable (see ZoomableImageView). A sideways swipe
// over a picture shown whole, or the Left and Right keys, turn to the previous or next page. The
// shown picture is read beside the interface, so a large file never stalls the window.
class PagedImageView : public QWidget
{
    Q_OBJECT

public:
    explicit PagedImageView(QWidget *parent = nullptr);

    // Shows the files from page `index` on.
    void setPages(const QStringList &files, int index = 0);
    const QStringList &pages() const { return m_pages; }
    int index() const { return m_index; }
    int count() const { return int(m_pages.size()); }
    // Turns to that page; a page outside the list is refused.
    bool setIndex(int index);

    // Whether the shown page's picture has been read and shows.
    bool isPageShown() const { return m_shown; }
    ZoomableImageView *imageView() const { return m_view; }

    // A sideways move of at least this many pixels is a swipe.
    static constexpr int swipeDistance = 60;

Q_SIGNALS:
    void indexChanged(int index);
    // The picture of that page shows, or could not be read.
    void pageShown(int index);
    void pageFailed(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();

    ZoomableImageView *m_view;
    QStringList m_pages;
    int m_index = 0;
    bool m_shown = false;
    // Counts the reads, so that a read that ends after the page was turned is dropped.
    quint64 m_generation = 0;
    std::optional<QPointF> m_pressedAt;
};
