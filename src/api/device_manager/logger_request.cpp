#include "api/device_manager/logger_request.h"

#include "api/device_manager/refusal_message.h"
#include "api/http/content_decoder.h"
#include "api/http/http_exchange.h"
#include "api/http/multipart_form.h"
#include "api/http/one_shot_body.h"
#include "api/http/request_canceller.h"
#include "api/http/request_thread.h"
#include "api/http/send_progress_relay.h"
#include "apimodels/json_read.h"
#include "apimodels/json_write.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"

#include <QCoro/QCoroSignal>
#include <QElapsedTimer>
#include <QStringDecoder>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

std::atomic<qint64> standardLimit { RequestTimeLimits::defaultStandard.count() };

class LongDocumentReader : public QThreadPool
{
public:
    LongDocumentReader()
    {
        setObjectName(QStringLiteral("Long documents"));
        setMaxThreadCount(1);
        // Kept: a new thread would start with the memory of another.
        setExpiryTimeout(-1);
    }
};

Q_GLOBAL_STATIC(LongDocumentReader, longDocuments)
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

// The body of a request, read once as it goes out: a form streamed from its files, or the JSON
// text. A request that makes the logger act gets one even when it has nothing to send, so that it
// carries a Content-Length of 0 as it always has.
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

// The refusal's message, read by the document's structure (see decodeJson for how its bytes become
// text); none when it has none, or is not JSON.
std::optional<QString> readRefusalMessage(const QByteArray &contentType, const QByteArray &body)
{
    const auto [mediaType, charset] = splitContentType(contentType);
    if (charset == "utf-8" || charset == "utf8" || (charset.isEmpty() && isJsonContentType(mediaType))) {
        if (const Result<std::optional<QString>> message = RefusalMessage::read(body)) {
            return *message;
        }
    }
    const Result<QString> text = decodeReplyText(contentType, body);
    if (!text) {
        return std::nullopt;
    }
    return RefusalMessage::read(text->toUtf8()).value_or(std::nullopt);
}

// The most that reading `body` as JSON may take: measured on the parser's documents, each value
// costs at most some 32 bytes besides its text (a list of empty lists, the densest, about 16 times
// its length), and each value is marked by one of these characters. Strings are counted whole;
// characters inside them only make the figure larger.
qint64 jsonParseBytes(const QByteArray &body)
{
    const qint64 marks = std::count_if(body.cbegin(), body.cend(),
        [](char character) { return character == ',' || character == ':' || character == '[' || character == '{'; });
    return body.size() + body.size() / 4 + 32 * (marks + 1);
}

// Whether a reply's body may be read as JSON: a JSON or text Content-Type, or none.
bool mayBeJson(const QByteArray &contentType)
{
    return contentType.isEmpty() || isJsonContentType(contentType)
        || contentType.trimmed().toLower().startsWith("text/");
}

// The failure text of an exchange that brought no reply.
QString notReceivedText(const LoggerReply &reply)
{
    return reply.refusal.value_or(connectionErrorText());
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

// The head of the request: its line, and the header lines of its kind; none when a value cannot go
// into a header line as it is (a token that holds a line break would write headers of its own).
std::optional<QByteArray> requestHead(const QUrl &url, const LoggerRequest &request, std::optional<qint64> bodyLength)
{
    QList<std::pair<QByteArray, QByteArray>> headers;
    if (carriesToken(request.headers) && !request.token.isEmpty()) {
        headers.append({ "Authorization", request.token.toUtf8() });
    }
    const QByteArray contentType = request.form ? request.form->contentType() : contentTypeOf(request.headers);
    if (!contentType.isEmpty()) {
        headers.append({ "Content-Type", contentType });
    }
    if (bodyLength) {
        headers.append({ "Content-Length", QByteArray::number(*bodyLength) });
    }
    // A logger that compresses its replies saves a slow link most of a page's bytes; they are
    // decoded as they arrive, within the reply's bounds.
    headers.append({ "Accept-Encoding", ContentDecoder::offered() });
    return HttpExchange::requestHead(request.method, url, headers);
}

// Deletes an exchange from the event loop: the one awaiting it resumes inside its signal.
struct LaterDeleter
{
    void operator()(QObject *object) const { object->deleteLater(); }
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

qint64 LoggerRequest::bodyCap() const
{
    if (maximumBodyBytes > 0) {
        return maximumBodyBytes;
    }
    return makesLoggerAct(*this) ? acknowledgementMaximumBodyBytes : defaultMaximumBodyBytes;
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
    if (reply.refusalMessage) {
        return *reply.refusalMessage;
    }
    return readRefusalMessage(reply.contentType, reply.body).value_or(connectionErrorText());
}

namespace {

// The exchange of sendLoggerRequest, on the request thread: the request's canceller and progress
// are of this thread too.
QCoro::Task<LoggerReply> exchangeHere(QString baseAddress, LoggerRequest request)
{
    const QUrl url = loggerUrl(baseAddress, request);
    if (!url.isValid() || (request.canceller && request.canceller->isCancelled())) {
        co_return LoggerReply {};
    }
    std::unique_ptr<OneShotBody> body;
    if (makesLoggerAct(request) || request.body || request.form) {
        body = oneShotBody(request);
    }
    const std::optional<QByteArray> head
        = requestHead(url, request, body ? std::optional<qint64>(body->length()) : std::nullopt);
    if (!head) {
        co_return LoggerReply {};
    }

    // The whole exchange, body included, is bounded, however many connections it takes. Its waits
    // for a turn on the logger's connections and for room among the replies in flight are not part
    // of it, since other requests cause them, but they have a bound of their own, shared by its
    // connections too (HttpExchange's waitLimit).
    const std::chrono::milliseconds limit
        = request.timeLimit.count() != 0 ? request.timeLimit : RequestTimeLimits::standard();
    std::chrono::milliseconds spent { 0 };
    std::chrono::milliseconds waited { 0 };
    // A plain read whose connection the logger drops before a byte of its answer goes out once
    // more on a new connection: reading twice changes nothing on the logger, and a busy logger may
    // drop a connection. Anything with a body is sent at most once: the logger may have carried it
    // out before the connection ended, and the user decides whether to try again.
    int attemptsLeft = body ? 1 : 2;
    while (true) {
        HttpExchange::Settings settings;
        settings.url = url;
        settings.head = *head;
        settings.body = std::move(body);
        settings.sendProgress = request.sendProgress;
        settings.maximumBodyBytes = request.bodyCap();
        settings.timeLimit = limit.count() < 0 ? limit : std::max(std::chrono::milliseconds(0), limit - spent);
        settings.sendSilenceLimit = request.sendSilenceLimit;
        settings.answerTimeLimit
            = request.answerTimeLimit.count() > 0 ? request.answerTimeLimit : request.sendSilenceLimit;
        settings.limitedPerHost = true;
        if (limit.count() >= 0) {
            settings.waitLimit = std::max(std::chrono::milliseconds(0), limit - waited);
        }
        // A child of the request thread's own object, so that the thread ends it when it stops.
        const std::unique_ptr<HttpExchange, LaterDeleter> exchange(
            new HttpExchange(std::move(settings), RequestThread::context()));
        if (request.canceller) {
            // Queued: the owner that stops a request may be on its way out, and must not see the
            // request's end (and whatever awaits it) before it has gone.
            QObject::connect(request.canceller, &RequestCanceller::cancelled, exchange.get(), &HttpExchange::abort,
                Qt::QueuedConnection);
        }
        exchange->start();
        co_await qCoro(exchange.get(), &HttpExchange::finished);
        --attemptsLeft;
        spent += exchange->activeTime();
        waited += exchange->waitedTime();
        const bool stopped = request.canceller && request.canceller->isCancelled();
        const bool timeLeft = limit.count() < 0 || spent < limit;
        if (exchange->endedBeforeAnswer() && attemptsLeft > 0 && !stopped && timeLeft) {
            continue;
        }
        LoggerReply reply { exchange->takeReply(), std::nullopt, 0 };
        if (reply.received && reply.status == request.successStatus && mayBeJson(reply.contentType)) {
            reply.parseBytes = jsonParseBytes(reply.body);
        }
        if (reply.received && reply.status != request.successStatus) {
            if (reply.body.size() < workerDecodeBytes) {
                reply.refusalMessage = refusalText(reply);
            } else {
                // Off this thread: the other exchanges go on meanwhile.
                QFuture<QString> reading = QtConcurrent::run([reply] { return refusalText(reply); });
                reply.refusalMessage = co_await reading;
            }
        }
        co_return reply;
    }
}

} // namespace

QCoro::Task<LoggerReply> sendLoggerRequest(QString baseAddress, LoggerRequest request)
{
    if (RequestThread::isCurrent()) {
        co_return co_await exchangeHere(std::move(baseAddress), std::move(request));
    }
    if (request.canceller && request.canceller->isCancelled()) {
        co_return LoggerReply {};
    }
    // The caller is told its progress on its own thread, and only while it waits.
    std::unique_ptr<SendProgressRelay> progress;
    if (request.sendProgress) {
        progress = std::make_unique<SendProgressRelay>(std::move(request.sendProgress));
        request.sendProgress = progress->forwarder();
    }
    RequestCanceller *const canceller = request.canceller;
    request.canceller = nullptr;
    QFuture<LoggerReply> sending = RequestThread::call<LoggerReply>(
        [baseAddress = std::move(baseAddress), request = std::move(request)](
            RequestCanceller *stop) -> QCoro::Task<LoggerReply> {
            // The captures live until the routine has ended: the request thread keeps this
            // function until then.
            LoggerRequest here = request;
            here.canceller = stop;
            QCoro::Task<LoggerReply> exchanging = exchangeHere(baseAddress, std::move(here));
            co_return co_await std::move(exchanging);
        },
        canceller);
    QCoro::Task<LoggerReply> received = takeResultWhenFinished(std::move(sending));
    co_return co_await std::move(received);
}

QFuture<TimedReply> sendTimedLoggerRequest(QString baseAddress, LoggerRequest request)
{
    if (!RequestThread::context()) {
        // Only while the application ends.
        return QtFuture::makeReadyFuture(TimedReply {});
    }
    RequestCanceller *const canceller = std::exchange(request.canceller, nullptr);
    return RequestThread::call<TimedReply>(
        [baseAddress = std::move(baseAddress), request = std::move(request)](
            RequestCanceller *stop) -> QCoro::Task<TimedReply> {
            QElapsedTimer clock;
            clock.start();
            LoggerRequest here = request;
            here.canceller = stop;
            QCoro::Task<LoggerReply> exchanging = exchangeHere(baseAddress, std::move(here));
            LoggerReply reply = co_await std::move(exchanging);
            co_return TimedReply { std::move(reply), std::chrono::nanoseconds(clock.nsecsElapsed()) };
        },
        canceller);
}

QThreadPool *longDocumentReader()
{
    return longDocuments.isDestroyed() ? QThreadPool::globalInstance() : longDocuments();
}

QCoro::Task<bool> reserveParsing(LoggerReply &reply)
{
    if (!reply.lease || reply.parseBytes <= 0) {
        co_return true;
    }
    const std::shared_ptr<ReplyBudget::Lease> lease = reply.lease;
    const qint64 bytes = std::min(reply.parseBytes, std::max<qint64>(0, ReplyBudget::limit() - lease->held()));
    // With the turn to go past the budget, it goes past it by no more than this.
    lease->setOwnCap(lease->held() + bytes);
    if (lease->take(bytes)) {
        co_return true;
    }
    // The wait is bounded as the exchange's own waits for room are, by what is left of their bound
    // on the budget's clock: a reply waiting here is held back by the others, like them.
    QObject context;
    QPromise<bool> promise;
    QFuture<bool> ended = promise.future();
    promise.start();
    const auto end = [&promise](bool given) {
        if (!promise.future().isFinished()) {
            promise.addResult(given);
            promise.finish();
        }
    };
    lease->waitForRoom(bytes, &context, [&end] { end(true); });
    QTimer bound;
    bound.setSingleShot(true);
    const std::chrono::milliseconds start = ReplyBudget::roomWaitClock();
    QObject::connect(&bound, &QTimer::timeout, &context, [&] {
        const std::chrono::milliseconds left = reply.waitLeft - (ReplyBudget::roomWaitClock() - start);
        if (left.count() > 0) {
            bound.start(left);
        } else if (lease->stopWaiting()) {
            end(false);
        }
        // Otherwise the room was set aside just now, and its call is on its way.
    });
    if (reply.waitLeft.count() >= 0) {
        bound.start(reply.waitLeft);
    }
    const bool given = co_await ended;
    if (given) {
        // Set aside for it: this takes what was set aside.
        lease->take(bytes);
    }
    co_return given;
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
