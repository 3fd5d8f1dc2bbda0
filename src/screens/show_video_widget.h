#pragma once

#include "components/titled_page.h"

class MediaPlayer;
class QLabel;
class VideoPlayer;

// One downloaded photo or video of the logger, played by the media player (which shows a still
// picture as well), by its content whatever its name. Titled "Video" and the file name, for photos
// too. A file the player cannot open is said to be so under the player. The player starts with the
// page and is released with it, which stops playing at once.
class ShowVideoWidget : public TitledPage
{
    Q_OBJECT

public:
    ShowVideoWidget(const QString &path, const QString &fileName, QWidget *parent = nullptr);
    ~ShowVideoWidget() override;

    MediaPlayer *player() const { return m_player; }
    // Empty while the file plays or loads.
    QString failureText() const;

private:
    MediaPlayer *m_player;
    VideoPlayer *m_videoPlayer;
    QLabel *m_failure;
};
