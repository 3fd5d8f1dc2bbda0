/*
 * Builds a page that plays one downloaded file. The media player opens the file as soon as the
 * page is made, and the video widget shows its picture. A hidden label below them is filled and
 * shown only when the player emits failed. failureText reads that label, so it returns an empty
 * string until a failure has been shown.
 */
#include "screens/show_video_widget.h"

#include "components/cameras/media_player.h"
#include "components/cameras/video_player.h"
#include "components/plain_label.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"

#include <QLabel>

ShowVideoWidget::ShowVideoWidget(const QString &path, const QString &fileName, QWidget *parent)
    : TitledPage(QStringLiteral("Video ") + fileName, parent)
    , m_player(new MediaPlayer(this))
    , m_videoPlayer(new VideoPlayer(m_player))
    , m_failure(plainLabel({}, 16))
{
    setObjectName(QStringLiteral("showVideoWidget"));
    setAccessibleName(QStringLiteral("Video ") + Tools::shortened(fileName));
    m_failure->setObjectName(QStringLiteral("playerFailure"));
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->hide();
    addContent(m_videoPlayer);
    addContent(m_failure);
    connect(m_player, &MediaPlayer::failed, this, [this] {
        m_failure->setText(trEn(QStringLiteral("Bu dosya gösterilemiyor: ne resim ne de oynatılabilen bir video."),
            QStringLiteral("This file cannot be shown: it is neither a picture nor a video that can be played.")));
        m_failure->setAccessibleName(m_failure->text());
        m_failure->show();
    });
    // The file is opened only after the failed handler is connected, so a failure reported while
    // opening still reaches the label.
    m_player->openDownloadedFile(path, fileName);
}

// The view is deleted before the player that was passed to its constructor. The player, although a
// child of this page, is then deleted here rather than left to the parent.
ShowVideoWidget::~ShowVideoWidget()
{
    // The picture goes before its player.
    delete m_videoPlayer;
    delete m_player;
}

QString ShowVideoWidget::failureText() const
{
    return m_failure->isHidden() ? QString() : m_failure->text();
}
