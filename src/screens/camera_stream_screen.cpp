/*
 * The live camera screen of the logger. After the first frame it checks the image folder, asks the
 * logger to power its cameras and reads the camera list from the system settings. Three tabs share
 * one selected camera: a snapshot tab that downloads a still picture into the Image folder and
 * offers to open it, an RTSP tab played through a MediaPlayer guarded by a single-shot stall
 * watch, and an MJPEG tab whose view showMjpeg creates and destroys as the tab, the camera or the
 * pause state change. Once the cameras are on, a keep-alive timer resends the turn-on request
 * until the screen leaves the navigator.
 */
#include "screens/camera_stream_screen.h"

#include "api/device_manager/camera_requests.h"
#include "api/device_manager/settings_requests.h"
#include "api/http/request_canceller.h"
#include "common/app_paths.h"
#include "common/timer_intervals.h"
#include "components/app_icons.h"
#include "components/cameras/camera_snapshot.h"
#include "components/cameras/media_player.h"
#include "components/cameras/mjpeg.h"
#include "components/cameras/snapshot_panel.h"
#include "components/cameras/video_player.h"
#include "components/choice_dropdown.h"
#include "components/dialogs.h"
#include "components/loading_indicator.h"
#include "components/navigator.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/style_sheet.h"
#include "l10n/app_localizations.h"
#include "models/camera_address.h"
#include "platform/platform_services.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"

#include <QDir>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Length of the countdown shown when the logger has no wired network, before the keep-alive timer
// starts.
constexpr int countdownSeconds = 60;
// Pixel size of the pause and play icons on the MJPEG button, used both for the drawn icon and for
// the button's icon size.
constexpr int buttonIconSize = 18;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceManagerNotifier &deviceManager()
{
    return AppContext::instance()->deviceManagerNotifier();
}

QString deviceAddress()
{
    return deviceManager().ip().value_or(QString());
}

QString baseAddress()
{
    return QStringLiteral("http://") + deviceAddress();
}

// An empty key when no token is held; requests are sent with it as is.
QString token()
{
    return deviceManager().token().value_or(QString());
}

// Both arguments are UTF-8 literals; trEn picks the one matching the application's language.
QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// Falls back to an English text when no localizations are available.
QString failedRequestSendText()
{
    const AppLocalizations *texts = AppLocalizations::of();
    return texts ? texts->failed_request_send() : QStringLiteral("Request failed to send");
}

// The logger's wired network: an interface named exactly "eth0" in the status the dashboard read.
bool hasWiredNetwork()
{
    // Without a status read there is no wired network, so turnOnCameraProcess takes the countdown
    // path.
    const std::optional<DeviceStatus> &status = deviceManager().deviceStatus();
    if (!status) {
        return false;
    }
    return std::any_of(status->networkInterfaces.cbegin(), status->networkInterfaces.cend(),
        [](const NetworkInterface &network) { return network.name == QStringLiteral("eth0"); });
}

// Keeps the cameras powered; nothing waits for the answer and nothing is shown of it.
QCoro::Task<> sendKeepAlive(QString base, QString key)
{
    // The result is dropped; a failed keep-alive is only followed by the next timer tick.
    co_await fetchTurnOnIpCamera(base, key);
}

QLabel *cardText(const char *objectName, const QString &text)
{
    // Shared by the loading, stopped and error cards; centered and wrapped so the two-line error
    // text stays readable in a narrow card.
    QLabel *label = plainLabel(text, 16);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// What the MJPEG view shows until its first picture.
QWidget *mjpegLoadingCard()
{
    auto *card = new QWidget;
    // This object name matches a selector in applyTheme, which gives the card its background and
    // rounded corners.
    card->setObjectName(QStringLiteral("mjpegLoadingCard"));
    auto *column = new QVBoxLayout(card);
    column->addStretch();
    column->addWidget(new LoadingIndicator, 0, Qt::AlignCenter);
    column->addWidget(cardText("mjpegLoadingText", text("Yükleniyor..", "Loading..")));
    column->addStretch();
    return card;
}

// What a stream shows after a failure, the MJPEG view's and the RTSP player's alike; the failure
// itself is not shown.
QWidget *streamErrorCard(const char *cardName, const char *textName)
{
    // The card name must be one of the selectors in applyTheme (mjpegErrorCard or rtspErrorCard)
    // for the card to get its themed background.
    auto *card = new QWidget;
    card->setObjectName(QString::fromLatin1(cardName));
    auto *column = new QVBoxLayout(card);
    auto *icon = new QLabel;
    icon->setPixmap(AppIcons::errorOutline(QColor(0xE5, 0x39, 0x35), 48));
    icon->setAlignment(Qt::AlignCenter);
    column->addStretch();
    column->addWidget(icon);
    column->addWidget(cardText(textName, text("Hata Oluştu\nTekrardan başlatmayı deneyin", "Error Occurred\nTry to restart")));
    column->addStretch();
    return card;
}

} // namespace

// The tab order, snapshot, RTSP, MJPEG, must match the order pages are added to m_pages, since
// handleTabChange shows the page of the same index and compares it with RtspTab and MjpegTab.
CameraStreamScreen::CameraStreamScreen(QWidget *parent)
    : TitledPage(text("Canlı Yayın", "Live Streaming"), parent)
    , m_snapshotCanceller(new RequestCanceller(this))
    , m_cameraDropdown(new ChoiceDropdown)
    , m_tabs(new QTabBar)
    , m_pages(new QStackedWidget)
    , m_rtspPage(new QWidget)
    , m_snapshotPanel(new SnapshotPanel)
{
    setObjectName(QStringLiteral("cameraStreamScreen"));
    setAccessibleName(text("Canlı Yayın", "Live Streaming"));

    m_cameraDropdown->setObjectName(QStringLiteral("cameraDropdown"));
    m_cameraDropdown->setAccessibleName(text("Kamera", "Camera"));
    m_cameraDropdown->setMinimumWidth(160);
    // Dropdown values are list positions, set by initCameras, so selectCamera gets an index into
    // m_cameras.
    connect(m_cameraDropdown, &ChoiceDropdown::valueChosen, this,
        [this](const QVariant &position) { selectCamera(position.toInt()); });
    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addStretch();
    headerRow->addWidget(m_cameraDropdown);

    m_tabs->setObjectName(QStringLiteral("cameraTabs"));
    m_tabs->setAccessibleName(text("Kamera görünümü", "Camera view"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->addTab(text("Ekran Görüntüsü", "Screen Shot"));
    m_tabs->addTab(QStringLiteral("RTSP"));
    m_tabs->addTab(QStringLiteral("MJPEG"));

    connect(m_snapshotPanel, &SnapshotPanel::takeRequested, this, [this] { downloadImage(); });
    m_rtspPage->setObjectName(QStringLiteral("rtspPage"));
    auto *rtspColumn = new QVBoxLayout(m_rtspPage);
    rtspColumn->setContentsMargins(0, 0, 0, 0);
    m_rtspBody = new QStackedWidget;
    m_rtspBody->setObjectName(QStringLiteral("rtspBody"));
    // The error card is index 0 of m_rtspBody; showRtspFailure returns to it by that index, and
    // ensurePlayer adds the player's picture after it.
    m_rtspBody->addWidget(streamErrorCard("rtspErrorCard", "rtspErrorText"));
    rtspColumn->addWidget(m_rtspBody);
    rtspColumn->addStretch();
    // Single-shot: it fires rtspStalled only when no new picture arrives within its interval,
    // because every picture restarts it.
    m_rtspWatch = new QTimer(this);
    m_rtspWatch->setSingleShot(true);
    connect(m_rtspWatch, &QTimer::timeout, this, &CameraStreamScreen::rtspStalled);
    auto *mjpegPage = new QWidget;
    mjpegPage->setObjectName(QStringLiteral("mjpegPage"));
    buildMjpegTab(mjpegPage);
    m_pages->addWidget(m_snapshotPanel);
    m_pages->addWidget(m_rtspPage);
    m_pages->addWidget(mjpegPage);
    connect(m_tabs, &QTabBar::currentChanged, this, &CameraStreamScreen::handleTabChange);

    addContent(header);
    addContent(m_tabs);
    addContent(m_pages);

    connect(&theme(), &ColorNotifire::changed, this, &CameraStreamScreen::applyTheme);
    applyTheme();
    // With the camera list still empty this shows the stopped card and sets the button icon.
    showMjpeg();
    // The three start together after the first frame; each shows its own dialogs as it gets there.
    QTimer::singleShot(0, this, [this] {
        createFolder();
        turnOnCameraProcess();
        initCameras();
    });
}

CameraStreamScreen::~CameraStreamScreen()
{
    // Ends a snapshot download still in flight before the screen goes.
    m_snapshotCanceller->cancel();
    // The picture goes before its player; the player's stream stops with it.
    delete m_videoPlayer;
    delete m_player;
}

void CameraStreamScreen::buildMjpegTab(QWidget *page)
{
    m_mjpegPauseButton = new QPushButton(text("Durdur", "Pause"));
    m_mjpegPauseButton->setObjectName(QStringLiteral("mjpegPauseButton"));
    m_mjpegPauseButton->setIconSize(QSize(buttonIconSize, buttonIconSize));
    m_mjpegPauseButton->setMinimumHeight(40);
    connect(m_mjpegPauseButton, &QPushButton::clicked, this, [this] {
        // Each click toggles playing; showMjpeg then builds or removes the view and swaps the
        // icon.
        m_isMjpegPlaying = !m_isMjpegPlaying;
        showMjpeg();
    });
    QLabel *resolutionText = plainLabel(text("Çözünürlük Seçiniz", "Select Resolution"), 15);
    resolutionText->setObjectName(QStringLiteral("selectResolutionText"));
    resolutionText->setAlignment(Qt::AlignCenter);
    m_resolutionDropdown = new ChoiceDropdown;
    m_resolutionDropdown->setObjectName(QStringLiteral("resolutionDropdown"));
    m_resolutionDropdown->setAccessibleName(text("Çözünürlük Seçiniz", "Select Resolution"));
    QList<ChoiceDropdown::Choice> resolutions;
    // Each resolution is both label and value; a choice is only stored in m_selectedResolution.
    for (const QString &resolution : m_resolutions) {
        resolutions.append({ resolution, resolution });
    }
    m_resolutionDropdown->setChoices(resolutions);
    m_resolutionDropdown->setValue(m_selectedResolution);
    connect(m_resolutionDropdown, &ChoiceDropdown::valueChosen, this,
        [this](const QVariant &resolution) { m_selectedResolution = resolution.toString(); });

    auto *controls = new QWidget;
    auto *controlRow = new ResponsiveRow(controls);
    controlRow->setSpacing(8);
    // Spans out of 12: each control takes a full row on small screens and they share one row, 2, 4
    // and 6 wide, from md up.
    controlRow->addWidget(m_mjpegPauseButton, { .xs = 12, .md = 2 });
    controlRow->addWidget(resolutionText, { .xs = 12, .md = 4 });
    controlRow->addWidget(m_resolutionDropdown, { .xs = 12, .md = 6 });

    m_mjpegBody = new QStackedWidget;
    m_mjpegBody->setObjectName(QStringLiteral("mjpegBody"));
    auto *stoppedCard = new QWidget;
    stoppedCard->setObjectName(QStringLiteral("mjpegStoppedCard"));
    auto *stoppedColumn = new QVBoxLayout(stoppedCard);
    auto *stoppedIcon = new QLabel;
    stoppedIcon->setObjectName(QStringLiteral("mjpegStoppedIcon"));
    stoppedIcon->setAlignment(Qt::AlignCenter);
    m_stoppedText = cardText("mjpegStoppedText", text("Durduruldu", "Stopped"));
    stoppedColumn->addWidget(stoppedIcon);
    stoppedColumn->addWidget(m_stoppedText);
    m_mjpegStreamBox = new QWidget;
    m_mjpegStreamBox->setObjectName(QStringLiteral("mjpegStreamBox"));
    auto *streamColumn = new QVBoxLayout(m_mjpegStreamBox);
    streamColumn->setContentsMargins(0, 0, 0, 0);
    // The stopped card is index 0, which showMjpeg selects as widget(0) when nothing is streaming.
    m_mjpegBody->addWidget(stoppedCard);
    m_mjpegBody->addWidget(m_mjpegStreamBox);

    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);
    column->addWidget(controls);
    column->addWidget(m_mjpegBody);
    column->addStretch();
}

void CameraStreamScreen::showMjpeg()
{
    const QColor ink = theme().textcolore();
    m_mjpegPauseButton->setIcon(
        m_isMjpegPlaying ? AppIcons::pause(ink, buttonIconSize) : AppIcons::play(ink, buttonIconSize));
    // Streaming needs both the play state and at least one camera; with either missing the stopped
    // card shows.
    const bool streaming = m_isMjpegPlaying && !m_cameras.isEmpty();
    // The view lives only while its stream is to be seen: removing it ends its connection, and a
    // new one (another camera, playing again, back on the tab) connects anew.
    const bool shown = streaming && m_tabs->currentIndex() == MjpegTab;
    // The view is also replaced when the selected camera differs from the one it was made for,
    // since it connects to a single address.
    if (m_mjpegView && (!shown || m_mjpegCameraIndex != m_selectedCameraIndex)) {
        m_mjpegView->stop();
        m_mjpegView->hide();
        m_mjpegView->deleteLater();
        m_mjpegView = nullptr;
    }
    m_mjpegBody->setCurrentWidget(streaming ? m_mjpegStreamBox : m_mjpegBody->widget(0));
    // Guards the index, which can be stale while the camera list is still being read or empty.
    if (shown && !m_mjpegView && m_selectedCameraIndex < m_cameras.size()) {
        const Camera &camera = m_cameras.at(m_selectedCameraIndex);
        // An address that cannot be formed fails in the view like an unreachable camera.
        const QUrl address = CameraAddress::mjpeg(deviceAddress(), camera).value_or(QUrl());
        // The view gets its own loading and error cards, which it shows before the first picture
        // and after a failure.
        m_mjpegView = new Mjpeg(address, camera.username, camera.password, mjpegLoadingCard(),
            streamErrorCard("mjpegErrorCard", "mjpegErrorText"));
        m_mjpegCameraIndex = m_selectedCameraIndex;
        m_mjpegStreamBox->layout()->addWidget(m_mjpegView);
    }
    // Redrawn on every call so the stopped icon follows the theme's text color.
    if (auto *icon = m_mjpegBody->findChild<QLabel *>(QStringLiteral("mjpegStoppedIcon"))) {
        icon->setPixmap(AppIcons::pause(ink, 48));
    }
}

void CameraStreamScreen::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QString ink = StyleSheet::color(colors.textcolore());
    // The focus border uses the text color so keyboard focus stays visible in both themes.
    m_mjpegPauseButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 6px; "
                       "padding: 6px 12px; } QPushButton:focus { border: 2px solid %2; }")
            .arg(StyleSheet::color(colors.containcolore1()), ink, StyleSheet::color(colors.textcolore2())));
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { color: %1; padding: 10px 16px; background: transparent; "
                                         "border: none; border-bottom: 2px solid transparent; }"
                                         "QTabBar::tab:selected { border-bottom: 2px solid %1; font-weight: bold; }"
                                         "QTabBar::tab:focus { text-decoration: underline; }")
                              .arg(ink));
    // One sheet styles all four cards by object name, plus every label inside them.
    const QString cards
        = QStringLiteral("QWidget#mjpegStoppedCard, QWidget#mjpegLoadingCard, QWidget#mjpegErrorCard, "
                         "QWidget#rtspErrorCard { background: %1; border-radius: 8px; } QLabel { color: %2; }")
              .arg(StyleSheet::color(colors.containcolore1()), ink);
    m_mjpegBody->setStyleSheet(cards);
    // The RTSP error card lives outside m_mjpegBody, so it needs the same sheet set on its own.
    m_rtspBody->widget(0)->setStyleSheet(cards);
    m_snapshotPanel->applyTheme();
    // Called to repaint the play or pause icon in the new text color.
    showMjpeg();
}

void CameraStreamScreen::hideEvent(QHideEvent *event)
{
    // The navigator takes a screen it lets go of off its stack and hides it before deleting it; a
    // navigator being destroyed is no stack any more. This runs before the views inside hear of the
    // hiding: the MJPEG view ends its stream now instead of fetching the one picture a view keeps
    // while another screen covers it.
    const auto *stack = qobject_cast<const QStackedWidget *>(parentWidget());
    // Not in a stack, or removed from it, means the screen is leaving rather than being covered by
    // another screen.
    if (!stack || stack->indexOf(this) < 0) {
        m_snapshotCanceller->cancel();
        if (m_mjpegView) {
            m_mjpegView->stop();
        }
    }
    TitledPage::hideEvent(event);
}

bool CameraStreamScreen::isClosed() const
{
    // A screen with no navigator counts as closed, so late replies and timer ticks stop there too.
    const Navigator *navigator = Navigator::of(this);
    return !navigator || !navigator->contains(this);
}

bool CameraStreamScreen::isKeepAliveRunning() const
{
    return m_keepAliveTimer && m_keepAliveTimer->isActive();
}

QCoro::Task<> CameraStreamScreen::createFolder()
{
    // An empty path from AppPaths::subFolder means the folder could not be made; only then the
    // permission error shows.
    if (!AppPaths::subFolder(QStringLiteral("Image")).isEmpty()) {
        co_return;
    }
    const AppLocalizations *texts = AppLocalizations::of();
    showErrorPopup(this, theme(),
        { .title = texts ? texts->error() : QStringLiteral("Error"),
            .message = texts ? texts->error_file_creation_check_permission() : QString() });
}

QCoro::Task<> CameraStreamScreen::turnOnCameraProcess()
{
    QPointer<CameraStreamScreen> self(this);
    // Read before the await: the path is chosen from the network state when the request starts.
    const bool wired = hasWiredNetwork();
    const DialogHandle loading
        = showLoadingDialog(this, theme(), text("Kamera açma isteği gönderiliyor..", "Sending request to open camera.."));
    // Address and token are taken before the await, so the request uses the values of that moment.
    const QString base = baseAddress();
    const QString key = token();
    const Result<bool> turnedOn = co_await fetchTurnOnIpCamera(base, key);
    // The loading dialog closes even when the screen is gone, since it is not owned by the
    // coroutine's further steps.
    loading.close();
    if (!self || self->isClosed()) {
        co_return;
    }
    if (!turnedOn) {
        showErrorPopup(this, theme(), { .title = failedRequestSendText(), .message = turnedOn.error() });
        co_return;
    }
    // On a wired network the cameras are taken to be ready at once and the keep-alive starts
    // without a countdown.
    if (wired) {
        startTimer();
        co_return;
    }
    // The first callback only closes the dialog; the second reports the camera as on and starts
    // the keep-alive, after checking through self that the screen still stands.
    showTimerPopup([](const DialogHandle &dialog) { dialog.close(); }, true, this,
        text("Kamera açılıyor lütfen bekleyiniz..", "The camera is turning on, please wait."), theme(),
        countdownSeconds,
        [self](const DialogHandle &dialog) {
            dialog.close();
            if (!self || self->isClosed()) {
                return;
            }
            showInfoPopup(self, text("Kamera açıldı işlemlere devam edebilirsiniz.", "The camera is turned on and you can continue."),
                theme(), text("Başarılı", "Successful"));
            self->startTimer();
        },
        text("Kamera Durumu", "Camera Status"));
}

void CameraStreamScreen::startTimer()
{
    // The timer is made once; later calls only restart it, so repeated turn-ons never stack
    // timers.
    if (!m_keepAliveTimer) {
        m_keepAliveTimer = new QTimer(this);
        connect(m_keepAliveTimer, &QTimer::timeout, this, &CameraStreamScreen::timerTimeout);
    }
    m_keepAliveTimer->start(TimerIntervals::interval(TimerInterval::CameraKeepAlive));
}

void CameraStreamScreen::timerTimeout()
{
    // Stopping here ends the keep-alive once the screen has left the navigator, even though the
    // screen object may still exist.
    if (isClosed()) {
        m_keepAliveTimer->stop();
        return;
    }
    // Fire-and-forget: the task runs on while this slot returns.
    sendKeepAlive(baseAddress(), token());
}

QCoro::Task<> CameraStreamScreen::initCameras()
{
    QPointer<CameraStreamScreen> self(this);
    const QString base = baseAddress();
    const QString key = token();
    const Result<SystemSettingsResponse> response = co_await fetchSystemSettings(base, key);
    if (!self || self->isClosed()) {
        co_return;
    }
    // Set only once a reply arrives for a screen still open, whether the settings read succeeded
    // or not.
    m_askedForCameras = true;
    // A failed response turns into a failed settings result with the same error, so one popup
    // covers both failures.
    const Result<QList<SystemSetting>> settings
        = response ? response->getSystemSettings() : Result<QList<SystemSetting>>(failure(response.error()));
    if (!settings) {
        showErrorPopup(this, theme(), { .title = failedRequestSendText(), .message = settings.error() });
        co_return;
    }
    m_cameras = Camera::listFromSettings(*settings);
    QList<ChoiceDropdown::Choice> choices;
    // The choice value is the position in m_cameras, for example 0, 1, 2 for three cameras.
    for (qsizetype position = 0; position < m_cameras.size(); ++position) {
        choices.append({ int(position), m_cameras.at(position).name });
    }
    // A new list always restarts at its first camera, so an old index cannot point past a shorter
    // list.
    m_selectedCameraIndex = 0;
    m_cameraDropdown->setChoices(choices);
    // An empty list leaves the dropdown without a value.
    m_cameraDropdown->setValue(m_cameras.isEmpty() ? QVariant() : QVariant(0));
    showMjpeg();
    // A list that arrives while the RTSP tab is open starts its first camera.
    if (m_tabs->currentIndex() == RtspTab) {
        startLiveStream(m_selectedCameraIndex);
    }
}

void CameraStreamScreen::selectCamera(int index)
{
    // Out-of-range positions, such as a stale value after a list change, are ignored.
    if (index < 0 || index >= m_cameras.size()) {
        return;
    }
    m_selectedCameraIndex = index;
    showMjpeg();
    if (m_tabs->currentIndex() == RtspTab) {
        startLiveStream(index);
    }
}

void CameraStreamScreen::handleTabChange(int index)
{
    // The MJPEG view goes before its page hides, so hiding it fetches nothing more.
    showMjpeg();
    m_pages->setCurrentIndex(index);
    if (index == RtspTab) {
        startLiveStream(m_selectedCameraIndex);
    } else if (m_player) {
        m_rtspWatch->stop();
        m_player->stop();
    }
}

void CameraStreamScreen::ensurePlayer()
{
    // One player for the screen's lifetime; later calls and camera changes reuse it.
    if (m_player) {
        return;
    }
    m_player = new MediaPlayer(this);
    // The picture is built on the player and sits inside m_rtspBody; the destructor deletes it
    // before the player.
    m_videoPlayer = new VideoPlayer(m_player);
    m_rtspBody->addWidget(m_videoPlayer);
    m_rtspBody->setCurrentWidget(m_videoPlayer);
    connect(m_player, &MediaPlayer::failed, this, &CameraStreamScreen::showRtspFailure);
    // Every new picture moves the position on: the watch waits for the next one. A pause of the
    // user's own is no stall.
    connect(m_player, &MediaPlayer::positionChanged, this, [this] {
        // Pictures decoded while paused do not rearm the watch.
        if (m_player->isPlaying()) {
            m_rtspWatch->start(TimerIntervals::interval(TimerInterval::StreamPictureWait));
        }
    });
    connect(m_player, &MediaPlayer::playingChanged, this, [this](bool playing) {
        if (playing) {
            m_rtspWatch->start(TimerIntervals::interval(TimerInterval::StreamPictureWait));
        } else {
            m_rtspWatch->stop();
        }
    });
}

void CameraStreamScreen::rtspStalled()
{
    // Fires only for a stream still playing on the visible RTSP tab; a paused or hidden player is
    // not a stall.
    if (m_player && m_player->isPlaying() && m_tabs->currentIndex() == RtspTab) {
        m_player->stop();
        showRtspFailure();
    }
}

void CameraStreamScreen::showRtspFailure()
{
    m_rtspWatch->stop();
    // Index 0 is the error card added in the constructor.
    m_rtspBody->setCurrentIndex(0);
}

void CameraStreamScreen::startLiveStream(int position)
{
    // Called before the range check, so the first visit to the tab builds the player even with no
    // cameras.
    ensurePlayer();
    if (position < 0 || position >= m_cameras.size()) {
        return;
    }
    const Camera &camera = m_cameras.at(position);
    const Result<QUrl> address = CameraAddress::rtsp(deviceAddress(), camera);
    // An RTSP address that cannot be formed shows the error card just like a failed stream.
    if (!address) {
        // The address holds the password: only the camera's name is printed.
        qWarning().noquote() << "camera" << camera.name << ":" << address.error();
        m_player->stop();
        showRtspFailure();
        return;
    }
    // Switches back from a previous error card to the picture.
    m_rtspBody->setCurrentWidget(m_videoPlayer);
    m_player->open(address->toString(QUrl::FullyEncoded), camera.name);
    // The watch starts right after opening, so a stream that never shows a first picture also
    // counts as stalled.
    m_rtspWatch->start(TimerIntervals::interval(TimerInterval::StreamPictureWait));
}

void CameraStreamScreen::showSnapshotProgress()
{
    m_snapshotPanel->showProgress(m_isTakingSnapshot, m_snapshotReceivedBytes, m_snapshotTotalBytes);
}

QCoro::Task<> CameraStreamScreen::downloadImage()
{
    QPointer<CameraStreamScreen> self(this);
    const DialogHandle loading = showLoadingDialog(this, theme(), text("Fotoğraf Çekiliyor..", "Taking a Photo.."));
    // Resets the byte count so the panel does not show a previous download's progress.
    m_isTakingSnapshot = true;
    m_snapshotReceivedBytes = 0;
    showSnapshotProgress();

    const AppLocalizations *texts = AppLocalizations::of();
    const QString title = texts ? texts->unable_to_take_photo() : QStringLiteral("Unable to take a photo");
    // With no camera at the selected index the snapshot fails at once with "No camera".
    const std::optional<Camera> camera = m_selectedCameraIndex < m_cameras.size()
        ? std::optional<Camera>(m_cameras.at(m_selectedCameraIndex))
        : std::nullopt;
    const Result<QUrl> address = camera ? CameraAddress::snapshot(deviceAddress(), *camera)
                                        : Result<QUrl>(failure(text("Kamera yok", "No camera")));
    if (!address) {
        m_isTakingSnapshot = false;
        showSnapshotProgress();
        loading.close();
        showErrorPopup(this, theme(), { .title = title, .message = address.error() });
        co_return;
    }

    // The snapshot ends when the screen closes; only the screen's parts check it.
    CameraSnapshot::Progress progress;
    // When the body starts, the loading dialog gives way to the panel's progress, which now knows
    // the total size.
    progress.bodyStarted = [self, loading](qint64 total) {
        if (self) {
            loading.close();
            self->m_snapshotTotalBytes = total;
            self->showSnapshotProgress();
        }
    };
    progress.received = [self](qint64 received) {
        if (self) {
            self->m_snapshotReceivedBytes = received;
            self->showSnapshotProgress();
        }
    };
    // The request values are copied into locals before the await, which take receives along with
    // the canceller.
    const QUrl url = *address;
    const QString username = camera->username;
    const QString password = camera->password;
    // The same Image folder under the application root that createFolder checked.
    const QString folder = QDir(AppPaths::root()).filePath(QStringLiteral("Image"));
    const QString name = camera->name;
    const CameraSnapshot::Outcome outcome = co_await CameraSnapshot::take(
        url, username, password, folder, name, std::move(progress), m_snapshotCanceller);
    // Only a destroyed screen stops here; a closed one still resets its progress state below.
    if (!self) {
        co_return;
    }
    m_isTakingSnapshot = false;
    // An empty path means the snapshot failed or was cancelled.
    if (outcome.path.isEmpty()) {
        m_snapshotReceivedBytes = 0;
        showSnapshotProgress();
        // A closed screen shows no popup for a download its closing cancelled.
        if (isClosed()) {
            co_return;
        }
        loading.close();
        // A timeout shows the localized camera-not-connected text when localizations exist; every
        // other failure shows the outcome's own error.
        const QString message = outcome.timedOut && texts ? texts->timeout_camera_maynot_connected() : outcome.error;
        showErrorPopup(this, theme(), { .title = title, .message = message });
        co_return;
    }
    m_lastSnapshotFile = outcome.path;
    m_snapshotPanel->showPicture(outcome.path);
    showSnapshotProgress();
    if (isClosed()) {
        co_return;
    }
    // The byte count stays until the question closes, so the panel keeps showing the full download
    // meanwhile.
    co_await openImageOnPC(outcome.path);
    if (self) {
        m_snapshotReceivedBytes = 0;
        showSnapshotProgress();
    }
}

QCoro::Task<> CameraStreamScreen::openImageOnPC(QString file)
{
    // Only the accept callback opens the file; a failure to open is logged, not shown, and the
    // coroutine ends when the question closes either way.
    const DialogHandle question = showQuestionPopup(
        [file] {
            const Result<void> opened = PlatformServices::instance().fileOpener().openFile(file);
            if (!opened) {
                qWarning().noquote() << "snapshot: could not open the picture:" << opened.error();
            }
        },
        this, text("Görüntü kayıt edildi\nGörüntü açılsın mı?", "Image recorded\nDo you want to open the image?"), theme(),
        text("Kayıt", "Record"));
    co_await question.closed();
}
