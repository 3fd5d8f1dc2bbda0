#pragma once

#include <QOpenGLWidget>
#include <QPointer>

class MediaPlayer;
struct mpv_render_context;

// Draws the video of a MediaPlayer through the library's render interface, scaled to fit on
// black. Where no OpenGL context can be made (an offscreen test) it draws nothing; the player
// plays on.
class MediaPlayerView : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit MediaPlayerView(MediaPlayer *player, QWidget *parent = nullptr);
    ~MediaPlayerView() override;

    // Whether players draw through this view here: their output is "libmpv" and OpenGL works. An
    // OpenGL widget on a platform without OpenGL (offscreen) would bring the window down.
    static bool isAvailable();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    // Lets the drawing go; it must go before its player and before its OpenGL context.
    void releaseRenderContext();

    QPointer<MediaPlayer> m_player;
    mpv_render_context *m_renderContext = nullptr;
};
