/*
 * Draws a MediaPlayer's video through libmpv's software render API. At each paint, the frame is
 * rendered into a QImage the size of the widget in device pixels, and that image is then painted
 * onto the widget. The render context is made in the constructor, and only for a valid player. It
 * is freed either when the player emits releasing or in the destructor, whichever comes first.
 * releaseRenderContext nulls the pointer, so the second call does nothing. Without a context, or
 * at zero size, a paint only fills black.
 */
#include "components/cameras/software_player_view.h"

#include "components/cameras/media_player.h"
#include "components/cameras/render_context.h"

#include <QPainter>

#include <mpv/render.h>

bool SoftwarePlayerView::isAvailable()
{
    // Available only when the player's video output setting is exactly "libmpv".
    return MediaPlayer::videoOutput() == QLatin1String("libmpv");
}

SoftwarePlayerView::SoftwarePlayerView(MediaPlayer *player, QWidget *parent)
    : QWidget(parent)
    , m_player(player)
{
    setObjectName(QStringLiteral("mediaPlayerView"));
    setFocusPolicy(Qt::NoFocus);
    // Every paint covers the whole rect, either with a black fill or with a full-size image, so Qt
    // need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A direct connection frees the context inside the emission of releasing, not at a later turn
    // of the event loop.
    connect(player, &MediaPlayer::releasing, this, &SoftwarePlayerView::releaseRenderContext, Qt::DirectConnection);
    // An invalid player gets no context, and its paints stay black.
    if (!player->isValid()) {
        return;
    }
    // Made at once, before the media opens, so the library has somewhere to draw from the first picture.
    mpv_render_param parameters[] = {
        { MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW) },
        { MPV_RENDER_PARAM_INVALID, nullptr },
    };
    m_renderContext = RenderContext::create(player, parameters, this);
}

SoftwarePlayerView::~SoftwarePlayerView()
{
    releaseRenderContext();
}

void SoftwarePlayerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_renderContext || width() <= 0 || height() <= 0) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels, for example a 400x300 widget at ratio 1.5 gives
    // 600x450. It is only reallocated when that size changes. Its pixel ratio lets drawImage at
    // (0, 0) cover the widget in logical coordinates.
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    if (m_frame.size() != pixels) {
        m_frame = QImage(pixels, QImage::Format_RGBX8888);
        m_frame.setDevicePixelRatio(ratio);
    }
    // Cleared before each render, so whatever the renderer leaves unwritten shows black.
    m_frame.fill(Qt::black);
    int size[2] = { pixels.width(), pixels.height() };
    // "rgb0" is red, green and blue bytes and one unused byte, the layout of Format_RGBX8888. The
    // stride comes from the image because its rows may be padded.
    char format[] = "rgb0";
    size_t stride = size_t(m_frame.bytesPerLine());
    mpv_render_param parameters[] = {
        { MPV_RENDER_PARAM_SW_SIZE, size },
        { MPV_RENDER_PARAM_SW_FORMAT, format },
        { MPV_RENDER_PARAM_SW_STRIDE, &stride },
        { MPV_RENDER_PARAM_SW_POINTER, m_frame.bits() },
        { MPV_RENDER_PARAM_INVALID, nullptr },
    };
    mpv_render_context_render(m_renderContext, parameters);
    painter.drawImage(QPoint(0, 0), m_frame);
}

void SoftwarePlayerView::releaseRenderContext()
{
    if (!m_renderContext) {
        return;
    }
    RenderContext::free(m_renderContext);
    m_renderContext = nullptr;
}
