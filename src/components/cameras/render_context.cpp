/*
 * Makes and frees the library's drawing of a player, and turns its picture-ready callback into a
 * repaint of the view.
 */
#include "components/cameras/render_context.h"

#include "components/cameras/media_player.h"

#include <QMetaObject>
#include <QWidget>

#include <mpv/render.h>

mpv_render_context *RenderContext::create(MediaPlayer *player, mpv_render_param *parameters, QWidget *view)
{
    mpv_render_context *context = nullptr;
    if (mpv_render_context_create(&context, player->handle(), parameters) < 0) {
        qWarning("media player: the video cannot be drawn here");
        return nullptr;
    }
    // Called on a thread of the library whenever a new picture is ready.
    mpv_render_context_set_update_callback(
        context,
        [](void *target) {
            // Queued, since the callback runs on a library thread; update() then runs on the
            // view's own thread.
            QMetaObject::invokeMethod(
                static_cast<QWidget *>(target), qOverload<>(&QWidget::update), Qt::QueuedConnection);
        },
        view);
    return context;
}

void RenderContext::free(mpv_render_context *context)
{
    // The callback is cleared before freeing, so no repaint is queued for a view that may be going
    // away.
    mpv_render_context_set_update_callback(context, nullptr, nullptr);
    mpv_render_context_free(context);
}
