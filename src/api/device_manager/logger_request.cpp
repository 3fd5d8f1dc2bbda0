#include "api/device_manager/logger_request.h"


#include "api/device_manager/multipart_form.h"
#include "api/device_manager/one_shot_body.h"
#include "api/device_manager/request_canceller.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"
#include "common/my_http_overrides.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

std::atomic<qint64> standardLimit { RequestTimeLimits::defaultStandard.count() };
std::atomic<qint64> probeLimit { RequestTimeLimits::defaultProbe.count() };

QByteArray percentEncoded(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

QByteArray contentTypeOf(HeaderKind kind)
{
    switch (kind) {
    case HeaderKind::Read:
        return {};
    case HeaderKind::JsonWrite:
        return QByteArrayLiteral("application/json; charset=utf-8");
    case HeaderKind::Login:
    case HeaderKind::GateCommand:
        return QByteArrayLiteral("application/json; charset=UTF-8");
    }
    return {};
}

bool carriesToken(HeaderKind kind)
{
    return kind != HeaderKind::Login;
}

// The media type and the charset parameter of a Content-Type value, both lower case.
std::pair<QByteArray, QByteArray> splitContentType(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    const QByteArray mediaType = parts.value(0).trimmed().toLower();
    QByteArray charset;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset") {
            continue;
        }
        charset = parameter.mid(equals + 1).trimmed();
        if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"')) {
            charset = charset.mid(1, charset.size() - 2);
        }
        charset = charset.toLower();
    }
    return { mediaType, charset };
}

std::optional<QString> decodeStrictly(QStringConverter::Encoding encoding, const QByteArray &body)
{
    QStringDecoder decoder(encoding);
    QString text = decoder.decode(body);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

// The reads that make the logger do something: take a photo, start a video, power the cameras.
bool isActingRead(const LoggerRequest &request)
{
    static const QStringList paths { QStringLiteral("/api/v1/stored-images/take-picture"),
        QStringLiteral("/api/v1/stored-images/start-take-video"), QStringLiteral("/api/v1/turn-on-ip-camera") };
    return request.method == "GET" && paths.contains(request.path);
}

// The body of a request that makes the logger act. When a connection ends before the first byte
// of its reply, Qt's HTTP layer sends the request again on a new connection, up to twice, as long
// as it can read the body from its start again, and it always can when there is no body. The
// logger may well have carried the request out before the connection ended, so such a request gets
// a body that can be read once only, with its length announced and Qt told not to keep a copy: Qt
// then fails the request with ContentReSendError instead of sending it again. A request without a
// body gets an empty one for the same reason. Plain reads are left to Qt: reading twice changes
// nothing on the logger, and the repeat rescues a connection that a busy logger dropped.
std::unique_ptr<OneShotBody> oneShotBody(const LoggerRequest &request)
{
    if (request.form) {
        return request.form->takeBody();
    }
    auto body = std::make_unique<OneShotBody>();
    if (request.body) {
        body->appendBytes(JsonWrite::dump(*request.body));
    }
    return body;
}

Result<nlohmann::ordered_json> decodeJson(const LoggerReply &reply)
{
    // A body to be read as UTF-8 goes to the JSON reader as it came: the reader accepts only
    // well-formed UTF-8, and a long page is not turned into text and back. What it refuses is
    // decoded below, so that bytes that are not UTF-8 are told as such (or, in JSON without a
    // charset, still read as Latin-1).
    const auto [mediaType, charset] = splitContentType(reply.contentType);
    if (charset == "utf-8" || charset == "utf8" || (charset.isEmpty() && isJsonContentType(mediaType))) {
        if (Result<nlohmann::ordered_json> value = JsonRead::parse(reply.body)) {
            return value;
        }
    }
    const Result<QString> text = decodeReplyText(reply.contentType, reply.body);
    if (!text) {
        return failure(text.error());
    }
    return JsonRead::parse(text->toUtf8());
}

// The failure text of an exchange that brought no reply.
QString notReceivedText(const LoggerReply &reply)
{
    return reply.tooLargeOver ? replyTooLargeText(*reply.tooLargeOver) : connectionErrorText();
}

// The failure text of a reply that is not the routine's success; none on success.
std::optional<QString> failureOf(const LoggerReply &reply, int successStatus)
{
    if (!reply.received) {
        return notReceivedText(reply);
    }
    if (reply.status != successStatus) {
        return refusalText(reply);
    }
    return std::nullopt;
}

// How much of a reply the network layer holds before it waits for the body to be taken.
constexpr qint64 replyReadBufferBytes = 256 * 1024;

// The body of a reply as it is taken from the network layer, up to its cap.
struct ReceivedBody
{
    QByteArray body;
    bool tooLarge = false;
    // Set when the body was given room up to the cap, its length being unknown.
    bool roomUpToCap = false;

    // Takes what the reply holds; past the cap the reply is aborted and nothing more is kept.
    void take(QNetworkReply &reply, qint64 maximumBody)
    {
        if (tooLarge) {
            return;
        }
        const qint64 available = reply.bytesAvailable();
        if (available <= 0) {
            return;
        }
        if (body.size() + available > maximumBody) {
            tooLarge = true;
            body.clear();
            body.squeeze();
            reply.abort();
            return;
        }
        const qsizetype start = body.size();
        body.resize(start + available);
        const qint64 read = reply.read(body.data() + start, available);
        body.resize(start + std::max<qint64>(read, 0));
    }
};

} // namespace

namespace RequestTimeLimits {

std::chrono::milliseconds standard()
{
    return std::chrono::milliseconds(standardLimit.load());
}

std::chrono::milliseconds probe()
{
    return std::chrono::milliseconds(probeLimit.load());
}

void set(std::chrono::milliseconds standard, std::chrono::milliseconds probe)
{
    standardLimit = standard.count();
    probeLimit = probe.count();
}

void reset()
{
    set(defaultStandard, defaultProbe);
}

} // namespace RequestTimeLimits

LoggerRequest::LoggerRequest(QByteArray method, QString path, HeaderKind headers, QString token, int successStatus)
    : method(std::move(method))
    , path(std::move(path))
    , headers(headers)
    , token(std::move(token))
    , successStatus(successStatus)
{ }

bool makesLoggerAct(const LoggerRequest &request)
{
    return request.method != "GET" || isActingRead(request);
}

QString connectionErrorText()
{
    return QStringLiteral("Bağlantı hatası!");
}

QString replyTooLargeText(qint64 maximumBodyBytes)
{
    const qint64 megabytes = std::max<qint64>(1, maximumBodyBytes / (1024 * 1024));
    return trEn(QStringLiteral("Cihazın yanıtı çok büyük (%1 MB üzeri)"),
        QStringLiteral("The device's reply is too large (over %1 MB)"))
        .arg(megabytes);
}

bool isTransportFailure(QNetworkReply::NetworkError error)
{
    // Qt reports an answer with status 400 as ProtocolInvalidOperationError: it is a refusal that
    // carries the logger's "msg" like any other status.
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
        || error == QNetworkReply::ContentReSendError
        || (error >= QNetworkReply::ProtocolUnknownError && error <= QNetworkReply::ProtocolFailure
            && error != QNetworkReply::ProtocolInvalidOperationError);
}

QNetworkRequest plainNetworkRequest(const QUrl &url)
{
    QNetworkRequest networkRequest(url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Nothing is shared between requests: no cookies, no remembered credentials.
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    return networkRequest;
}

QUrl loggerUrl(const QString &baseAddress, const LoggerRequest &request)
{
    const QUrl base(baseAddress, QUrl::StrictMode);
    const QString scheme = base.scheme().toLower();
    if (!base.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || base.host().isEmpty() || base.hasQuery() || base.hasFragment()) {
        return {};
    }

    QByteArray path = base.path(QUrl::FullyEncoded).toUtf8() + percentEncoded(request.path).replace("%2F", "/");
    for (const QString &argument : request.pathArguments) {
        // Dot segments are resolved by servers even when percent-encoded; no id or file name is one.
        if (argument == QLatin1String(".") || argument == QLatin1String("..")) {
            return {};
        }
        path += '/' + percentEncoded(argument);
    }

    QByteArray query;
    for (const auto &[key, value] : request.query) {
        if (!query.isEmpty()) {
            query += '&';
        }
        query += percentEncoded(key) + '=' + percentEncoded(value);
    }

    QByteArray encoded = base.toEncoded(QUrl::RemovePath) + path;
    if (!request.query.isEmpty()) {
        encoded += '?' + query;
    }
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

bool isJsonContentType(const QByteArray &contentType)
{
    const QByteArray mediaType = splitContentType(contentType).first;
    return mediaType == "application/json" || mediaType.endsWith("+json");
}

Result<QString> decodeReplyText(const QByteArray &contentType, const QByteArray &body)
{
    const auto [mediaType, charset] = splitContentType(contentType);
    if (!charset.isEmpty()) {
        if (const std::optional<QStringConverter::Encoding> encoding
            = QStringConverter::encodingForName(charset.constData())) {
            if (std::optional<QString> text = decodeStrictly(*encoding, body)) {
                return *text;
            }
            return failure(QStringLiteral("the reply is not valid %1").arg(QString::fromLatin1(charset)));
        }
    } else if (isJsonContentType(mediaType)) {
        // JSON is UTF-8 by its own standard; a logger that sends Latin-1 bytes still reads.
        if (std::optional<QString> text = decodeStrictly(QStringConverter::Utf8, body)) {
            return *text;
        }
    }
    return QString::fromLatin1(body);
}

QString refusalText(const LoggerReply &reply)
{
    const Result<nlohmann::ordered_json> value = decodeJson(reply);
    if (!value || !value->is_object()) {
        return connectionErrorText();
    }
    const auto message = value->find("msg");
    if (message == value->end() || message->is_null()) {
        return connectionErrorText();
    }
    // Shown to the user as it is, so cut to what a message can show.
    if (message->is_string()) {
        return Tools::shortened(QString::fromStdString(message->get_ref<const std::string &>()));
    }
    return Tools::shortened(QString::fromUtf8(JsonWrite::dump(*message)));
}

QCoro::Task<LoggerReply> sendLoggerRequest(QString baseAddress, LoggerRequest request)
{
    const QUrl url = loggerUrl(baseAddress, request);
    if (!url.isValid()) {
        co_return LoggerReply {};
    }

    QNetworkRequest networkRequest = plainNetworkRequest(url);
    networkRequest.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
    if (carriesToken(request.headers)) {
        networkRequest.setRawHeader(QByteArrayLiteral("Authorization"), request.token.toUtf8());
    }
    const QByteArray contentType = request.form ? request.form->contentType() : contentTypeOf(request.headers);
    if (!contentType.isEmpty()) {
        networkRequest.setRawHeader(QByteArrayLiteral("Content-Type"), contentType);
    }

    if (request.canceller && request.canceller->isCancelled()) {
        co_return LoggerReply {};
    }

    QNetworkAccessManager &client = MyHttpOverrides::sharedHttpClient();
    QPointer<QNetworkReply> reply;
    // The length of a body that goes out once; none for a plain read.
    std::optional<qint64> bodyLength;
    if (makesLoggerAct(request)) {
        std::unique_ptr<OneShotBody> body = oneShotBody(request);
        const qint64 length = body->length();
        bodyLength = length;
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, length);
        networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        reply = client.sendCustomRequest(networkRequest, request.method, body.get());
        body.release()->setParent(reply);
        if (request.sendProgress) {
            // Qt does not know the length of a body it cannot read twice, and closes with a
            // (0, 0) of its own: the body's length is the total, and progress never goes back.
            QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                [progress = request.sendProgress, length, last = qint64(-1)](qint64 sent, qint64) mutable {
                    sent = std::min(sent, length);
                    if (sent > last) {
                        last = sent;
                        progress(sent, length);
                    }
                });
        }
    } else if (request.body) {
        reply = client.sendCustomRequest(networkRequest, request.method, JsonWrite::dump(*request.body));
    } else {
        reply = client.sendCustomRequest(networkRequest, request.method);
    }

    // The whole exchange, body included, is bounded; setTransferTimeout would only bound silence.
    const std::chrono::milliseconds limit
        = request.timeLimit.count() != 0 ? request.timeLimit : RequestTimeLimits::standard();
    if (limit.count() >= 0) {
        auto *timer = new QTimer(reply);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, reply, &QNetworkReply::abort);
        timer->start(limit);
    }

    if (request.sendSilenceLimit.count() > 0 && bodyLength) {
        // Only the body's way out is watched: once it has all gone, the logger may take as long as
        // it needs to store it and answer (a firmware package), and the user may cancel.
        auto *silence = new QTimer(reply);
        silence->setSingleShot(true);
        silence->setInterval(request.sendSilenceLimit);
        QObject::connect(silence, &QTimer::timeout, reply, &QNetworkReply::abort);
        QObject::connect(reply, &QNetworkReply::uploadProgress, silence,
            [silence, watched = reply.data(), length = *bodyLength](qint64 sent, qint64) {
                if (sent < length) {
                    silence->start();
                    return;
                }
                silence->stop();
                QObject::disconnect(watched, nullptr, silence, nullptr);
            });
        silence->start();
    }
    if (request.canceller) {
        // Queued: the owner that stops a request may be on its way out, and must not see the
        // request's end (and whatever awaits it) before it has gone.
        QObject::connect(
            request.canceller, &RequestCanceller::cancelled, reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    // Replies are capped while they arrive, not after a huge body is held: the network layer keeps
    // at most a small buffer of the reply (it reads no more from the connection until that is
    // taken), and the body is taken from it into our own buffer as it comes, counted on the way.
    const qint64 maximumBody
        = request.maximumBodyBytes > 0 ? request.maximumBodyBytes : LoggerRequest::defaultMaximumBodyBytes;
    reply->setReadBufferSize(replyReadBufferBytes);
    auto received = std::make_shared<ReceivedBody>();
    {
        QNetworkReply *watched = reply.data();
        QObject::connect(watched, &QNetworkReply::metaDataChanged, watched, [watched, maximumBody, received] {
            const QVariant length = watched->header(QNetworkRequest::ContentLengthHeader);
            if (!length.isValid()) {
                // A body of unknown length gets room up to the cap at once: only what is written
                // of it takes memory, and it never moves to a larger buffer while both are held.
                received->body.reserve(maximumBody);
                received->roomUpToCap = true;
                return;
            }
            if (length.toLongLong() > maximumBody) {
                received->tooLarge = true;
                watched->abort();
                return;
            }
            // Taken in one piece of the announced length rather than grown step by step.
            received->body.reserve(length.toLongLong());
        });
        QObject::connect(watched, &QNetworkReply::readyRead, watched,
            [watched, maximumBody, received] { received->take(*watched, maximumBody); });
    }

    co_await qCoro(reply.data()).waitForFinished();

    LoggerReply result;
    if (reply.isNull()) {
        co_return result;
    }
    reply->deleteLater();
    received->take(*reply, maximumBody);
    if (received->tooLarge) {
        result.tooLargeOver = maximumBody;
        co_return result;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isTransportFailure(reply->error()) || !status.isValid()) {
        co_return result;
    }
    result.received = true;
    result.status = status.toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    if (received->roomUpToCap) {
        received->body.squeeze();
    }
    result.body = std::move(received->body);
    co_return result;
}

Result<nlohmann::ordered_json> decodeFirst(const LoggerReply &reply, int successStatus)
{
    if (const std::optional<QString> text = failureOf(reply, successStatus)) {
        return failure(*text);
    }
    Result<nlohmann::ordered_json> value = decodeJson(reply);
    if (!value) {
        return failure(connectionErrorText());
    }
    return value;
}

QCoro::Task<Result<bool>> requestConfirmation(QString baseAddress, LoggerRequest request)
{
    const int successStatus = request.successStatus;
    const LoggerReply reply = co_await sendLoggerRequest(std::move(baseAddress), std::move(request));
    if (const std::optional<QString> text = failureOf(reply, successStatus)) {
        co_return failure(*text);
    }
    if (reply.body.isEmpty() || decodeJson(reply)) {
        co_return true;
    }
    co_return failure(connectionErrorText());
}

QCoro::Task<Result<ReplyBytes>> requestStatus(QString baseAddress, LoggerRequest request)
{
    const int successStatus = request.successStatus;
    const LoggerReply reply = co_await sendLoggerRequest(std::move(baseAddress), std::move(request));
    if (const std::optional<QString> text = failureOf(reply, successStatus)) {
        co_return failure(*text);
    }
    co_return ReplyBytes { reply.body };
}

QCoro::Task<Result<bool>> requestAcknowledged(QString baseAddress, LoggerRequest request)
{
    const Result<ReplyBytes> reply = co_await requestStatus(std::move(baseAddress), std::move(request));
    if (!reply) {
        co_return failure(reply.error());
    }
    co_return true;
}

QCoro::Task<Result<void>> requestCompleted(QString baseAddress, LoggerRequest request)
{
    const Result<ReplyBytes> reply = co_await requestStatus(std::move(baseAddress), std::move(request));
    if (!reply) {
        co_return failure(reply.error());
    }
    co_return {};
}

QCoro::Task<Result<void>> requestUploaded(QString baseAddress, LoggerRequest request)
{
    const LoggerReply reply = co_await sendLoggerRequest(std::move(baseAddress), std::move(request));
    if (!reply.received) {
        co_return failure(notReceivedText(reply));
    }
    if (reply.status < 200 || reply.status > 299) {
        co_return failure(refusalText(reply));
    }
    co_return {};
}
