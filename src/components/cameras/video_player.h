#pragma once

#include "platform/display_sleep_inhibitor.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class MediaPlayer;
class MediaPlayerView;
class QLabel;
class QScrollArea;
class QSlider;
class QToolButton;

// The media player's picture in a box 16:9 as wide as it is given, with the standard controls over
// its lower edge: play and pause, the seek bar with the time, the volume and full screen. While it
// plays, the display is kept from going to sleep. The player is the caller's; the box only draws
// and drives it. On a page that scrolls, the box is no taller than the room the page shows below
// its top, so that its controls stay in the window.
class VideoPlayer : public QWidget
{
    Q_OBJECT

public:
    explicit VideoPlayer(MediaPlayer *player, QWidget *parent = nullptr);
    ~VideoPlayer() override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    bool isFullScreenShown() const { return m_fullScreen; }
    void setFullScreenShown(bool fullScreen);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Limits the box's height to what the page shows of it, once the page's layout has settled.
    void fitRoomLater();
    void fitRoom();
    void showPlaying(bool playing);
    void showPosition();
    // The view that draws the player's video here.
    QWidget *makeView(MediaPlayer *player);
    QToolButton *controlButton(const char *objectName, const QString &name);

    MediaPlayer *m_player;
    // The drawing of the video, or a black box where it cannot be drawn.
    QWidget *m_view;
    QWidget *m_controls;
    QToolButton *m_playButton;
    QSlider *m_seekBar;
    QLabel *m_timeText;
    QToolButton *m_volumeIcon;
    QSlider *m_volumeBar;
    QToolButton *m_fullScreenButton;
    bool m_fullScreen = false;
    bool m_seeking = false;
    bool m_fitPending = false;
    // The page's scroll area, watched for changes of the room.
    QPointer<QScrollArea> m_page;
    std::unique_ptr<DisplaySleepInhibitor::Hold> m_awake;
};
