/*
 * Shows a station's photos one at a time on a full-screen page, with a delete button in the bar
 * and two arrow buttons floating over the pages. The arrows are not in any layout: placeArrows
 * sets their geometry by hand and runs again on every resize, and updateArrows shows each arrow
 * only while there is a photo on its side. Moving to a neighbour replaces this page with a new
 * gallery on the same list. Confirming a deletion pops the page and then calls the delete action
 * with the index that was on display.
 */
#include "screens/multi_connection/station_photo_gallery.h"

#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/navigator.h"
#include "components/paged_image_view.h"
#include "components/zoomable_image_view.h"
#include "components/popup_dialog.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"

#include <QPushButton>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

namespace {

constexpr int arrowSize = 40;
constexpr int arrowMargin = 10;
const QColor deleteRed(0xF4, 0x43, 0x36);

// Both arrows are drawn white at arrowSize. The left one is the back arrow unchanged; the right
// one is that arrow mirrored on x by scale(-1, 1), made through drawnOnce under a key of its own.
QToolButton *arrowButton(const QString &objectName, const QString &text, bool pointsRight)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setToolTip(text);
    const QPixmap arrow = pointsRight
        ? AppIcons::drawnOnce(QStringLiteral("StationPhotoGallery::rightArrow"),
            [] { return AppIcons::backArrow(Qt::white, arrowSize).transformed(QTransform().scale(-1, 1)); })
        : AppIcons::backArrow(Qt::white, arrowSize);
    button->setIcon(arrow);
    button->setIconSize(QSize(arrowSize, arrowSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"
                                         "QToolButton:focus { border: 1px solid white; border-radius: 6px; }"));
    return button;
}

} // namespace

StationPhotoGallery::StationPhotoGallery(const QStringList &images, int index, DeleteAction onDelete, QWidget *parent)
    : FullScreenImagePage(parent)
    , m_images(images)
    , m_onDelete(std::move(onDelete))
    , m_pages(new PagedImageView)
    , m_previous(arrowButton(QStringLiteral("previousPhotoButton"), trEn(QStringLiteral("Önceki fotoğraf"), QStringLiteral("Previous photo")), false))
    , m_next(arrowButton(QStringLiteral("nextPhotoButton"), trEn(QStringLiteral("Sonraki fotoğraf"), QStringLiteral("Next photo")), true))
{
    setObjectName(QStringLiteral("stationPhotoGallery"));
    setAccessibleName(trEn(QStringLiteral("İstasyon fotoğrafları"), QStringLiteral("Station photos")));

    auto *remove = new QToolButton;
    remove->setObjectName(QStringLiteral("deletePhotoButton"));
    const QString removeText = trEn(QStringLiteral("Sil"), QStringLiteral("Delete"));
    remove->setAccessibleName(removeText);
    remove->setToolTip(removeText);
    remove->setIcon(AppIcons::deleteBin(deleteRed, barIconSize));
    addBarButton(remove);

    m_pages->setObjectName(QStringLiteral("stationPhotoPages"));
    m_pages->imageView()->setAccessibleName(accessibleName());
    contentLayout()->addWidget(m_pages, 1);
    m_pages->setPages(m_images, index);
    // The arrows take this page as parent outside any layout and are raised, so they sit over the
    // image view instead of taking space beside it.
    for (QToolButton *arrow : { m_previous, m_next }) {
        arrow->setParent(this);
        arrow->raise();
    }

    connect(m_previous, &QToolButton::clicked, this, [this] { openNeighbour(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { openNeighbour(1); });
    connect(remove, &QToolButton::clicked, this, &StationPhotoGallery::askDelete);
    connect(m_pages, &PagedImageView::indexChanged, this, &StationPhotoGallery::updateArrows);
    // Both calls are needed once here: the indexChanged connection runs only on later page
    // changes, and the resize handler only on later resizes.
    updateArrows();
    placeArrows();
}

int StationPhotoGallery::index() const
{
    return m_pages->index();
}

void StationPhotoGallery::resizeEvent(QResizeEvent *event)
{
    FullScreenImagePage::resizeEvent(event);
    placeArrows();
}

void StationPhotoGallery::placeArrows()
{
    // Both arrows use the previous arrow's size hint, so they share one size. The next arrow's
    // left edge is the page width less the margin and that size.
    const QSize size = m_previous->sizeHint();
    const int top = height() / 2 - 25;
    m_previous->setGeometry(arrowMargin, top, size.width(), size.height());
    m_next->setGeometry(width() - arrowMargin - size.width(), top, size.width(), size.height());
}

void StationPhotoGallery::updateArrows()
{
    // With three photos, index 0 hides the previous arrow and index 2 hides the next one, since 2
    // < 3 - 1 is false. A single photo hides both.
    m_previous->setVisible(index() > 0);
    m_next->setVisible(index() < m_pages->count() - 1);
}

void StationPhotoGallery::openNeighbour(int step)
{
    Navigator *navigator = Navigator::of(this);
    const int target = index() + step;
    // The target is checked against the list even though the arrows are hidden at the ends.
    // Without a navigator nothing happens.
    if (!navigator || target < 0 || target >= m_images.size()) {
        return;
    }
    // The neighbour gets the same list and action. Popping this page before pushing it keeps the
    // navigator's depth the same, so back leaves the gallery rather than stepping through photos.
    auto *neighbour = new StationPhotoGallery(m_images, target, m_onDelete);
    navigator->pop();
    navigator->push(neighbour);
}

void StationPhotoGallery::askDelete()
{
    const DialogHandle dialog = showQuestionPopup(
        [this] {
            // The index and a copy of the action are read before pop, so nothing after the pop
            // reads this page's members.
            const int shown = index();
            const DeleteAction onDelete = m_onDelete;
            if (Navigator *navigator = Navigator::of(this)) {
                navigator->pop();
            }
            if (onDelete) {
                onDelete(shown);
            }
        },
        this,
        trEn(QStringLiteral("Bu fotoğrafı silmek istediğinizden emin misiniz?"),
            QStringLiteral("Are you sure you want to delete this photo?")),
        AppContext::instance()->colorNotifire(), trEn(QStringLiteral("Fotoğrafı Sil?"), QStringLiteral("Delete Photo?")));
    // The question popup's confirm button is found by object name and relabelled Delete. If it is
    // not found, the popup keeps its own label.
    if (auto *confirm = dialog.dialog()->findChild<QPushButton *>(QStringLiteral("confirmButton"))) {
        confirm->setText(trEn(QStringLiteral("Sil"), QStringLiteral("Delete")));
        confirm->setAccessibleName(confirm->text());
    }
}
