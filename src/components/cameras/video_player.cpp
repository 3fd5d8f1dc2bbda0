/*
 * A video box that fills itself with a view of the player's picture and lays a 40-pixel bar of
 * controls over the view's lower edge. The controls drive the MediaPlayer, and the player's
 * playing, position and duration signals update the controls. The box's height is 16:9 of its
 * width, capped by a maximum height. fitRoom sets that cap from the room the nearest enclosing
 * QScrollArea shows below the box's top. fitRoom always runs queued through fitRoomLater, which is
 * triggered on show and by resize or layout events on the scroll area's viewport and content. Full
 * screen turns the box into a window of its own.
 */
#include "components/cameras/video_player.h"

#include "components/app_icons.h"
#include "components/cameras/media_player.h"
#include "components/cameras/media_player_view.h"
#include "components/cameras/software_player_view.h"
#include "l10n/app_localizations.h"
#include "platform/platform_services.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int controlsHeight = 40;
constexpr int iconSize = 20;
// Below this the page scrolls rather than shrink the box further.
constexpr int smallestRoom = 3 * controlsHeight;

QString clockText(double seconds)
{
    // Negative times show as zero. For example, 3725 seconds gives "1:02:05" and 125 gives
    // "02:05"; hours appear only from 3600 up.
    const int whole = std::max(0, static_cast<int>(seconds));
    const QString minutesAndSeconds
        = QStringLiteral("%1:%2").arg((whole / 60) % 60, 2, 10, QLatin1Char('0')).arg(whole % 60, 2, 10, QLatin1Char('0'));
    return whole >= 3600 ? QStringLiteral("%1:").arg(whole / 3600) + minutesAndSeconds : minutesAndSeconds;
}

} // namespace

// The control widgets made without a parent are taken in by m_controls when the row layout below
// adds them.
VideoPlayer::VideoPlayer(MediaPlayer *player, QWidget *parent)
    : QWidget(parent)
    , m_player(player)
    , m_view(makeView(player))
    , m_controls(new QWidget(this))
    , m_playButton(controlButton("playPauseButton", QString()))
    , m_seekBar(new QSlider(Qt::Horizontal))
    , m_timeText(new QLabel)
    , m_volumeIcon(controlButton("muteButton", trEn(QStringLiteral("Ses"), QStringLiteral("Volume"))))
    , m_volumeBar(new QSlider(Qt::Horizontal))
    , m_fullScreenButton(controlButton("fullScreenButton", QString()))
{
    setObjectName(QStringLiteral("videoPlayer"));
    setAccessibleName(trEn(QStringLiteral("Video oynatıcı"), QStringLiteral("Video player")));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // Width follows the layout, and height comes from heightForWidth.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_controls->setObjectName(QStringLiteral("playerControls"));
    m_controls->setAttribute(Qt::WA_StyledBackground);
    // A half-transparent dark bar, so the video shows through under the controls.
    m_controls->setStyleSheet(QStringLiteral("QWidget#playerControls { background: rgba(0, 0, 0, 150); }"
                                             "QLabel { color: white; }"
                                             "QToolButton { border: none; padding: 4px; }"
                                             "QToolButton:focus { border: 1px solid white; border-radius: 4px; }"));
    m_playButton->setIcon(AppIcons::play(Qt::white, iconSize));
    m_volumeIcon->setIcon(AppIcons::volume(Qt::white, iconSize));
    m_fullScreenButton->setIcon(AppIcons::expand(Qt::white, iconSize));
    m_seekBar->setObjectName(QStringLiteral("seekBar"));
    m_seekBar->setAccessibleName(trEn(QStringLiteral("Konum"), QStringLiteral("Position")));
    // Stays disabled until showPosition sees a length.
    m_seekBar->setEnabled(false);
    m_timeText->setObjectName(QStringLiteral("playerTimeText"));
    m_timeText->setTextFormat(Qt::PlainText);
    m_volumeBar->setObjectName(QStringLiteral("volumeBar"));
    m_volumeBar->setAccessibleName(trEn(QStringLiteral("Ses düzeyi"), QStringLiteral("Volume level")));
    m_volumeBar->setRange(0, 100);
    // Set before the valueChanged connection below exists, so this starting value is not sent back
    // to the player.
    m_volumeBar->setValue(player->volume());
    m_volumeBar->setMaximumWidth(100);

    auto *row = new QHBoxLayout(m_controls);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(m_playButton);
    row->addWidget(m_seekBar, 1);
    row->addWidget(m_timeText);
    row->addWidget(m_volumeIcon);
    row->addWidget(m_volumeBar);
    row->addWidget(m_fullScreenButton);

    connect(m_playButton, &QToolButton::clicked, this, [this] {
        // Clicks before any media is loaded do nothing.
        if (m_player->hasMedia()) {
            m_player->setPaused(!m_player->isPaused());
        }
    });
    // Toggles between silent and full volume rather than back to an earlier level; the change
    // reaches the player through the valueChanged connection.
    connect(m_volumeIcon, &QToolButton::clicked, this, [this] { m_volumeBar->setValue(m_volumeBar->value() > 0 ? 0 : 100); });
    connect(m_volumeBar, &QSlider::valueChanged, m_player, &MediaPlayer::setVolume);
    // While the handle is dragged, m_seeking stops showPosition from moving it, and a single seek
    // follows on release.
    connect(m_seekBar, &QSlider::sliderPressed, this, [this] { m_seeking = true; });
    connect(m_seekBar, &QSlider::sliderReleased, this, [this] {
        m_seeking = false;
        m_player->seek(m_seekBar->value());
    });
    // Keyboard and clicks on the groove move the bar without dragging it.
    connect(m_seekBar, &QSlider::actionTriggered, this, [this](int action) {
        // Dragging is handled on release. Other actions seek at once: steps, page steps, keys and
        // clicks on the groove. When actionTriggered fires, sliderPosition already holds the new
        // place, but value does not yet.
        if (action != QAbstractSlider::SliderMove) {
            m_player->seek(m_seekBar->sliderPosition());
        }
    });
    connect(m_fullScreenButton, &QToolButton::clicked, this, [this] { setFullScreenShown(!m_fullScreen); });
    connect(m_player, &MediaPlayer::playingChanged, this, &VideoPlayer::showPlaying);
    connect(m_player, &MediaPlayer::positionChanged, this, &VideoPlayer::showPosition);
    // A new length changes the bar's range and the time text as well, so both signals lead to the
    // same update.
    connect(m_player, &MediaPlayer::durationChanged, this, &VideoPlayer::showPosition);

    // The box is not a window yet, so this only gives the full-screen button its name and tooltip.
    setFullScreenShown(false);
    showPlaying(m_player->isPlaying());
    showPosition();
}

VideoPlayer::~VideoPlayer()
{
    // The drawing goes before the player that the caller may release next.
    delete m_view;
}

QWidget *VideoPlayer::makeView(MediaPlayer *player)
{
    // OpenGL where it works, else the library's software renderer; nothing where players draw nowhere (tests).
    if (MediaPlayerView::isAvailable()) {
        return new MediaPlayerView(player, this);
    }
    if (SoftwarePlayerView::isAvailable()) {
        return new SoftwarePlayerView(player, this);
    }
    // A plain child that paints nothing, so the box's black background shows.
    return new QWidget(this);
}

QToolButton *VideoPlayer::controlButton(const char *objectName, const QString &name)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

int VideoPlayer::heightForWidth(int width) const
{
    // Stacked layouts ask the widget itself, past the limit its item would apply.
    return std::min(width * 9 / 16, maximumHeight());
}

QSize VideoPlayer::sizeHint() const
{
    return { 640, 360 };
}

void VideoPlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The view fills the whole box; the bar covers its bottom 40 pixels, and raise keeps the bar
    // above the view.
    m_view->setGeometry(rect());
    m_controls->setGeometry(0, height() - controlsHeight, width(), controlsHeight);
    m_controls->raise();
}

void VideoPlayer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QScrollArea *page = nullptr;
    // Finds the nearest scroll area among the ancestors, if there is one.
    for (QWidget *parent = parentWidget(); parent && !page; parent = parent->parentWidget()) {
        page = qobject_cast<QScrollArea *>(parent);
    }
    // Filters move only when the enclosing scroll area changes; the old area stops triggering
    // fits.
    if (page != m_page) {
        if (m_page) {
            m_page->viewport()->removeEventFilter(this);
            if (m_page->widget()) {
                m_page->widget()->removeEventFilter(this);
            }
        }
        m_page = page;
        if (m_page) {
            // The viewport's size is the room the page shows. The content's resizes and layout
            // requests move the box's top.
            m_page->viewport()->installEventFilter(this);
            if (m_page->widget()) {
                m_page->widget()->installEventFilter(this);
            }
        }
    }
    fitRoomLater();
}

bool VideoPlayer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
        fitRoomLater();
    }
    // Never swallows the event; it only schedules a fit.
    return QWidget::eventFilter(watched, event);
}

void VideoPlayer::fitRoomLater()
{
    // Several resizes in one pass of the event loop lead to a single fit. That fit runs after the
    // queued layout work has settled.
    if (m_fitPending) {
        return;
    }
    m_fitPending = true;
    QMetaObject::invokeMethod(this, &VideoPlayer::fitRoom, Qt::QueuedConnection);
}

void VideoPlayer::fitRoom()
{
    m_fitPending = false;
    QWidget *content = m_page ? m_page->widget() : nullptr;
    // No fit while full screen, without a scroll area, or once the box is no longer inside its
    // content.
    if (isWindow() || !content || !content->isAncestorOf(this)) {
        return;
    }
    const int top = mapTo(content, QPoint(0, 0)).y();
    const int below = content->layout() ? content->layout()->contentsMargins().bottom() : 0;
    // For example, a 700-pixel viewport with the box at 150 and a 20-pixel bottom margin gives
    // 530. A 200-pixel viewport would give 30, which is raised to the 120-pixel floor.
    const int room = std::max(smallestRoom, m_page->viewport()->height() - top - below);
    // Changing the limit resizes the content, and that resize comes back through the filter. With
    // the room unchanged, that next fit stops here.
    if (room == maximumHeight()) {
        return;
    }
    setMaximumHeight(room);
    // The toolkit tells the layouts of a new limit only for a shown widget, yet the stack that shows
    // another page in this box's place (a stream's error card) is sized with the box too: unless
    // told, the layouts above it keep the height the box had before it fitted, and the page scrolls.
    if (isHidden() && parentWidget() && parentWidget()->layout()) {
        parentWidget()->layout()->invalidate();
    }
}

void VideoPlayer::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves full screen only while in it; otherwise it goes to the base class.
    if (event->key() == Qt::Key_Escape && m_fullScreen) {
        setFullScreenShown(false);
        return;
    }
    if (event->key() == Qt::Key_Space) {
        // Goes through the play button, so Space also does nothing without media.
        m_playButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VideoPlayer::setFullScreenShown(bool fullScreen)
{
    m_fullScreen = fullScreen;
    const QString name = fullScreen ? trEn(QStringLiteral("Tam ekrandan çık"), QStringLiteral("Exit full screen"))
                                    : trEn(QStringLiteral("Tam ekran"), QStringLiteral("Full screen"));
    m_fullScreenButton->setAccessibleName(name);
    m_fullScreenButton->setToolTip(name);
    // A window of its own over the whole screen; back in its place, the layout that holds it puts
    // it where it was.
    if (fullScreen == isWindow()) {
        return;
    }
    // Changing the window flag reparents and hides the widget, so each branch shows it again.
    setWindowFlag(Qt::Window, fullScreen);
    if (fullScreen) {
        // The whole screen, not the room it had on its page.
        setMaximumHeight(QWIDGETSIZE_MAX);
        setWindowTitle(accessibleName());
        showFullScreen();
        // Takes focus, so Escape and Space reach keyPressEvent.
        setFocus();
    } else {
        showNormal();
        show();
    }
}

void VideoPlayer::showPlaying(bool playing)
{
    const QString name = playing ? trEn(QStringLiteral("Duraklat"), QStringLiteral("Pause"))
                                 : trEn(QStringLiteral("Oynat"), QStringLiteral("Play"));
    m_playButton->setIcon(playing ? AppIcons::pause(Qt::white, iconSize) : AppIcons::play(Qt::white, iconSize));
    m_playButton->setAccessibleName(name);
    m_playButton->setToolTip(name);
    // Holds one wake lock while playing and keeps an existing one. Stopping drops the hold, which
    // lets the display sleep again.
    if (playing && !m_awake) {
        m_awake = PlatformServices::instance().displaySleepInhibitor().keepDisplayAwake(accessibleName());
    } else if (!playing) {
        m_awake.reset();
    }
}

void VideoPlayer::showPosition()
{
    const double duration = m_player->duration();
    // A live stream has no length to seek in.
    m_seekBar->setEnabled(duration > 0);
    // The length in seconds is cut to whole seconds. A live stream reports none, giving a range of
    // 0 to 0 and a disabled bar.
    m_seekBar->setRange(0, static_cast<int>(duration));
    // Does not pull the handle away from the user's drag.
    if (!m_seeking) {
        m_seekBar->setValue(static_cast<int>(m_player->position()));
    }
    // For example, at 65 seconds of 3725 the text is "01:05 / 1:02:05". Without a length, only the
    // position shows.
    m_timeText->setText(duration > 0 ? clockText(m_player->position()) + QStringLiteral(" / ") + clockText(duration)
                                     : clockText(m_player->position()));
}
