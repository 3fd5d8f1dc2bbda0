#pragma once

class MediaPlayer;
class QWidget;
struct mpv_render_context;
struct mpv_render_param;

// The library's drawing of a player into a view, shared by the OpenGL and the software view.
namespace RenderContext {

// Makes the drawing with the given parameters (ended by an invalid one) and has the view repainted
// whenever a new picture is ready; nullptr where the video cannot be drawn.
mpv_render_context *create(MediaPlayer *player, mpv_render_param *parameters, QWidget *view);
// Lets the drawing go: once this returns the library calls back no more.
void free(mpv_render_context *context);

} // namespace RenderContext
