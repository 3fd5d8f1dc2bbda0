#pragma once

#include "components/full_screen_image_page.h"

#include <QStringList>

#include <functional>

class PagedImageView;
class QToolButton;

// A station's photos full screen: paged and zoomable, with arrows to the previous and next photo
// and a delete button that asks first. The arrows put a new gallery in this one's place, so that
// the back arrow always returns to where the gallery was opened from. Confirming a deletion hands
// the position of the photo on display to `onDelete` and closes the gallery.
class StationPhotoGallery : public FullScreenImagePage
{
    Q_OBJECT

public:
    using DeleteAction = std::function<void(int index)>;

    StationPhotoGallery(const QStringList &images, int index, DeleteAction onDelete, QWidget *parent = nullptr);

    int index() const;
    PagedImageView *pages() const { return m_pages; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeArrows();
    void updateArrows();
    void openNeighbour(int step);
    void askDelete();

    QStringList m_images;
    DeleteAction m_onDelete;
    PagedImageView *m_pages;
    QToolButton *m_previous;
    QToolButton *m_next;
};
