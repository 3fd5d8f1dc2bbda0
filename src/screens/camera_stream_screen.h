#pragma once

#include "components/titled_page.h"
#include "models/camera.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>

class MediaPlayer;
class Mjpeg;
class SnapshotPanel;
class ChoiceDropdown;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTimer;
class RequestCanceller;
class VideoPlayer;

// The live view of the connected logger's cameras. When it opens it makes sure the images folder
// exists, asks the logger to power the cameras on (on a logger without a wired network it waits a
// minute's countdown for them to start) and keeps them powered with a request every
// TimerInterval::CameraKeepAlive while it is open, and reads the camera list from the logger's
// system settings. Every camera is reached on its own port of the logger's address. Tabs: the
// snapshot, the RTSP stream in the media player (which plays only while its tab is current) and
// the MJPEG stream. A stream that fails, or brings no new picture within
// TimerInterval::StreamPictureWait while it plays, shows the error in place of the player, as the
// MJPEG view does; choosing its camera or its tab again tries anew. Closing the screen ends a
// snapshot under way and the streams.
class CameraStreamScreen : public TitledPage
{
    Q_OBJECT

public:
    enum Tab { ScreenShotTab, RtspTab, MjpegTab };

    explicit CameraStreamScreen(QWidget *parent = nullptr);
    ~CameraStreamScreen() override;

    const QList<Camera> &cameras() const { return m_cameras; }
    // Whether the request for the camera list has ended, the list read or refused.
    bool hasAskedForCameras() const { return m_askedForCameras; }
    int selectedCameraIndex() const { return m_selectedCameraIndex; }
    bool isKeepAliveRunning() const;
    // None until the RTSP tab is first shown.
    MediaPlayer *player() const { return m_player; }
    // The MJPEG view while the MJPEG tab shows a stream.
    Mjpeg *mjpegView() const { return m_mjpegView; }
    bool isTakingSnapshot() const { return m_isTakingSnapshot; }
    // The file of the last snapshot of this visit; empty before one.
    QString lastSnapshotFile() const { return m_lastSnapshotFile; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QCoro::Task<> createFolder();
    QCoro::Task<> turnOnCameraProcess();
    void startTimer();
    void timerTimeout();
    QCoro::Task<> initCameras();

    QCoro::Task<> downloadImage();
    QCoro::Task<> openImageOnPC(QString file);
    void showSnapshotProgress();

    void selectCamera(int index);
    void handleTabChange(int index);
    void startLiveStream(int position);
    void ensurePlayer();
    void rtspStalled();
    void showRtspFailure();

    void buildMjpegTab(QWidget *page);
    void showMjpeg();
    void applyTheme();

    // Whether the screen has left the navigator: a late reply or timer then does nothing.
    bool isClosed() const;

    QList<Camera> m_cameras;
    bool m_askedForCameras = false;
    int m_selectedCameraIndex = 0;
    bool m_isMjpegPlaying = true;
    QString m_selectedResolution = QStringLiteral("HD");
    const QStringList m_resolutions { QStringLiteral("HD"), QStringLiteral("Full HD") };

    bool m_isTakingSnapshot = false;
    qint64 m_snapshotTotalBytes = 0;
    qint64 m_snapshotReceivedBytes = 0;
    QString m_lastSnapshotFile;
    // Ends a snapshot under way once the screen has closed.
    RequestCanceller *m_snapshotCanceller;

    QTimer *m_keepAliveTimer = nullptr;
    MediaPlayer *m_player = nullptr;
    VideoPlayer *m_videoPlayer = nullptr;

    ChoiceDropdown *m_cameraDropdown;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QWidget *m_rtspPage;
    // The player's picture, or the error card in its place.
    QStackedWidget *m_rtspBody = nullptr;
    // Runs while the player plays; a new picture restarts it.
    QTimer *m_rtspWatch = nullptr;
    QPushButton *m_mjpegPauseButton = nullptr;
    ChoiceDropdown *m_resolutionDropdown = nullptr;
    QStackedWidget *m_mjpegBody = nullptr;
    QLabel *m_stoppedText = nullptr;
    QWidget *m_mjpegStreamBox = nullptr;
    Mjpeg *m_mjpegView = nullptr;
    // The camera the MJPEG view shows.
    int m_mjpegCameraIndex = -1;
    SnapshotPanel *m_snapshotPanel;
};
