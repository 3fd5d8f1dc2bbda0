#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class MediaPlayer;
struct mpv_render_context;

// Draws the video of a MediaPlayer with the library's own software renderer, scaled to fit on
// black: for where no OpenGL context can be made (a remote session without graphics, an offscreen
// window), which MediaPlayerView needs. Slower than that view, but the picture is there.
class SoftwarePlayerView : public QWidget
{
    Q_OBJECT

public:
    explicit SoftwarePlayerView(MediaPlayer *player, QWidget *parent = nullptr);
    ~SoftwarePlayerView() override;

    // Whether players draw through a view at all: their output is "libmpv".
    static bool isAvailable();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Lets the drawing go; it must go before its player.
    void releaseRenderContext();

    QPointer<MediaPlayer> m_player;
    mpv_render_context *m_renderContext = nullptr;
    QImage m_frame;
};
