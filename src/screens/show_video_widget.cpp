#include "screens/show_video_widget.h"

#include "components/cameras/media_player.h"
#include "components/cameras/video_player.h"

ShowVideoWidget::ShowVideoWidget(const QString &path, const QString &fileName, QWidget *parent)
    : TitledPage(QStringLiteral("Video ") + fileName, parent)
    , m_player(new MediaPlayer(this))
    , m_videoPlayer(new VideoPlayer(m_player))
{
    setObjectName(QStringLiteral("showVideoWidget"));
    setAccessibleName(QStringLiteral("Video ") + fileName);
    addContent(m_videoPlayer);
    m_player->open(path, fileName);
}

ShowVideoWidget::~ShowVideoWidget()
{
    // The picture goes before its player.
    delete m_videoPlayer;
    delete m_player;
}
