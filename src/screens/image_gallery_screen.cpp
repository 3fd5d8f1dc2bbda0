/*
 * Lists the photos and videos the connected logger stores, sends the logger its photo and video
 * commands, and opens a chosen file on the player page. getStoredImageList fills the list and the
 * table's model. takeAndReload sends a command, shows a countdown and then calls
 * getStoredImageList again. openFile waits for downloadImage to give a local path, from the
 * station's cache or a fresh download, then checks the file's kind and pushes the player. After
 * each wait, every coroutine uses a guard to stop when the screen is destroyed or no longer on the
 * navigator's stack.
 */
#include "screens/image_gallery_screen.h"

#include "api/device_manager/camera_requests.h"
#include "common/app_paths.h"
#include "components/app_icons.h"
#include "components/cameras/stored_images_model.h"
#include "components/dialogs.h"
#include "components/korvalis_resposive_table.h"
#include "components/navigator.h"
#include "components/plain_label.h"
#include "components/responsive_model_table.h"
#include "components/responsive_row.h"
#include "components/style_sheet.h"
#include "helpers/safe_file_name.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/connected_device.h"
#include "providers/device_manager_notifier.h"
#include "screens/show_video_widget.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Seconds the countdown popup waits after a photo command before the list is read again; a video
// gets the wait below.
constexpr int photoCountdownSeconds = 10;
constexpr int videoCountdownSeconds = 20;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceManagerNotifier &deviceManager()
{
    return AppContext::instance()->deviceManagerNotifier();
}

// Read at each call, so every request goes to the device the holder knows at that moment.
QString baseAddress()
{
    return QStringLiteral("http://") + deviceManager().ip().value_or(QString());
}

QString token()
{
    return deviceManager().token().value_or(QString());
}

QString text(const char *turkish, const char *english)
{
    // The literals are UTF-8, so the Turkish letters survive; trEn picks one of the two texts by
    // the current language.
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

QString loadingText()
{
    return text("Yükleniyor..", "Loading..");
}

// Whether the file's bytes are a picture the image reader knows, whatever its name says.
bool holdsPicture(const QString &path)
{
    // Because the format is decided from content, a photo under a wrong extension still counts,
    // and a file named like a picture but holding other bytes does not. canRead looks at the data
    // without decoding the whole image.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.canRead();
}

// The file appears whole or not at all, so a broken download never sits in the cache as if it
// were the file.
Result<void> writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // The conditions run in order, so commit happens only after all bytes were written. When
    // commit does not happen, QSaveFile drops its temporary file as it goes out of scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return failure(file.errorString());
    }
    return {};
}

QPushButton *commandButton(const char *objectName, const QString &label)
{
    auto *button = new QPushButton(label);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAccessibleName(label);
    button->setMinimumHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: #1E88E5; color: white; border: none; "
                                         "border-radius: 6px; padding: 8px 12px; font-weight: bold; }"
                                         "QPushButton:focus { border: 2px solid #0D47A1; }"));
    return button;
}

} // namespace

// Builds one card holding the command buttons, the heading and the table; the list is asked for
// only after the constructor returns.
ImageGalleryScreen::ImageGalleryScreen(QWidget *parent)
    : TitledPage(text("Galeri", "Gallery"), parent)
    , m_model(new StoredImagesModel(this))
{
    setObjectName(QStringLiteral("imageGalleryScreen"));
    setAccessibleName(text("Galeri", "Gallery"));

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("galleryCard"));
    card->setStyleSheet(QStringLiteral("QFrame#galleryCard { background: %1; border-radius: 12px; } QLabel { color: %2; }")
                            .arg(StyleSheet::color(theme().containcolore1()), StyleSheet::color(theme().textcolore())));
    QPushButton *photo = commandButton("savePhotoButton", text("Fotoğraf Kaydet", "Save Photo"));
    QPushButton *video = commandButton("recordVideoButton", text("Video Kaydet", "Record Video"));
    connect(photo, &QPushButton::clicked, this, [this] { startTakeImage(); });
    connect(video, &QPushButton::clicked, this, [this] { startTakeVideo(); });
    auto *buttons = new QWidget;
    auto *buttonRow = new ResponsiveRow(buttons);
    buttonRow->setSpacing(8);
    // Example: below md each button takes all 12 columns and the spacers take none, so the buttons
    // stack. From md the row is 5 + 3 + 1 + 3 = 12 columns, with the buttons in its right part.
    buttonRow->addSpacing(QSize(0, 0), { .xs = 0, .md = 5 });
    buttonRow->addWidget(photo, { .xs = 12, .md = 3 });
    buttonRow->addSpacing(QSize(0, 0), { .xs = 0, .md = 1 });
    buttonRow->addWidget(video, { .xs = 12, .md = 3 });

    QLabel *heading = plainLabel(text("Kaydedilmiş Görüntüler", "Recorded Images"), 18, true);
    heading->setObjectName(QStringLiteral("recordedImagesHeading"));

    m_table = new ResponsiveModelTable(m_model,
        { .breakpoint = 768,
            .cardTitleColumn = StoredImagesModel::FileNameColumn,
            .actionColumn = StoredImagesModel::FileNameColumn,
            .actionIcon = &AppIcons::download,
            .headerStyle = { .bold = true },
            .rowTextStyle = { .pixelSize = 14 },
            .cardTitleStyle = { .pixelSize = 15, .bold = true },
            .accessibleName = heading->text() });
    m_table->setObjectName(QStringLiteral("storedImagesTable"));
    // The row is looked up through the model, which may hold fewer rows than m_storedImages, so
    // the index points into what the table shows.
    connect(m_table, &ResponsiveModelTable::actionTriggered, this, [this](int row) { openFile(m_model->image(row)); });

    m_column = new QVBoxLayout(card);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(16);
    m_column->addWidget(buttons);
    m_column->addWidget(heading);
    m_column->addWidget(m_table);
    // Room the card is given beyond its content stays below the rows.
    m_column->addStretch();
    addContent(card);

    QTimer::singleShot(0, this, [this] { getStoredImageList(); });
}

QString ImageGalleryScreen::cacheFolder(const QString &uuid)
{
    // An empty component means the uuid could not be made into a folder name. downloadImage reads
    // the empty result as an invalid station id.
    const QString folder = safeFileNameComponent(uuid);
    if (folder.isEmpty()) {
        return {};
    }
    return QDir(QDir(AppPaths::root()).filePath(QStringLiteral("StoredImages"))).filePath(folder);
}

bool ImageGalleryScreen::isClosed() const
{
    // A screen popped from the navigator may still exist while a request runs; this check tells
    // the coroutines not to show anything for it.
    const Navigator *navigator = Navigator::of(this);
    return !navigator || !navigator->contains(this);
}

void ImageGalleryScreen::showError(const QString &message)
{
    const AppLocalizations *texts = AppLocalizations::of();
    showErrorPopup(this, theme(), { .title = texts ? texts->error() : QStringLiteral("Error"), .message = message });
}

QCoro::Task<> ImageGalleryScreen::getStoredImageList()
{
    QPointer<ImageGalleryScreen> self(this);
    m_loading = true;
    const DialogHandle loading = showLoadingDialog(this, theme(), loadingText());
    const QString base = baseAddress();
    const QString key = token();
    const Result<QList<StoredImage>> images = co_await fetchStoredImageList(base, key);
    // Checked right after the wait, so a destroyed or closed screen neither closes the dialog nor
    // touches the table here.
    if (!self || self->isClosed()) {
        co_return;
    }
    loading.close();
    m_loading = false;
    if (!images) {
        showError(images.error());
        co_return;
    }
    // m_storedImages keeps the whole reply. The model may keep fewer rows, as its totalCount
    // compared with rowCount shows.
    m_storedImages = *images;
    m_model->setImages(m_storedImages);
    // Deleting through the guard does nothing on the first load and removes the previous note on a
    // reload, so at most one note sits below the table.
    delete m_limitNote;
    // Example: a reply of 250 files, of which the model shows 100, adds a note for 100 of 250
    // right under the table, marking the newest part as the one shown.
    if (m_model->totalCount() > m_model->rowCount()) {
        m_limitNote = KorvalisResposiveTable::rowLimitLabel(
            m_model->rowCount(), m_model->totalCount(), 0, KorvalisResposiveTable::ShownPart::Newest);
        m_column->insertWidget(m_column->indexOf(m_table) + 1, m_limitNote);
    }
}

QCoro::Task<> ImageGalleryScreen::startTakeImage()
{
    co_await takeAndReload(false);
}

QCoro::Task<> ImageGalleryScreen::startTakeVideo()
{
    co_await takeAndReload(true);
}

// Shared by both buttons: the flag picks the request, the length of the countdown and its title.
QCoro::Task<> ImageGalleryScreen::takeAndReload(bool video)
{
    QPointer<ImageGalleryScreen> self(this);
    const DialogHandle loading = showLoadingDialog(this, theme(), loadingText());
    const QString base = baseAddress();
    const QString key = token();
    Result<void> sent;
    if (video) {
        sent = co_await fetchStoredImageStartTakeVideo(base, key);
    } else {
        sent = co_await fetchStoredImageStartTakePicture(base, key);
    }
    if (!self || self->isClosed()) {
        co_return;
    }
    loading.close();
    if (!sent) {
        showError(sent.error());
    }
    // Whether the command went or not, the logger may be at work: wait, then read the list.
    showTimerPopup({}, false, this, text("Lütfen bekleyiniz..", "Please wait.."), theme(),
        video ? videoCountdownSeconds : photoCountdownSeconds,
        [self](const DialogHandle &dialog) {
            // The lambda holds the guard, not the screen, because the countdown can outlast the
            // screen. The new list is started and left to run.
            dialog.close();
            if (self && !self->isClosed()) {
                self->getStoredImageList();
            }
        },
        video ? text("Video Kayıt", "Video Recording") : text("Fotoğraf Kayıt", "Photo Recording"));
}

// The loading dialog is closed on every return, and an empty result means the error has already
// been shown.
QCoro::Task<QString> ImageGalleryScreen::downloadImage(qint64 id, QString fileName)
{
    QPointer<ImageGalleryScreen> self(this);
    const DialogHandle loading = showLoadingDialog(this, theme(), loadingText());
    const std::optional<StationSettings> &station = deviceManager().stationSettings();
    const QString folder = station ? cacheFolder(station->uuid) : QString();
    // Three cases, in order: no station settings, a uuid that gives no folder name, or else the
    // path that filePathInFolder builds from the file's cache name.
    const Result<QString> path = !station ? Result<QString>(failure(ConnectedDevice::stationSettingsMissingText()))
        : folder.isEmpty()
        ? Result<QString>(failure(text("Geçersiz istasyon kimliği: %1", "Invalid station id: %1").arg(station->uuid)))
        : filePathInFolder(folder, cacheFileName(fileName));
    if (!path) {
        loading.close();
        showError(path.error());
        co_return QString();
    }
    // A file already in the cache is returned without any request.
    if (QFileInfo::exists(*path)) {
        loading.close();
        co_return *path;
    }
    const QString base = baseAddress();
    const QString key = token();
    const AppLocalizations *texts = AppLocalizations::of();
    // Starts out as the folder failure, so a failed mkpath goes through the same checks below as a
    // failed download. The request is made only once the folder exists.
    Result<ReplyBytes> bytes = failure(texts ? texts->error_file_creation_check_permission() : folder);
    if (QDir().mkpath(folder)) {
        bytes = co_await fetchStoredImageDownload(base, key, id);
    }
    // An empty reply is refused, so no empty file sits in the cache to be opened later without a
    // request.
    const Result<void> written = !bytes ? Result<void>(failure(bytes.error()))
        : bytes->bytes.isEmpty()
        ? Result<void>(failure(text("Cihaz boş bir dosya gönderdi.", "The device sent an empty file.")))
        : writeWhole(*path, bytes->bytes);
    // The file is written before this check, so a download for a screen closed meanwhile still
    // ends up in the cache.
    if (!self || self->isClosed()) {
        co_return QString();
    }
    loading.close();
    if (!written) {
        showError(written.error());
        co_return QString();
    }
    co_return *path;
}

// The image is taken by value, so the coroutine keeps its own copy across the wait, whatever
// happens to the model meanwhile.
QCoro::Task<> ImageGalleryScreen::openFile(StoredImage image)
{
    QPointer<ImageGalleryScreen> self(this);
    const qint64 id = image.id;
    const QString fileName = image.fileName;
    const QString path = co_await downloadImage(id, fileName);
    // An empty path means downloadImage has already reported the failure.
    if (!self || self->isClosed() || path.isEmpty()) {
        co_return;
    }
    // Only kinds 1 and 2 open; any other kind is only logged.
    if (image.fileType != 1 && image.fileType != 2) {
        qInfo().noquote() << "gallery: not opened, neither a photo nor a video:" << QFileInfo(path).fileName();
        co_return;
    }
    // A photo is known by its bytes; a video is the player's to judge, on its page.
    if (image.fileType == 1 && !holdsPicture(path)) {
        const AppLocalizations *texts = AppLocalizations::of();
        showErrorPopup(this, theme(),
            { .title = texts ? texts->error() : QStringLiteral("Error"),
                .message = text("Bu fotoğraf gösterilemiyor: dosya bir resim değil.",
                    "This photo cannot be shown: the file is not a picture.") });
        co_return;
    }
    // A photo and a video both go to the same player page, given the local path and the logger's
    // file name.
    if (Navigator *navigator = Navigator::of(this)) {
        navigator->push(new ShowVideoWidget(path, fileName));
    }
}
