#pragma once

#include "platform/display_sleep_inhibitor.h"

#include <QWidget>

#include <memory>

class MediaPlayer;
class MediaPlayerView;
class QLabel;
class QSlider;
class QToolButton;

// The media player's picture in a box 16:9 as wide as it is given, with the standard controls over
// its lower edge: play and pause, the seek bar with the time, the volume and full screen. While it
// plays, the display is kept from going to sleep. The player is the caller's; the box only draws
// and drives it.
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

private:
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
    std::unique_ptr<DisplaySleepInhibitor::Hold> m_awake;
};
