#include "screens/camera_stream_screen.h"

#include "api/device_manager/camera_requests.h"
#include "api/device_manager/settings_requests.h"
#include "common/app_paths.h"
#include "common/timer_intervals.h"
#include "components/app_icons.h"
#include "components/choice_dropdown.h"
#include "components/cameras/media_player.h"
#include "components/cameras/video_player.h"
#include "components/dialogs.h"
#include "components/navigator.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/style_sheet.h"
#include "l10n/app_localizations.h"
#include "models/camera_address.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int countdownSeconds = 60;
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

QString token()
{
    return deviceManager().token().value_or(QString());
}

QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

QString failedRequestSendText()
{
    const AppLocalizations *texts = AppLocalizations::of();
    return texts ? texts->failed_request_send() : QStringLiteral("Request failed to send");
}

// The logger's wired network: an interface named exactly "eth0" in the status the dashboard read.
bool hasWiredNetwork()
{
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
    co_await fetchTurnOnIpCamera(base, key);
}

QLabel *cardText(const char *objectName, const QString &text)
{
    QLabel *label = plainLabel(text, 16);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

CameraStreamScreen::CameraStreamScreen(QWidget *parent)
    : TitledPage(text("Canlı Yayın", "Live Streaming"), parent)
    , m_cameraDropdown(new ChoiceDropdown)
    , m_tabs(new QTabBar)
    , m_pages(new QStackedWidget)
    , m_rtspPage(new QWidget)
{
    setObjectName(QStringLiteral("cameraStreamScreen"));
    setAccessibleName(text("Canlı Yayın", "Live Streaming"));

    m_cameraDropdown->setObjectName(QStringLiteral("cameraDropdown"));
    m_cameraDropdown->setAccessibleName(text("Kamera", "Camera"));
    m_cameraDropdown->setMinimumWidth(160);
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

    auto *screenShotPage = new QWidget;
    screenShotPage->setObjectName(QStringLiteral("screenShotPage"));
    m_rtspPage->setObjectName(QStringLiteral("rtspPage"));
    auto *rtspColumn = new QVBoxLayout(m_rtspPage);
    rtspColumn->setContentsMargins(0, 0, 0, 0);
    auto *mjpegPage = new QWidget;
    mjpegPage->setObjectName(QStringLiteral("mjpegPage"));
    buildMjpegTab(mjpegPage);
    m_pages->addWidget(screenShotPage);
    m_pages->addWidget(m_rtspPage);
    m_pages->addWidget(mjpegPage);
    connect(m_tabs, &QTabBar::currentChanged, this, &CameraStreamScreen::handleTabChange);

    addContent(header);
    addContent(m_tabs);
    addContent(m_pages);

    connect(&theme(), &ColorNotifire::changed, this, &CameraStreamScreen::applyTheme);
    applyTheme();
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
    const bool streaming = m_isMjpegPlaying && !m_cameras.isEmpty();
    m_mjpegBody->setCurrentWidget(streaming ? m_mjpegStreamBox : m_mjpegBody->widget(0));
    if (auto *icon = m_mjpegBody->findChild<QLabel *>(QStringLiteral("mjpegStoppedIcon"))) {
        icon->setPixmap(AppIcons::pause(ink, 48));
    }
}

void CameraStreamScreen::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QString ink = StyleSheet::color(colors.textcolore());
    m_mjpegPauseButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 6px; "
                       "padding: 6px 12px; } QPushButton:focus { border: 2px solid %2; }")
            .arg(StyleSheet::color(colors.containcolore1()), ink, StyleSheet::color(colors.textcolore2())));
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { color: %1; padding: 10px 16px; background: transparent; "
                                         "border: none; border-bottom: 2px solid transparent; }"
                                         "QTabBar::tab:selected { border-bottom: 2px solid %1; font-weight: bold; }"
                                         "QTabBar::tab:focus { text-decoration: underline; }")
                              .arg(ink));
    m_mjpegBody->setStyleSheet(
        QStringLiteral("QWidget#mjpegStoppedCard { background: %1; border-radius: 8px; } QLabel { color: %2; }")
            .arg(StyleSheet::color(colors.containcolore1()), ink));
    showMjpeg();
}

bool CameraStreamScreen::isClosed() const
{
    const Navigator *navigator = Navigator::of(this);
    return !navigator || !navigator->contains(this);
}

bool CameraStreamScreen::isKeepAliveRunning() const
{
    return m_keepAliveTimer && m_keepAliveTimer->isActive();
}

QCoro::Task<> CameraStreamScreen::createFolder()
{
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
    const bool wired = hasWiredNetwork();
    const DialogHandle loading
        = showLoadingDialog(this, theme(), text("Kamera açma isteği gönderiliyor..", "Sending request to open camera.."));
    const QString base = baseAddress();
    const QString key = token();
    const Result<bool> turnedOn = co_await fetchTurnOnIpCamera(base, key);
    loading.close();
    if (!self || self->isClosed()) {
        co_return;
    }
    if (!turnedOn) {
        showErrorPopup(this, theme(), { .title = failedRequestSendText(), .message = turnedOn.error() });
        co_return;
    }
    if (wired) {
        startTimer();
        co_return;
    }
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
    if (!m_keepAliveTimer) {
        m_keepAliveTimer = new QTimer(this);
        connect(m_keepAliveTimer, &QTimer::timeout, this, &CameraStreamScreen::timerTimeout);
    }
    m_keepAliveTimer->start(TimerIntervals::interval(TimerInterval::CameraKeepAlive));
}

void CameraStreamScreen::timerTimeout()
{
    if (isClosed()) {
        m_keepAliveTimer->stop();
        return;
    }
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
    const Result<QList<SystemSetting>> settings
        = response ? response->getSystemSettings() : Result<QList<SystemSetting>>(failure(response.error()));
    if (!settings) {
        showErrorPopup(this, theme(), { .title = failedRequestSendText(), .message = settings.error() });
        co_return;
    }
    m_cameras = Camera::listFromSettings(*settings);
    QList<ChoiceDropdown::Choice> choices;
    for (qsizetype position = 0; position < m_cameras.size(); ++position) {
        choices.append({ int(position), m_cameras.at(position).name });
    }
    m_selectedCameraIndex = 0;
    m_cameraDropdown->setChoices(choices);
    m_cameraDropdown->setValue(m_cameras.isEmpty() ? QVariant() : QVariant(0));
    showMjpeg();
    // A list that arrives while the RTSP tab is open starts its first camera.
    if (m_tabs->currentIndex() == RtspTab) {
        startLiveStream(m_selectedCameraIndex);
    }
}

void CameraStreamScreen::selectCamera(int index)
{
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
    m_pages->setCurrentIndex(index);
    if (index == RtspTab) {
        startLiveStream(m_selectedCameraIndex);
    } else if (m_player) {
        m_player->stop();
    }
    showMjpeg();
}

void CameraStreamScreen::ensurePlayer()
{
    if (m_player) {
        return;
    }
    m_player = new MediaPlayer(this);
    m_videoPlayer = new VideoPlayer(m_player);
    m_rtspPage->layout()->addWidget(m_videoPlayer);
}

void CameraStreamScreen::startLiveStream(int position)
{
    ensurePlayer();
    if (position < 0 || position >= m_cameras.size()) {
        return;
    }
    const Camera &camera = m_cameras.at(position);
    const Result<QUrl> address = CameraAddress::rtsp(deviceAddress(), camera);
    if (!address) {
        // The address holds the password: only the camera's name is printed.
        qWarning().noquote() << "camera" << camera.name << ":" << address.error();
        m_player->stop();
        return;
    }
    m_player->open(address->toString(QUrl::FullyEncoded), camera.name);
}
