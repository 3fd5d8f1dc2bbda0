/*
 * Shows one file of a list at a time in a zoomable view. Each picture is read on a worker thread
 * through QtConcurrent, and the result comes back on the interface thread through a
 * QFutureWatcher. setPages and setIndex change the current page and call load, which raises a
 * generation counter so that only the latest read is shown. An event filter on the inner view
 * turns sideways drags and the Left and Right keys into page turns.
 */
#include "components/paged_image_view.h"

#include "components/zoomable_image_view.h"

#include <QFutureWatcher>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <optional>

PagedImageView::PagedImageView(QWidget *parent)
    : QWidget(parent)
    , m_view(new ZoomableImageView)
{
    // Focus given to this widget goes to the inner view, so its key presses pass through the event
    // filter below.
    setFocusProxy(m_view);
    m_view->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void PagedImageView::setPages(const QStringList &files, int index)
{
    m_pages = files;
    // An empty list clamps to the range 0..0, so the index is 0 with no page, and load then shows
    // nothing.
    m_index = std::clamp(index, 0, std::max(0, int(m_pages.size()) - 1));
    load();
    Q_EMIT indexChanged(m_index);
}

bool PagedImageView::setIndex(int index)
{
    if (index < 0 || index >= count() || index == m_index) {
        return false;
    }
    m_index = index;
    load();
    Q_EMIT indexChanged(m_index);
    return true;
}

void PagedImageView::load()
{
    // The image and m_shown are cleared before the read starts, so the old picture never shows
    // under the new index while the next one is read.
    const quint64 generation = ++m_generation;
    m_shown = false;
    m_view->setImage({});
    if (m_pages.isEmpty()) {
        return;
    }
    const QString file = m_pages.at(m_index);
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation] {
        // deleteLater rather than delete, because the watcher is still emitting this signal.
        watcher->deleteLater();
        if (generation != m_generation) {
            return;
        }
        const QImage image = watcher->result();
        if (image.isNull()) {
            Q_EMIT pageFailed(m_index);
            return;
        }
        m_view->setImage(image);
        m_shown = true;
        Q_EMIT pageShown(m_index);
    });
    watcher->setFuture(QtConcurrent::run([file] {
        QImageReader reader(file);
        reader.setAutoTransform(true);
        return reader.read();
    }));
}

bool PagedImageView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view) {
        return QWidget::eventFilter(watched, event);
    }
    // Swipes turn pages only while the picture is at or below its fit scale; a zoomed picture
    // keeps its drags for itself. The small tolerance absorbs rounding in the two scales.
    const bool whole = m_view->scale() <= m_view->fitScale() + 1e-9;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressedAt = static_cast<QMouseEvent *>(event)->position();
        break;
    case QEvent::MouseButtonRelease: {
        const QPointF releasedAt = static_cast<QMouseEvent *>(event)->position();
        if (m_pressedAt && whole) {
            const QPointF moved = releasedAt - *m_pressedAt;
            // For example, a release 80 pixels left of the press and 20 up passes both tests (80
            // >= 60 and 80 > 20), so the next page is shown.
            if (std::abs(moved.x()) >= swipeDistance && std::abs(moved.x()) > std::abs(moved.y())) {
                // A swipe to the left brings the next picture, as a page turned.
                setIndex(m_index + (moved.x() < 0 ? 1 : -1));
            }
        }
        m_pressedAt.reset();
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            setIndex(m_index + (key == Qt::Key_Right ? 1 : -1));
            // Both arrow keys are consumed even when setIndex refuses a turn at the first or last
            // page, so the inner view never receives them.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
