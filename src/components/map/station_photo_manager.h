#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;

// The photos of one saved station: a sideways strip of square thumbnails and an "Add Photo" button.
// Adding asks for PNG files and copies them into the station's photo folder; a thumbnail opens the
// photos full screen, where one can be deleted. Only files inside the station's own folder are
// ever deleted; failures to save or delete are reported.
class StationPhotoManager : public QWidget
{
    Q_OBJECT

public:
    explicit StationPhotoManager(const QString &uuid, QWidget *parent = nullptr);

    QString uuid() const { return m_uuid; }
    // The photos shown: the station's stored photos, or the files just chosen while they are copied.
    const QStringList &images() const { return m_images; }
    int imageCount() const { return m_imageCount; }

    // Reads the station's folder again; a missing folder leaves the strip as it is.
    void loadImages();
    // Asks for files and adds them; the returned task ends when they are stored.
    QCoro::Task<> pickFiles();
    // Opens the photo at that position full screen.
    void viewFullScreenImage(int index);
    // Deletes the photo at that position (the gallery has asked first).
    void deleteImage(int index);

    static constexpr int thumbnailSize = 100;
    // The room the strip stands in; the thumbnails and their scroll bar take its top.
    static constexpr int stripHeight = 250;

Q_SIGNALS:
    // The strip shows a new list (after loading, choosing, adding or deleting).
    void imagesChanged();

private:
    QCoro::Task<> addImages(QStringList files);
    void rebuild();
    void applyTheme();

    QString m_uuid;
    QStringList m_images;
    int m_imageCount = 0;
    QLabel *m_empty;
    QWidget *m_stripRoom;
    QScrollArea *m_strip;
    QWidget *m_stripContent;
    QHBoxLayout *m_stripLayout;
    QPushButton *m_addButton;
};
