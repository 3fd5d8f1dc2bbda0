#pragma once

#include "apimodels/stored_image.h"
#include "components/titled_page.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

class QLabel;
class QVBoxLayout;
class ResponsiveModelTable;
class StoredImagesModel;

// The photos and videos that the connected logger stores. The list is read after the first frame
// and again after each photo or video command's countdown. A file is downloaded once into the
// station's cache folder (documents/stelvane/StoredImages/<uuid>), under its own name or a safe
// one no other name shares, and shown on the player page, whatever its name ends with; a file
// already in the cache opens without a request. A photo whose bytes are no picture is said to be so
// here.
class ImageGalleryScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit ImageGalleryScreen(QWidget *parent = nullptr);

    const QList<StoredImage> &storedImages() const { return m_storedImages; }
    bool isLoading() const { return m_loading; }

    // The cache folder of a station: its uuid taken as one plain folder name.
    static QString cacheFolder(const QString &uuid);

private:
    QCoro::Task<> getStoredImageList();
    QCoro::Task<> startTakeImage();
    QCoro::Task<> startTakeVideo();
    // The command, then the countdown of the given seconds, then the list again.
    QCoro::Task<> takeAndReload(bool video);
    // The local path of the file, or the empty text after a failure (shown here).
    QCoro::Task<QString> downloadImage(qint64 id, QString fileName);
    QCoro::Task<> openFile(StoredImage image);

    // The error dialog, "Error" over what went wrong.
    void showError(const QString &message);
    bool isClosed() const;

    QList<StoredImage> m_storedImages;
    bool m_loading = false;
    // The list as the table shows it, drawn row by row as it comes into sight; under it, when the
    // logger sent more than the gallery asked for, the note of how many there are.
    StoredImagesModel *m_model;
    ResponsiveModelTable *m_table;
    QVBoxLayout *m_column;
    QPointer<QLabel> m_limitNote;
};
