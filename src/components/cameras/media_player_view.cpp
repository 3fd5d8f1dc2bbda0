/*
 * Draws a MediaPlayer's video into an OpenGL widget through the library's render interface.
 * initializeGL makes the drawing once the widget's context exists. paintGL draws each picture into
 * the widget's framebuffer, or clears to black while there is no drawing. releaseRenderContext
 * frees the drawing with the context current. Whichever comes first releases it: the player's
 * releasing signal, the context's destruction or the view's own destruction; later calls find it
 * null and return.
 */
#include "components/cameras/media_player_view.h"

#include "components/cameras/media_player.h"
#include "components/cameras/render_context.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace {

// Hands the library OpenGL function addresses from whatever context is current, and nullptr when
// none is.
void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

} // namespace

bool MediaPlayerView::isAvailable()
{
    // Probed once per process with a throwaway context; on a platform where create() fails, the
    // result stays false for the program's life.
    static const bool openGlWorks = [] {
        QOpenGLContext probe;
        return probe.create();
    }();
    return openGlWorks && MediaPlayer::videoOutput() == QLatin1String("libmpv");
}

MediaPlayerView::MediaPlayerView(MediaPlayer *player, QWidget *parent)
    : QOpenGLWidget(parent)
    , m_player(player)
{
    setObjectName(QStringLiteral("mediaPlayerView"));
    setFocusPolicy(Qt::NoFocus);
    // Direct, so the drawing is freed inside the signal, before the player's handle goes.
    connect(player, &MediaPlayer::releasing, this, &MediaPlayerView::releaseRenderContext, Qt::DirectConnection);
}

MediaPlayerView::~MediaPlayerView()
{
    releaseRenderContext();
}

void MediaPlayerView::initializeGL()
{
    // A drawing still held means this context already has one; after a context is destroyed the
    // drawing is null again, so it is made anew here.
    if (!m_player || !m_player->isValid() || m_renderContext) {
        return;
    }
    // A view that moves to another window (full screen) gets a new context: the drawing follows.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MediaPlayerView::releaseRenderContext,
        Qt::UniqueConnection);
    mpv_opengl_init_params glInit { &procAddress, nullptr };
    mpv_render_param parameters[] = {
        { MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL) },
        { MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit },
        { MPV_RENDER_PARAM_INVALID, nullptr },
    };
    m_renderContext = RenderContext::create(m_player, parameters, this);
}

void MediaPlayerView::paintGL()
{
    if (!m_renderContext) {
        QOpenGLContext::currentContext()->functions()->glClearColor(0, 0, 0, 1);
        QOpenGLContext::currentContext()->functions()->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The size is in device pixels: a 400x300 widget at ratio 1.5 gives a 600x450 target.
    mpv_opengl_fbo target { static_cast<int>(defaultFramebufferObject()), qRound(width() * ratio),
        qRound(height() * ratio), 0 };
    // The widget's framebuffer has its origin at the bottom, so the picture is flipped to stand
    // upright.
    int flip = 1;
    mpv_render_param parameters[] = {
        { MPV_RENDER_PARAM_OPENGL_FBO, &target },
        { MPV_RENDER_PARAM_FLIP_Y, &flip },
        { MPV_RENDER_PARAM_INVALID, nullptr },
    };
    mpv_render_context_render(m_renderContext, parameters);
}

void MediaPlayerView::releaseRenderContext()
{
    if (!m_renderContext) {
        return;
    }
    // Freeing deletes the library's OpenGL objects, so the view's context must be current while it
    // happens.
    makeCurrent();
    RenderContext::free(m_renderContext);
    m_renderContext = nullptr;
    doneCurrent();
}
