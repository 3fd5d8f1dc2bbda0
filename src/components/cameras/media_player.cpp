#include "components/cameras/media_player.h"

#include <QByteArray>
#include <QDebug>
#include <QMetaObject>
#include <QThreadPool>

#include <mpv/client.h>

#include <algorithm>
#include <clocale>

namespace {

QString &videoOutputName()
{
    static QString name = QStringLiteral("libmpv");
    return name;
}

QString &audioOutputName()
{
    static QString name = QStringLiteral("auto");
    return name;
}

enum Property : uint64_t { Pause = 1, TimePosition, Duration, Volume, Width, Height };

void setOption(mpv_handle *handle, const char *name, const QString &value)
{
    const QByteArray bytes = value.toUtf8();
    mpv_set_option_string(handle, name, bytes.constData());
}

} // namespace

void MediaPlayer::setOutputs(const QString &videoOutput, const QString &audioOutput)
{
    videoOutputName() = videoOutput;
    audioOutputName() = audioOutput;
}

QString MediaPlayer::videoOutput()
{
    return videoOutputName();
}

MediaPlayer::MediaPlayer(QObject *parent)
    : QObject(parent)
{
    // The library parses numbers with the C library and refuses to start under another numeric
    // locale; the toolkit may have set the user's one.
    std::setlocale(LC_NUMERIC, "C");
    m_handle = mpv_create();
    if (!m_handle) {
        qWarning("media player: the library could not make a player");
        return;
    }
    // Nothing from outside the program shapes the player: no configuration files or scripts, no
    // downloaders for web pages, no key bindings of its own, no printing (an address may hold a
    // password).
    setOption(m_handle, "config", QStringLiteral("no"));
    setOption(m_handle, "load-scripts", QStringLiteral("no"));
    setOption(m_handle, "ytdl", QStringLiteral("no"));
    setOption(m_handle, "input-default-bindings", QStringLiteral("no"));
    setOption(m_handle, "input-vo-keyboard", QStringLiteral("no"));
    setOption(m_handle, "terminal", QStringLiteral("no"));
    setOption(m_handle, "osc", QStringLiteral("no"));
    setOption(m_handle, "idle", QStringLiteral("yes"));
    // A finished file stays on its last picture, so it can be sought back and played again.
    setOption(m_handle, "keep-open", QStringLiteral("yes"));
    setOption(m_handle, "vo", videoOutputName());
    setOption(m_handle, "ao", audioOutputName());
    if (mpv_initialize(m_handle) < 0) {
        qWarning("media player: the library could not start a player");
        mpv_terminate_destroy(m_handle);
        m_handle = nullptr;
        return;
    }
    mpv_observe_property(m_handle, Pause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(m_handle, TimePosition, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_handle, Duration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_handle, Volume, "volume", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_handle, Width, "width", MPV_FORMAT_INT64);
    mpv_observe_property(m_handle, Height, "height", MPV_FORMAT_INT64);
    // Called on a thread of the library: the events are read on this player's thread.
    mpv_set_wakeup_callback(
        m_handle,
        [](void *player) {
            QMetaObject::invokeMethod(
                static_cast<MediaPlayer *>(player), [player] { static_cast<MediaPlayer *>(player)->readEvents(); },
                Qt::QueuedConnection);
        },
        this);
}

MediaPlayer::~MediaPlayer()
{
    if (!m_handle) {
        return;
    }
    Q_EMIT releasing();
    // Once this returns no wake-up runs or follows; wake-ups already posted die with this object.
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    // Playing stops now; the library's threads end on a worker, since a stream stalled in a
    // network read takes the library a while to leave, and the window must not wait for it.
    const char *command[] = { "stop", nullptr };
    mpv_command_async(m_handle, 0, command);
    mpv_handle *handle = m_handle;
    m_handle = nullptr;
    QThreadPool::globalInstance()->start([handle] { mpv_terminate_destroy(handle); });
}

void MediaPlayer::open(const QString &address, const QString &title)
{
    if (!m_handle) {
        return;
    }
    const QByteArray titleBytes = title.toUtf8();
    mpv_set_property_string(m_handle, "force-media-title", titleBytes.constData());
    const QByteArray addressBytes = address.toUtf8();
    const char *command[] = { "loadfile", addressBytes.constData(), "replace", nullptr };
    // The entry that this media is on the player's list: only its own failure is reported.
    mpv_node result {};
    m_currentEntry = anyEntry;
    if (mpv_command_ret(m_handle, command, &result) >= 0) {
        if (result.format == MPV_FORMAT_NODE_MAP) {
            for (int index = 0; index < result.u.list->num; ++index) {
                const mpv_node &value = result.u.list->values[index];
                if (qstrcmp(result.u.list->keys[index], "playlist_entry_id") == 0 && value.format == MPV_FORMAT_INT64) {
                    m_currentEntry = value.u.int64;
                }
            }
        }
        mpv_free_node_contents(&result);
    }
    setPaused(false);
    setHasMedia(true);
}

void MediaPlayer::openDownloadedFile(const QString &path, const QString &title)
{
    if (!m_handle) {
        return;
    }
    mpv_set_property_string(m_handle, "access-references", "no");
    mpv_set_property_string(m_handle, "demuxer-lavf-o", "protocol_whitelist=[file]");
    open(path, title);
}

void MediaPlayer::stop()
{
    if (!m_handle) {
        return;
    }
    // Not waited for: the player may be held up by a stalled stream.
    const char *command[] = { "stop", nullptr };
    mpv_command_async(m_handle, 0, command);
    m_currentEntry = noEntry;
    setHasMedia(false);
}

void MediaPlayer::setPaused(bool paused)
{
    if (!m_handle) {
        return;
    }
    int flag = paused ? 1 : 0;
    mpv_set_property(m_handle, "pause", MPV_FORMAT_FLAG, &flag);
}

void MediaPlayer::seek(double seconds)
{
    if (!m_handle || !m_hasMedia) {
        return;
    }
    const QByteArray target = QByteArray::number(seconds, 'f', 3);
    const char *command[] = { "seek", target.constData(), "absolute", nullptr };
    mpv_command_async(m_handle, 0, command);
}

void MediaPlayer::setVolume(int volume)
{
    if (!m_handle) {
        return;
    }
    double level = std::clamp(volume, 0, 100);
    mpv_set_property_async(m_handle, 0, "volume", MPV_FORMAT_DOUBLE, &level);
}

void MediaPlayer::setHasMedia(bool hasMedia)
{
    const bool wasPlaying = isPlaying();
    m_hasMedia = hasMedia;
    if (!hasMedia) {
        m_position = 0;
        m_duration = 0;
        Q_EMIT positionChanged(0);
        Q_EMIT durationChanged(0);
        if (!m_videoSize.isNull()) {
            m_videoSize = QSize(0, 0);
            Q_EMIT videoSizeChanged(m_videoSize);
        }
    }
    updatePlaying(wasPlaying);
}

void MediaPlayer::updatePlaying(bool wasPlaying)
{
    if (wasPlaying != isPlaying()) {
        Q_EMIT playingChanged(isPlaying());
    }
}

void MediaPlayer::readEvents()
{
    while (m_handle) {
        const mpv_event *event = mpv_wait_event(m_handle, 0);
        if (event->event_id == MPV_EVENT_NONE) {
            return;
        }
        if (event->event_id == MPV_EVENT_START_FILE) {
            setHasMedia(true);
            continue;
        }
        if (event->event_id == MPV_EVENT_END_FILE) {
            setHasMedia(false);
            const auto *end = static_cast<const mpv_event_end_file *>(event->data);
            // A media replaced or stopped before its failure was read is no longer the caller's.
            const bool current = m_currentEntry == anyEntry || end->playlist_entry_id == m_currentEntry;
            if (end->reason == MPV_END_FILE_REASON_ERROR && current) {
                // The library's text only: the address stays out of every printed line.
                qWarning().noquote() << "media player:" << mpv_error_string(end->error);
                m_currentEntry = noEntry;
                Q_EMIT failed();
            }
            continue;
        }
        if (event->event_id != MPV_EVENT_PROPERTY_CHANGE) {
            continue;
        }
        const auto *property = static_cast<const mpv_event_property *>(event->data);
        const bool known = property->format != MPV_FORMAT_NONE && property->data;
        switch (event->reply_userdata) {
        case Pause: {
            const bool wasPlaying = isPlaying();
            m_paused = known && *static_cast<const int *>(property->data) != 0;
            updatePlaying(wasPlaying);
            break;
        }
        case TimePosition:
            m_position = known ? *static_cast<const double *>(property->data) : 0;
            Q_EMIT positionChanged(m_position);
            break;
        case Duration:
            m_duration = known ? *static_cast<const double *>(property->data) : 0;
            Q_EMIT durationChanged(m_duration);
            break;
        case Volume:
            if (known) {
                m_volume = qRound(*static_cast<const double *>(property->data));
                Q_EMIT volumeChanged(m_volume);
            }
            break;
        case Width:
        case Height: {
            const int value = known ? int(*static_cast<const int64_t *>(property->data)) : 0;
            QSize size = m_videoSize;
            if (event->reply_userdata == Width) {
                size.setWidth(value);
            } else {
                size.setHeight(value);
            }
            if (size != m_videoSize) {
                m_videoSize = size;
                Q_EMIT videoSizeChanged(size);
            }
            break;
        }
        default:
            break;
        }
    }
}
