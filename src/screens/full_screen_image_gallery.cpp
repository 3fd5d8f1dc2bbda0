/*
 * Shows one picture of the logger's onboard camera, named by a log entry, and lets it be shared.
 * The constructor lays out a hidden view, a spinner and a hidden failure label, then starts
 * getImage on the next turn of the event loop. getImage waits for chechImageFolder to name a local
 * file: either one already in the station's cache, or one fetched from the logger and stored
 * upright on a worker thread. showPicture or showFailure ends the wait, and both emit prepared.
 * share works only once the view has shown the page, because only then is m_imagePath set.
 */
#include "screens/full_screen_image_gallery.h"

#include "api/device_manager/system_log_requests.h"
#include "common/app_paths.h"
#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/loading_indicator.h"
#include "components/plain_label.h"
#include "components/paged_image_view.h"
#include "components/zoomable_image_view.h"
#include "database/record_db_manager.h"
#include "helpers/safe_file_name.h"
#include "l10n/app_localizations.h"
#include "platform/platform_services.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"

#include <QCoroFuture>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// Handed to QImageWriter, whose JPEG scale runs from 0 to 100, so the turned picture is re-encoded
// at the highest setting the writer offers.
constexpr int jpegQuality = 100;

DeviceManagerNotifier &deviceManager()
{
    return AppContext::instance()->deviceManagerNotifier();
}

// A name from a log entry may only name a file directly inside the station's folder.
bool isPlainFileName(const QString &name)
{
    // Example: "..\x.jpg" fails on the backslash and "c:x.jpg" fails on the colon, while
    // "cam_01.jpg" passes.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

// The picture the camera took upside down, turned by 180 degrees and written as a JPEG file. The
// file appears whole or not at all, so a failure never leaves a broken picture in the cache.
Result<void> storeUpright(const QByteArray &bytes, const QString &path)
{
    // fromData picks the format from the bytes themselves. Bytes of no known format give a null
    // image and the fixed undecodable text.
    const QImage received = QImage::fromData(bytes);
    if (received.isNull()) {
        return failure(FullScreenImageGallery::undecodableText());
    }
    // Mirroring both axes at once is the same as turning the picture by 180 degrees.
    const QImage upright = received.mirrored(true, true);
    // QSaveFile writes into a temporary file, and only commit puts that file at path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failure(file.errorString());
    }
    QImageWriter writer(&file, QByteArrayLiteral("jpeg"));
    writer.setQuality(jpegQuality);
    if (!writer.write(upright)) {
        // Throws the temporary file away, so a failed picture never reaches path and the next
        // opening asks the logger again.
        file.cancelWriting();
        return failure(writer.errorString());
    }
    if (!file.commit()) {
        return failure(file.errorString());
    }
    return {};
}

} // namespace

FullScreenImageGallery::FullScreenImageGallery(const QString &name, QWidget *parent)
    : FullScreenImagePage(parent)
    , m_name(name)
    , m_view(new PagedImageView)
    , m_spinner(new LoadingIndicator)
    , m_failure(plainLabel({}, 16))
    , m_shareButton(new QToolButton)
{
    setObjectName(QStringLiteral("fullScreenImageGallery"));
    setAccessibleName(name);

    const QString shareText = trEn(QStringLiteral("Paylaş"), QStringLiteral("Share"));
    m_shareButton->setObjectName(QStringLiteral("shareButton"));
    m_shareButton->setText(shareText);
    m_shareButton->setAccessibleName(shareText);
    m_shareButton->setToolTip(shareText);
    m_shareButton->setIcon(AppIcons::share(Qt::white, barIconSize));
    m_shareButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addBarButton(m_shareButton);

    m_view->setObjectName(QStringLiteral("capturedImage"));
    m_view->imageView()->setAccessibleName(name);
    m_view->hide();
    m_failure->setObjectName(QStringLiteral("imageFailure"));
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setStyleSheet(QStringLiteral("color: white;"));
    m_failure->hide();

    // While the view is hidden, the two stretches keep the spinner, or later the failure text, in
    // the middle of the page.
    QVBoxLayout *layout = contentLayout();
    layout->addWidget(m_view, 1);
    layout->addStretch();
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    layout->addWidget(m_failure);
    layout->addStretch();

    connect(m_shareButton, &QToolButton::clicked, this, &FullScreenImageGallery::share);
    // Starting on the next turn of the event loop lets whoever created the page connect to
    // prepared before any of the work can emit it.
    QTimer::singleShot(0, this, &FullScreenImageGallery::getImage);
}

FullScreenImageGallery::~FullScreenImageGallery() = default;

// The uuid is joined as given; chechImageFolder checks it with isSafeDBName before calling this.
QString FullScreenImageGallery::cacheFolder(const QString &uuid)
{
    return QDir(QDir(AppPaths::root()).filePath(QStringLiteral("OnBoardCapturedImages"))).filePath(uuid);
}

QString FullScreenImageGallery::undecodableText()
{
    return QStringLiteral("Görüntü işlenemedi.");
}

QCoro::Task<> FullScreenImageGallery::getImage()
{
    // The page may be closed while the file is prepared, so the guard makes the coroutine drop the
    // result instead of touching a destroyed widget.
    QPointer<FullScreenImageGallery> self(this);
    const Result<QString> path = co_await chechImageFolder();
    if (!self) {
        co_return;
    }
    if (!path) {
        showFailure(path.error());
        co_return;
    }
    showPicture(*path);
}

void FullScreenImageGallery::showPicture(const QString &path)
{
    // m_imagePath is set only when the view reports the page shown, so a file on disk that the
    // view cannot decode never becomes shareable. getImage is the only caller and runs once, so
    // these connections are made once.
    connect(m_view, &PagedImageView::pageShown, this, [this, path] {
        m_imagePath = path;
        m_spinner->hide();
        m_view->show();
        Q_EMIT prepared();
    });
    connect(m_view, &PagedImageView::pageFailed, this, [this] { showFailure(undecodableText()); });
    m_view->setPages({ path });
}

QCoro::Task<Result<QString>> FullScreenImageGallery::chechImageFolder()
{
    // Checked first, so a bad name never reaches the folder, the file name or the request.
    if (!isPlainFileName(m_name)) {
        co_return failure(
            trEn(QStringLiteral("Geçersiz resim adı: "), QStringLiteral("Invalid picture name: ")) + m_name);
    }
    const DeviceManagerNotifier &device = deviceManager();
    const std::optional<StationSettings> &station = device.stationSettings();
    // A missing station and a uuid that fails the check give the same text, since in either case
    // no folder can be named.
    if (!station || !RecordDBManager::isSafeDBName(station->uuid)) {
        co_return failure(trEn(QStringLiteral("İstasyonun kimliği (UUID) okunamadı."),
            QStringLiteral("The station's identity (UUID) could not be read.")));
    }
    const QString folder = cacheFolder(station->uuid);
    const Result<QString> inFolder = filePathInFolder(folder, cacheFileName(m_name));
    if (!inFolder) {
        co_return failure(inFolder.error());
    }
    const QString path = *inFolder;
    // A cached picture ends the work here without any request. isFile means a folder that happens
    // to carry the name does not count.
    if (QFileInfo(path).isFile()) {
        co_return path;
    }
    // mkpath also makes any missing parent folders, and it succeeds when the folder is already
    // there.
    if (!QDir().mkpath(folder)) {
        const AppLocalizations *texts = AppLocalizations::of();
        // Without loaded translations, the folder's path is the message.
        co_return failure(texts ? texts->error_file_creation_check_permission() : folder);
    }

    // Named before the wait: GCC 12 can destroy a temporary of a co_await expression twice.
    QString baseAddress = QStringLiteral("http://") + device.ip().value_or(QString());
    QString token = device.token().value_or(QString());
    QString name = m_name;
    // From here on the screen is not touched: a screen closed meanwhile still gets its picture stored.
    const Result<ReplyBytes> reply
        = co_await fetchOnBoardImageCapture(std::move(baseAddress), std::move(token), std::move(name));
    if (!reply) {
        co_return failure(reply.error());
    }
    // Decoding, turning and encoding a camera picture takes long enough to stall the window.
    const QByteArray bytes = reply->bytes;
    // The worker gets its own copies of the bytes and the path, so it holds nothing of the page,
    // which may be gone before the picture is stored.
    QFuture<Result<void>> storing = QtConcurrent::run([bytes, path] { return storeUpright(bytes, path); });
    const Result<void> stored = co_await storing;
    if (!stored) {
        co_return failure(stored.error());
    }
    co_return path;
}

void FullScreenImageGallery::showFailure(const QString &text)
{
    qWarning().noquote() << "Captured picture" << m_name << "not shown:" << text;
    m_spinner->hide();
    m_failure->setText(trEn(QStringLiteral("Resim gösterilemiyor."), QStringLiteral("The picture cannot be shown."))
        + QLatin1Char('\n') + text);
    m_failure->show();
    // Emitted on failure just as on success, so anything waiting for the preparation ends either
    // way; m_imagePath stays empty.
    Q_EMIT prepared();
}

void FullScreenImageGallery::share()
{
    // Before the picture shows, and after any failure, the button only explains that there is
    // nothing to share.
    if (!m_imagePath) {
        showInfoPopup(this,
            trEn(QStringLiteral("Ekran Görüntüsü Bulunamadı\nAnlık Fotoğraf Çekmeyi Deneyin"),
                QStringLiteral("No Screenshot Found\nTry Taking a Snapshot")),
            AppContext::instance()->colorNotifire(), trEn(QStringLiteral("Dikkat"), QStringLiteral("Attention")));
        return;
    }
    shareImage(*m_imagePath);
}

void FullScreenImageGallery::shareImage(const QString &path)
{
    // Where the system offers no sharing nothing happens, and nothing is said.
    PlatformServices::instance().fileSharer().shareFile(path, m_name);
}
