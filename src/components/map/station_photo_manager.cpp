/*
 * Keeps one station's strip of photo thumbnails in step with m_images, the list of paths it shows.
 * Every change to that list ends in rebuild(), which replaces all thumbnails and emits
 * imagesChanged: loading the folder, choosing files, storing them or deleting one. Choosing runs
 * as a coroutine. The chosen paths show at once, then StationPhotos::add copies them and the
 * folder is read again; on failure the strip falls back to what the folder holds. Thumbnails are
 * decoded on a worker thread, and each awaited step checks that the widget still exists before it
 * touches a member.
 */
#include "components/map/station_photo_manager.h"

#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/navigator.h"
#include "components/plain_label.h"
#include "components/style_sheet.h"
#include "components/vertical_scroll_area.h"
#include "helpers/station_photos.h"
#include "l10n/app_localizations.h"
#include "platform/platform_services.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "screens/multi_connection/station_photo_gallery.h"

#include <QDebug>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// Side of the add icon in pixels, used both as the button's icon size and when applyTheme draws
// the icon, so the two agree.
constexpr int addIconSize = 39;

// The shared colour source; its changed signal drives applyTheme.
ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// The picture cropped to fill a square, read at about the size it is shown.
QImage squareThumbnail(const QString &path, int side)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The reader scales and crops while decoding, so the decoded image is only the square.
    // Example: a 400×200 picture with side 100 scales to 200×100 (the shorter side fills the
    // square), and the clip rect starts at ((200−100)/2, 0) = (50, 0), which keeps the middle
    // 100×100.
    const QSize full = reader.size();
    // When no size can be read from the file, the picture is read as it is, uncropped; an
    // unreadable file gives a null image and so a thumbnail with no icon.
    if (full.isValid() && !full.isEmpty()) {
        const QSize covering = full.scaled(side, side, Qt::KeepAspectRatioByExpanding);
        reader.setScaledSize(covering);
        reader.setScaledClipRect(QRect((covering.width() - side) / 2, (covering.height() - side) / 2, side, side));
    }
    return reader.read();
}

} // namespace

// rebuild() runs before loadImages() so that the empty text shows even when the station has no
// folder yet.
StationPhotoManager::StationPhotoManager(const QString &uuid, QWidget *parent)
    : QWidget(parent)
    , m_uuid(uuid)
    , m_empty(plainLabel(trEn(QStringLiteral("Henüz fotoğraf eklenmemiş"), QStringLiteral("No photos added yet")), 16))
    , m_stripRoom(new QWidget)
    , m_strip(new QScrollArea)
    , m_stripContent(new QWidget)
    , m_stripLayout(new QHBoxLayout(m_stripContent))
    , m_addButton(new QPushButton(trEn(QStringLiteral("Fotoğraf Ekle"), QStringLiteral("Add Photo"))))
{
    setObjectName(QStringLiteral("stationPhotoManager"));
    m_empty->setObjectName(QStringLiteral("noPhotosText"));
    m_empty->setAlignment(Qt::AlignCenter);

    m_strip->setObjectName(QStringLiteral("photoStrip"));
    m_strip->setAccessibleName(trEn(QStringLiteral("Fotoğraflar"), QStringLiteral("Photos")));
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setWidgetResizable(true);
    // The strip is a single row, so only sideways scrolling is offered.
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stripLayout->setContentsMargins(0, 0, 0, 0);
    m_stripLayout->setSpacing(8);
    setSeeThroughContent(m_strip, m_stripContent);
    // The scroll bar right under the thumbnails, not at the foot of the room.
    m_stripRoom->setFixedHeight(stripHeight);
    auto *room = new QVBoxLayout(m_stripRoom);
    room->setContentsMargins(0, 0, 0, 0);
    room->addWidget(m_strip);
    room->addStretch();

    m_addButton->setObjectName(QStringLiteral("addPhotoButton"));
    m_addButton->setAccessibleName(m_addButton->text());
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setIconSize(QSize(addIconSize, addIconSize));
    m_addButton->setFlat(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(m_empty);
    layout->addWidget(m_stripRoom);
    layout->addSpacing(20);
    layout->addWidget(m_addButton, 0, Qt::AlignHCenter);
    layout->addStretch();

    // The returned task is dropped; the coroutine keeps running through its awaits on its own.
    connect(m_addButton, &QPushButton::clicked, this, [this] { pickFiles(); });
    connect(&theme(), &ColorNotifire::changed, this, &StationPhotoManager::applyTheme);
    applyTheme();
    rebuild();
    loadImages();
}

void StationPhotoManager::loadImages()
{
    const Result<QString> folder = StationPhotos::folder(m_uuid);
    // A folder that cannot be resolved or is not a directory leaves m_images and the count as they
    // were, for example the chosen files still showing.
    if (!folder || !QFileInfo(*folder).isDir()) {
        return;
    }
    m_images = StationPhotos::list(m_uuid);
    m_imageCount = int(m_images.size());
    rebuild();
}

QCoro::Task<> StationPhotoManager::pickFiles()
{
    // The widget may be destroyed while the picker is open, so the guard is checked after the
    // await, before any member is used.
    QPointer<StationPhotoManager> self(this);
    QString extension = QStringLiteral("png");
    const Result<QStringList> picked
        = co_await PlatformServices::instance().filePicker().pickFiles(this, extension, FilePicker::Selection::ManyFiles);
    if (!self) {
        co_return;
    }
    if (!picked) {
        showErrorPopup(this, theme(),
            { trEn(QStringLiteral("Dosya Seçerken Hata\nLütfen tekrar deneyin"),
                  QStringLiteral("Error Selecting File\nPlease try again")),
                picked.error() });
        co_return;
    }
    // An empty selection, as when the picker is cancelled, changes nothing.
    if (picked->isEmpty()) {
        co_return;
    }
    // The chosen pictures show at once, from where they are, while they are copied.
    m_images = *picked;
    // m_images is replaced, not extended: while copying, the strip shows only the chosen files,
    // while m_imageCount still holds the stored count.
    rebuild();
    co_await addImages(*picked);
}

QCoro::Task<> StationPhotoManager::addImages(QStringList files)
{
    if (files.isEmpty()) {
        co_return;
    }
    QPointer<StationPhotoManager> self(this);
    QString uuid = m_uuid;
    // The stored count is read before the await and passed to StationPhotos::add along with the
    // files.
    const int held = m_imageCount;
    const Result<QStringList> stored = co_await StationPhotos::add(std::move(uuid), files, held);
    if (!self) {
        co_return;
    }
    if (!stored) {
        qWarning().noquote() << QStringLiteral("Error saving image: ") + stored.error();
        // The strip shows what was really kept, not the chosen files as if they had been.
        m_images = StationPhotos::list(m_uuid);
        m_imageCount = int(m_images.size());
        rebuild();
        showErrorPopup(this, theme(),
            { trEn(QStringLiteral("Fotoğraf kaydedilemedi"), QStringLiteral("The photo could not be saved")),
                stored.error() });
        co_return;
    }
    // The count grows by the number chosen. loadImages then resets it from the folder when the
    // folder exists, so the increment stands only when it does not.
    m_imageCount += int(files.size());
    loadImages();
}

void StationPhotoManager::viewFullScreenImage(int index)
{
    Navigator *navigator = Navigator::of(this);
    // Nothing opens when there is no Navigator for this widget or the position is out of range.
    if (!navigator || index < 0 || index >= m_images.size()) {
        return;
    }
    QPointer<StationPhotoManager> self(this);
    // The gallery's delete callback holds a QPointer, so a deletion asked for after this widget is
    // gone is ignored; otherwise deleteImage checks the position against the current list.
    navigator->push(new StationPhotoGallery(m_images, index, [self](int shown) {
        if (self) {
            self->deleteImage(shown);
        }
    }));
}

void StationPhotoManager::deleteImage(int index)
{
    if (index < 0 || index >= m_images.size()) {
        qWarning().noquote() << QStringLiteral("Error deleting image: no photo at position %1").arg(index);
        return;
    }
    const Result<void> removed = StationPhotos::remove(m_uuid, m_images.at(index));
    // On failure the list and the strip stay as they were, so the photo is still shown.
    if (!removed) {
        qWarning().noquote() << QStringLiteral("Error deleting image: ") + removed.error();
        showErrorPopup(this, theme(),
            { trEn(QStringLiteral("Fotoğraf silinemedi"), QStringLiteral("The photo could not be deleted")),
                removed.error() });
        return;
    }
    m_images.removeAt(index);
    // Clamped at zero, because the strip can show chosen files while nothing has been stored yet.
    m_imageCount = std::max(0, m_imageCount - 1);
    rebuild();
}

void StationPhotoManager::rebuild()
{
    // Every item is taken out, the trailing stretch from the last rebuild included. Widgets go
    // through deleteLater, which puts their destruction off to the event loop, so no thumbnail is
    // destroyed while one of its signals is being handled.
    while (QLayoutItem *item = m_stripLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->deleteLater();
        }
        delete item;
    }
    m_empty->setVisible(m_images.isEmpty());
    m_stripRoom->setVisible(!m_images.isEmpty());
    for (qsizetype index = 0; index < m_images.size(); ++index) {
        const QString path = m_images.at(index);
        auto *thumbnail = new QToolButton;
        thumbnail->setObjectName(QStringLiteral("photoThumbnail%1").arg(index));
        thumbnail->setAccessibleName(
            trEn(QStringLiteral("Fotoğraf %1"), QStringLiteral("Photo %1")).arg(index + 1));
        thumbnail->setToolTip(QFileInfo(path).fileName());
        thumbnail->setFixedSize(thumbnailSize, thumbnailSize);
        thumbnail->setIconSize(QSize(thumbnailSize, thumbnailSize));
        thumbnail->setCursor(Qt::PointingHandCursor);
        thumbnail->setAutoRaise(true);
        thumbnail->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"
                                                "QToolButton:focus { border: 2px solid palette(highlight); }"));
        // The position is captured by value. It stays right because any change to the list
        // rebuilds every thumbnail with fresh positions.
        connect(thumbnail, &QToolButton::clicked, this, [this, index] { viewFullScreenImage(int(index)); });
        // Read beside the interface; the watcher goes with its thumbnail, so a late picture is dropped.
        auto *watcher = new QFutureWatcher<QImage>(thumbnail);
        connect(watcher, &QFutureWatcher<QImage>::finished, thumbnail, [thumbnail, watcher] {
            thumbnail->setIcon(QPixmap::fromImage(watcher->result()));
        });
        // The task runs on Qt's global thread pool and needs only its own copy of the path.
        watcher->setFuture(QtConcurrent::run([path] { return squareThumbnail(path, thumbnailSize); }));
        m_stripLayout->addWidget(thumbnail, 0, Qt::AlignTop);
    }
    // The stretch after the last thumbnail keeps the row packed to the left when it is narrower
    // than the strip.
    m_stripLayout->addStretch();
    Q_EMIT imagesChanged();
}

void StationPhotoManager::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QColor ink = colors.textcolore();
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(ink)));
    m_addButton->setIcon(AppIcons::add(ink, addIconSize));
    m_addButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 12px; font-size: 16px; }"
                                              "QPushButton:focus { border: 1px solid %1; border-radius: 6px; }")
                                   .arg(StyleSheet::color(ink)));
    m_strip->horizontalScrollBar()->setStyleSheet(StyleSheet::thinScrollBar(colors.textcolore2()));
    // Set after the scroll bar's style sheet, because the style changes the bar's size hint. The
    // height is the thumbnails plus the bar, so the bar sits just under them.
    m_strip->setFixedHeight(thumbnailSize + m_strip->horizontalScrollBar()->sizeHint().height());
}
