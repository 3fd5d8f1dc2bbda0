#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;
class QStackedLayout;
struct MjpegConnection;

// A camera's live MJPEG stream: one long HTTP reply whose body carries JPEG pictures one after
// another, asked for with the camera's digest credentials. The view opens the connection itself,
// cuts the body into pictures as it arrives and shows the newest one stretched over its box, 16:9
// of its width. The body is cut and decoded off the interface thread, an arrival at a time, and
// only the newest picture of each arrival is decoded, so pictures never queue up behind a slow
// decoder and a camera that sends faster than that waits. Until the first picture it shows the
// loading content; after a failure (no reply head within TimerInterval::StreamReplyHead, a status
// outside 200-299, a broken body, no picture within TimerInterval::StreamFirstPicture of the head)
// the error content. A stream that brings no picture in time is ended, and a note along the bottom
// of the box says that no picture has come, or how many came broken. A body that simply ends leaves
// the last picture on screen. A picture larger than the cutter takes is skipped, and a note along
// the bottom of the box says so until the connection ends; the next pictures are shown as they
// come.
//
// While the view is hidden it holds one fresh picture instead of streaming: hiding it ends the
// stream and fetches a single picture; showing it again streams anew. Removing it ends its
// connection.
class Mjpeg : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of the two contents.
    Mjpeg(const QUrl &url, const QString &username, const QString &password, QWidget *loadingContent,
        QWidget *errorContent, QWidget *parent = nullptr);
    ~Mjpeg() override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return { 640, 360 }; }

    QImage image() const { return m_image; }
    // Empty while there is no failure.
    QString errorText() const { return m_errorText; }
    // Pictures shown since the view was made.
    int shownFrames() const { return m_shownFrames; }
    // The note on pictures skipped for their size on this connection; empty while there is none.
    QString noteText() const;
    // Whether a connection is open or opening.
    bool isConnected() const;

    // Ends the connection for good, before the view is removed: hiding it then fetches nothing.
    void stop();

Q_SIGNALS:
    void frameShown();
    void failed(const QString &error);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend struct MjpegConnection;
    class Picture;

    void connectStream(bool live);
    void endConnection();
    void showFrame(const QImage &picture);
    void showError(const QString &error);
    // The stream brought no picture in time: the error content, and the note saying why.
    void showNoPicture(int brokenFrames);
    void showNote(const QString &text);
    void showContent();
    void noteTooLarge(int frames);
    void placeNote();

    QUrl m_url;
    QString m_username;
    QString m_password;
    QImage m_image;
    QString m_errorText;
    int m_shownFrames = 0;
    bool m_live = true;
    bool m_stopped = false;
    std::shared_ptr<MjpegConnection> m_connection;
    QStackedLayout *m_contents;
    QWidget *m_loadingContent;
    QWidget *m_errorContent;
    Picture *m_picture;
    QLabel *m_note;
    int m_tooLargeFrames = 0;
};
