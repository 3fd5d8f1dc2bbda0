#include "components/cameras/mjpeg.h"

#include "api/http/digest_http_client.h"
#include "api/http/failure_texts.h"
#include "common/timer_intervals.h"
#include "helpers/mjpeg_frame_cutter.h"
#include "l10n/app_localizations.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

// One connection of a view: its own client, the reply being read and the cutter. The coroutine
// that reads it holds it, so it outlives its view; `ended` tells it to stop at its next step. The
// cutter is shared with the worker that cuts each chunk, which never holds the rest.
struct MjpegConnection
{
    QPointer<Mjpeg> view;
    std::unique_ptr<DigestHttpClient> client;
    std::unique_ptr<StreamedReply> reply;
    std::shared_ptr<MjpegFrameCutter> cutter = std::make_shared<MjpegFrameCutter>();
    // Runs from the head's arrival to the first picture shown: a stream that brings none in time
    // (pictures that are all broken, bytes that trickle, framing without pictures) is ended.
    std::unique_ptr<QTimer> firstPictureWait;
    // Completed pictures that could not be shown: parts dropped as broken, pictures that do not
    // decode.
    int brokenFrames = 0;
    bool live = true;
    bool ended = false;

    void fail(const QString &error)
    {
        if (view) {
            view->showError(error);
        }
        end();
    }

    void deliver(const QImage &picture)
    {
        firstPictureWait.reset();
        if (view) {
            view->showFrame(picture);
        }
    }

    void skipped(int tooLarge)
    {
        if (view) {
            view->noteTooLarge(tooLarge);
        }
    }

    void noPicture()
    {
        if (view) {
            view->showNoPicture(brokenFrames);
        }
        end();
    }

    void end()
    {
        ended = true;
        firstPictureWait.reset();
        reply.reset();
        if (client) {
            client->close();
        }
    }
};

namespace {

QString openingFailureText(const StreamOpening &opening)
{
    switch (opening.failure) {
    case StreamFailure::Refused:
        return opening.refusal;
    case StreamFailure::TimedOut:
        return trEn(QStringLiteral("Zaman aşımı"), QStringLiteral("Timeout"));
    case StreamFailure::Unanswerable:
        return trEn(QStringLiteral("Kameranın kimlik doğrulaması yanıtlanamadı"),
            QStringLiteral("The camera's authentication cannot be answered"));
    case StreamFailure::Closed:
    case StreamFailure::Connection:
        break;
    }
    return connectionErrorText();
}

// What a worker made of one chunk of the stream.
struct CutChunk
{
    // Whether the chunk completed a picture.
    bool completed = false;
    // The newest picture it completed, decoded; null when that picture is not a JPEG picture.
    QImage picture;
    // Pictures it dropped for being larger than the cutter takes.
    int tooLarge = 0;
    // Pictures it dropped as broken, and a newest picture that does not decode.
    int broken = 0;
};

// Cuts and decodes off the interface thread, one chunk at a time: however fast the camera sends,
// the window only ever waits for the newest picture's drawing.
CutChunk cutChunk(const std::shared_ptr<MjpegFrameCutter> &cutter, const QByteArray &chunk)
{
    const int tooLargeBefore = cutter->oversizedFrames();
    const int brokenBefore = cutter->brokenFrames();
    const QByteArray frame = cutter->feed(chunk);
    CutChunk cut;
    cut.tooLarge = cutter->oversizedFrames() - tooLargeBefore;
    cut.broken = cutter->brokenFrames() - brokenBefore;
    if (frame.isEmpty()) {
        return cut;
    }
    cut.completed = true;
    cut.picture.loadFromData(frame, "JPEG");
    cut.broken += cut.picture.isNull() ? 1 : 0;
    return cut;
}

QCoro::Task<> readStream(std::shared_ptr<MjpegConnection> connection, QUrl url)
{
    const std::chrono::milliseconds limit = TimerIntervals::interval(TimerInterval::StreamReplyHead);
    StreamOpening opening = co_await connection->client->get(url, limit);
    // Ended while waiting for the head: the failure that follows is the ending's own.
    if (connection->ended) {
        co_return;
    }
    if (!opening.reply) {
        connection->fail(openingFailureText(opening));
        co_return;
    }
    const int status = opening.reply->status();
    if (status < 200 || status > 299) {
        connection->fail(QStringLiteral("Stream returned %1 status").arg(status));
        co_return;
    }
    connection->reply = std::move(opening.reply);
    connection->cutter->reset();
    connection->firstPictureWait = std::make_unique<QTimer>();
    connection->firstPictureWait->setSingleShot(true);
    QObject::connect(
        connection->firstPictureWait.get(), &QTimer::timeout, [watched = std::weak_ptr<MjpegConnection>(connection)] {
            if (const std::shared_ptr<MjpegConnection> timedOut = watched.lock()) {
                timedOut->noPicture();
            }
        });
    connection->firstPictureWait->start(TimerIntervals::interval(TimerInterval::StreamFirstPicture));
    while (!connection->ended) {
        Result<ReplyBytes> chunk = co_await connection->reply->read();
        if (connection->ended) {
            co_return;
        }
        if (!chunk) {
            connection->fail(chunk.error());
            co_return;
        }
        // The body ended: the last picture stays; a body that brought none says so.
        if (chunk->bytes.isEmpty()) {
            if (connection->firstPictureWait) {
                connection->noPicture();
            } else {
                connection->end();
            }
            co_return;
        }
        // The next chunk is read only once this one is cut: meanwhile the reply's bounded buffer
        // fills and the camera waits, so nothing queues up behind a slow decoder.
        QFuture<CutChunk> cutting = QtConcurrent::run(cutChunk, connection->cutter, std::move(chunk->bytes));
        const CutChunk cut = co_await cutting;
        if (connection->ended) {
            co_return;
        }
        if (cut.tooLarge > 0) {
            connection->skipped(cut.tooLarge);
        }
        connection->brokenFrames += cut.broken;
        if (!cut.completed) {
            continue;
        }
        // A picture that cannot be decoded leaves the previous one on screen.
        if (!cut.picture.isNull()) {
            connection->deliver(cut.picture);
        }
        if (!connection->live) {
            connection->end();
            co_return;
        }
    }
}

} // namespace

// The picture, stretched over the box.
class Mjpeg::Picture : public QWidget
{
public:
    explicit Picture(const Mjpeg *view)
        : m_view(view)
    {
        setObjectName(QStringLiteral("mjpegPicture"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_view->m_image);
    }

private:
    const Mjpeg *m_view;
};

Mjpeg::Mjpeg(const QUrl &url, const QString &username, const QString &password, QWidget *loadingContent,
    QWidget *errorContent, QWidget *parent)
    : QWidget(parent)
    , m_url(url)
    , m_username(username)
    , m_password(password)
    , m_contents(new QStackedLayout(this))
    , m_loadingContent(loadingContent)
    , m_errorContent(errorContent)
    , m_picture(new Picture(this))
    , m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("mjpegView"));
    setAccessibleName(trEn(QStringLiteral("Canlı görüntü"), QStringLiteral("Live picture")));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_contents->setContentsMargins(0, 0, 0, 0);
    m_contents->addWidget(m_loadingContent);
    m_contents->addWidget(m_errorContent);
    m_contents->addWidget(m_picture);
    // Over the picture or the loading content, along the bottom of the box.
    m_note->setObjectName(QStringLiteral("mjpegNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setContentsMargins(8, 4, 8, 4);
    m_note->setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 160);"));
    m_note->hide();
    connectStream(true);
}

Mjpeg::~Mjpeg()
{
    endConnection();
}

bool Mjpeg::isConnected() const
{
    return m_connection && !m_connection->ended;
}

void Mjpeg::connectStream(bool live)
{
    endConnection();
    m_live = live;
    m_errorText.clear();
    auto connection = std::make_shared<MjpegConnection>();
    connection->view = this;
    connection->live = live;
    connection->client = std::make_unique<DigestHttpClient>(m_username, m_password);
    m_connection = connection;
    m_tooLargeFrames = 0;
    m_note->hide();
    showContent();
    readStream(connection, m_url);
}

void Mjpeg::endConnection()
{
    if (m_connection) {
        m_connection->end();
        m_connection.reset();
    }
}

void Mjpeg::stop()
{
    m_stopped = true;
    endConnection();
}

void Mjpeg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_stopped && !m_live) {
        connectStream(true);
    }
}

void Mjpeg::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!m_stopped && m_live) {
        connectStream(false);
    }
}

void Mjpeg::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Not every layout on the way up asks for a height from the width (a stacked page does not):
    // the view asks for its 16:9 height itself, so the pictures are not squeezed into a strip.
    const int height = heightForWidth(width());
    if (minimumHeight() != height) {
        setMinimumHeight(height);
    }
    placeNote();
}

void Mjpeg::placeNote()
{
    const int noteHeight = std::min(m_note->heightForWidth(width()), height());
    m_note->setGeometry(0, height() - noteHeight, width(), noteHeight);
}

QString Mjpeg::noteText() const
{
    return m_note->isHidden() ? QString() : m_note->text();
}

void Mjpeg::noteTooLarge(int frames)
{
    m_tooLargeFrames += frames;
    const QString text = m_tooLargeFrames == 1
        ? trEn(QStringLiteral("Kameradan gelen bir kare gösterilemeyecek kadar büyüktü."),
              QStringLiteral("A frame from the camera was too large to show."))
        : trEn(QStringLiteral("Kameradan gelen %1 kare gösterilemeyecek kadar büyüktü."),
              QStringLiteral("%1 frames from the camera were too large to show."))
              .arg(m_tooLargeFrames);
    showNote(text);
}

void Mjpeg::showNote(const QString &text)
{
    m_note->setText(text);
    m_note->setAccessibleName(text);
    m_note->show();
    m_note->raise();
    placeNote();
}

void Mjpeg::showFrame(const QImage &picture)
{
    m_image = picture;
    m_errorText.clear();
    ++m_shownFrames;
    showContent();
    m_picture->update();
    Q_EMIT frameShown();
}

void Mjpeg::showNoPicture(int brokenFrames)
{
    QString text;
    if (brokenFrames == 1) {
        text = trEn(QStringLiteral("Kameradan gelen bir kare bozuktu; görüntü gelmedi."),
            QStringLiteral("A frame from the camera was broken; no picture has come."));
    } else if (brokenFrames > 1) {
        text = trEn(QStringLiteral("Kameradan gelen %1 kare bozuktu; görüntü gelmedi."),
            QStringLiteral("%1 frames from the camera were broken; no picture has come."))
                   .arg(brokenFrames);
    } else if (m_tooLargeFrames > 0) {
        // The note already says why.
        text = m_note->text();
    } else {
        text = trEn(
            QStringLiteral("Kameradan görüntü gelmedi."), QStringLiteral("No picture has come from the camera."));
    }
    showNote(text);
    showError(text);
}

void Mjpeg::showError(const QString &error)
{
    m_errorText = error;
    m_image = QImage();
    showContent();
    Q_EMIT failed(error);
}

void Mjpeg::showContent()
{
    if (!m_errorText.isEmpty()) {
        m_contents->setCurrentWidget(m_errorContent);
    } else if (m_image.isNull()) {
        m_contents->setCurrentWidget(m_loadingContent);
    } else {
        m_contents->setCurrentWidget(m_picture);
    }
}
