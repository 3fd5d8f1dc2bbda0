#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <cstdint>

struct mpv_handle;

// One libmpv player. It is made hardened: no configuration files, no scripts, no stream
// downloaders, no key bindings, nothing printed on the terminal, and no log messages asked for,
// so an address that carries a camera's password is never shown or written anywhere. Playing
// media are titled by the caller (a camera's name, a file name) instead of by their address.
// Events of the player arrive on the thread that made it, through its event loop.
class MediaPlayer : public QObject
{
    Q_OBJECT

public:
    explicit MediaPlayer(QObject *parent = nullptr);
    // Releases the player: playing stops at once; the library finishes its ending on a worker.
    ~MediaPlayer() override;

    // The video output the players made from now on use: "libmpv" (drawn by MediaPlayerView, or by
    // SoftwarePlayerView where there is no OpenGL) in the application and the screenshot tool,
    // "null" for tests. The audio output likewise: "auto" or "null".
    static void setOutputs(const QString &videoOutput, const QString &audioOutput);
    static QString videoOutput();

    // Whether the library made a player; false leaves every call without effect.
    bool isValid() const { return m_handle != nullptr; }
    mpv_handle *handle() const { return m_handle; }

    // Opens the media and plays it at once, replacing what played before. `title` is what the
    // player shows and reports as the media's name.
    void open(const QString &address, const QString &title);
    // Opens a local file that came from outside (a logger's stored photo or video), played by its
    // content whatever its name. From then on the player follows nothing such a file names: no
    // playlist, reference or edit list is opened and nothing is read but local files, so a file
    // cannot make the player fetch an address.
    void openDownloadedFile(const QString &path, const QString &title);
    // Stops and forgets the media; the player stays.
    void stop();

    void setPaused(bool paused);
    void seek(double seconds);
    // 0 to 100.
    void setVolume(int volume);

    // Whether media is loaded and not paused.
    bool isPlaying() const { return m_hasMedia && !m_paused; }
    bool hasMedia() const { return m_hasMedia; }
    bool isPaused() const { return m_paused; }
    // The size of the video as decoded; empty while none is known.
    QSize videoSize() const { return m_videoSize; }
    double position() const { return m_position; }
    // 0 for live streams and while unknown.
    double duration() const { return m_duration; }
    int volume() const { return m_volume; }

Q_SIGNALS:
    void playingChanged(bool playing);
    void videoSizeChanged(QSize size);
    void positionChanged(double seconds);
    void durationChanged(double seconds);
    void volumeChanged(int volume);
    // The media last opened could not be opened or broke off.
    void failed();
    // The player is about to be released: a view that draws it lets its drawing go first.
    void releasing();

private:
    void readEvents();
    void setHasMedia(bool hasMedia);
    void updatePlaying(bool wasPlaying);

    // The player's list entry of the media last opened: none after stop(), any when the library
    // did not tell.
    static constexpr int64_t noEntry = 0;
    static constexpr int64_t anyEntry = -1;

    mpv_handle *m_handle = nullptr;
    int64_t m_currentEntry = noEntry;
    bool m_hasMedia = false;
    bool m_paused = false;
    QSize m_videoSize { 0, 0 };
    double m_position = 0;
    double m_duration = 0;
    int m_volume = 100;
};
