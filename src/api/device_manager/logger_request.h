#pragma once

#include "api/http/failure_texts.h"
#include "api/http/http_reply.h"
#include "api/http/send_progress_relay.h"
#include "common/future_result.h"
#include "common/result.h"

#include <QByteArray>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class MultipartForm;
class RequestCanceller;

// The one way the application talks to a logger. Every request routine describes its request in a
// LoggerRequest and hands it to one of the request* functions below, which:
// - build the URL: base address + fixed path + each path argument as one percent-encoded segment
//   (a "/", "?", "#" or ".." in an id cannot reach another resource) + the query pairs in order;
// - send the headers of the request's kind, and "Connection: close" (a fresh connection each time);
// - send every request that makes the logger act (any method but GET, and the GETs that take a
//   photo, start a video or power the cameras) at most once: a connection that ends before the
//   reply fails the request, and the user decides whether to try again;
// - follow no redirect (the token must not go elsewhere);
// - open at most HostConnectionLimiter::maximumPerHost connections to one logger at once: a
//   request waits for its turn, and its time limit starts when it goes out;
// - bound the exchange by its time limit (RequestTimeLimits); an upload, which has none, by its
//   silence limit while its body goes out and by its answer limit once the logger has taken the
//   whole body; and bound its waits for a turn and for room in the budget below (HttpExchange);
// - bound what the reply may hold as its bytes arrive, with a body or without: its status line and
//   header lines, its chunk framing, and its body by the request's cap and by the budget that all
//   replies in flight share (ReplyBudget), waiting for room in it when it is spent;
// - offer gzip and deflate, and decode a compressed body as it arrives, what it decodes to bounded
//   as a plain body is;
// - decode the reply by the charset of its Content-Type;
// - accept exactly one success status and turn every failure into one text: the reply's "msg" or
//   connectionErrorText().
// Nothing here throws, retries, caches or logs (a body may hold a password, a header the token).

// Headers by kind of request.
enum class HeaderKind {
    // Authorization only: reads, the bodiless POST, DELETE.
    Read,
    // Authorization and "application/json; charset=utf-8": JSON writes, bodiless PUTs, the camera power GET.
    JsonWrite,
    // "application/json; charset=UTF-8" without Authorization: the login and the availability probe.
    Login,
    // Authorization and "application/json; charset=UTF-8": the gate commands.
    GateCommand,
};

using QueryPairs = QList<std::pair<QString, QString>>;

struct LoggerRequest
{
    LoggerRequest() = default;
    LoggerRequest(QByteArray method, QString path, HeaderKind headers, QString token, int successStatus);

    QByteArray method = QByteArrayLiteral("GET");
    // The fixed part, as the routine knows it: "/api/v1/setups/details".
    QString path;
    // Values the caller holds (ids, file names): each becomes one segment after the fixed path.
    QStringList pathArguments;
    QueryPairs query;
    HeaderKind headers = HeaderKind::Read;
    QString token;
    // The JSON body; none for bodiless requests.
    std::optional<nlohmann::ordered_json> body;
    // A multipart/form-data body instead (uploads); its files are streamed from the disk. Shared
    // so that the request stays copyable, but it can be sent only once.
    std::shared_ptr<MultipartForm> form;
    SendProgress sendProgress;
    int successStatus = 200;
    // Zero: the standard limit of RequestTimeLimits; RequestTimeLimits::none: no limit.
    std::chrono::milliseconds timeLimit { 0 };
    // When positive, the exchange is also aborted once this long passes without the logger taking
    // a byte more of the body: an upload without a whole-exchange limit still ends when the link is
    // dead.
    std::chrono::milliseconds sendSilenceLimit { 0 };
    // Once the logger has taken the whole body, its answer must have arrived whole within this long,
    // however slowly it trickles, so that an upload without a whole-exchange limit still ends: a
    // logger that stores the body and answers is waited for, one that never answers, stops halfway
    // or answers a byte at a time is not. Zero: the sendSilenceLimit.
    std::chrono::milliseconds answerTimeLimit { 0 };
    // Aborts the exchange when the user stops it (soon after, from the event loop); a request
    // already stopped is not sent.
    QPointer<RequestCanceller> canceller;
    // The most body bytes accepted; a longer reply is dropped as soon as it is seen to be longer
    // (its Content-Length, a chunk's size, or the bytes received) and the request fails with
    // replyTooLargeText(). Zero: by the request, acknowledgementMaximumBodyBytes for one that makes
    // the logger act (its answer says only whether it did), defaultMaximumBodyBytes for a read.
    qint64 maximumBodyBytes = 0;

    // The cap of the answer to a login or to a request that makes the logger act: a few keys (a
    // token of at most maximumTokenBytes), a result code, or a refusal's "msg", of which a message
    // shows far less.
    static constexpr qint64 acknowledgementMaximumBodyBytes = 64 * 1024;
    // The cap of a read's document or list. The longest a logger sends, a list of 10,000 stored
    // images, is under 1 MB; the screens hold texts of a megabyte and lists far longer than a
    // logger keeps, so there is room to spare. Reading a document takes some seven times its length
    // in memory: a peer that sends without end is stopped well before the memory runs out.
    static constexpr qint64 defaultMaximumBodyBytes = 16 * 1024 * 1024;
    // The cap of a page of records: at most 250 records of a few short items each.
    static constexpr qint64 recordPageMaximumBodyBytes = 4 * 1024 * 1024;

    // The cap this request's reply is read under.
    qint64 bodyCap() const;
};

// The raw outcome of one exchange with a logger, with what was read of it where it was read.
struct LoggerReply : HttpReply
{
    // With a status other than the request's success: what refusalText() gives, read where the
    // reply was read, never on the thread that awaits it.
    std::optional<QString> refusalMessage;
    // With the success status: the most that reading the body as JSON may take, by its structure;
    // zero when the body is not meant to be read so.
    qint64 parseBytes = 0;
};

// A reply with the time its exchange took.
struct TimedReply
{
    LoggerReply reply;
    // From sending the request to the last byte of its reply, or to its failure.
    std::chrono::nanoseconds elapsed { 0 };
};

// How long a whole exchange may take. Process-wide so tests can shorten them.
namespace RequestTimeLimits {
inline constexpr std::chrono::milliseconds defaultStandard { 30'000 };
inline constexpr std::chrono::milliseconds defaultProbe { 10'000 };
// A request that may take as long as it needs (uploads of large files over slow links).
inline constexpr std::chrono::milliseconds none { -1 };

std::chrono::milliseconds standard();
std::chrono::milliseconds probe();
void set(std::chrono::milliseconds standard, std::chrono::milliseconds probe);
void reset();
} // namespace RequestTimeLimits

// Whether the request makes the logger do something, so that it must reach the logger at most once.
bool makesLoggerAct(const LoggerRequest &request);

// The URL of a request, or an invalid QUrl when the base address is malformed (no http(s) scheme
// or host, a query or fragment in it) or a path argument is "." or "..".
QUrl loggerUrl(const QString &baseAddress, const LoggerRequest &request);

// Whether a Content-Type names JSON ("application/json", "...+json"), whatever its parameters.
bool isJsonContentType(const QByteArray &contentType);

// The reply body as text: the Content-Type's charset when it names a known one (invalid bytes
// fail); JSON without a charset as UTF-8, or Latin-1 when those bytes are not UTF-8; anything
// else as Latin-1.
Result<QString> decodeReplyText(const QByteArray &contentType, const QByteArray &body);

// The failure text of a refused reply: its "msg" (cut to Tools::maximumShownTextLength), or
// connectionErrorText(). The reply's refusalMessage when it has one; otherwise its body is read
// for it here.
QString refusalText(const LoggerReply &reply);

// Sends the request and waits for the whole reply or the time limit. Callable from any thread: the
// exchange runs on the request thread (RequestThread), and the reply is handed over whole, with its
// refusal's message already read when its status is not the request's success. The request's
// canceller and send progress belong to the calling thread.
QCoro::Task<LoggerReply> sendLoggerRequest(QString baseAddress, LoggerRequest request);

// The same, for a routine that takes the reply where it is told (on the calling thread, from its
// event loop) with the time its exchange took; the request's canceller stops it there as well.
QFuture<TimedReply> sendTimedLoggerRequest(QString baseAddress, LoggerRequest request);

// Sets room aside in the budget for reading the reply's JSON (its parseBytes, but never more than
// the budget beside its body, so that one document alone always fits), waiting for it when the
// budget is spent, within what is left of the bound of the exchange's waits; the reply then holds
// it until it goes. False when that bound ran out first: the request has timed out.
QCoro::Task<bool> reserveParsing(LoggerReply &reply);

// Decode first: the reply must be JSON whatever its status; on the success status gives the
// decoded value, otherwise fails with its "msg".
Result<nlohmann::ordered_json> decodeFirst(const LoggerReply &reply, int successStatus);

// Replies at least this long are read on a worker thread by the request thread (a refusal's
// message), so that a long document does not hold up other exchanges; shorter ones take less than
// the trip to a worker.
inline constexpr qsizetype workerDecodeBytes = 256 * 1024;

// The thread that reads documents of at least workerDecodeBytes into their models, one at a time.
// Reading a long document allocates and frees its length many times over in small pieces, and the
// C library keeps what a thread freed for that thread: read on whichever thread of a pool was
// free, every thread would keep the largest document it read, where one thread reuses it. They
// are read one at a time by the budget anyway.
QThreadPool *longDocumentReader();

// Decode first into a model: `read` turns the decoded value into a Result<T>; a value it refuses
// fails with connectionErrorText().
template <typename T, typename Read> Result<T> decodeModel(const LoggerReply &reply, int successStatus, Read read)
{
    Result<nlohmann::ordered_json> value = decodeFirst(reply, successStatus);
    if (!value) {
        return failure(value.error());
    }
    // The document is not needed afterwards: a reader that takes it by value takes it over.
    Result<T> model = read(std::move(*value));
    if (!model) {
        return failure(connectionErrorText());
    }
    return model;
}

// Sends the request and decodes the reply into a model (decodeModel) on a worker thread, never on
// the calling one (longDocumentReader() for a long one). `read` must be safe to run there: it only reads the document
// it is given.
template <typename Read>
auto requestModel(QString baseAddress, LoggerRequest request, Read read)
    -> QCoro::Task<Result<typename decltype(read(std::declval<const nlohmann::ordered_json &>()))::value_type>>
{
    using T = typename decltype(read(std::declval<const nlohmann::ordered_json &>()))::value_type;
    const int successStatus = request.successStatus;
    LoggerReply reply = co_await sendLoggerRequest(std::move(baseAddress), std::move(request));
    // Named before the wait: GCC 12 can destroy a temporary of a co_await expression twice.
    QCoro::Task<bool> reserving = reserveParsing(reply);
    if (!co_await std::move(reserving)) {
        co_return failure(connectionErrorText());
    }
    QThreadPool *reader = reply.body.size() >= workerDecodeBytes ? longDocumentReader() : QThreadPool::globalInstance();
    QCoro::Task<Result<T>> decoding
        = takeResultWhenFinished(QtConcurrent::run(reader, [reply = std::move(reply), successStatus, read]() mutable {
              Result<T> model = decodeModel<T>(reply, successStatus, read);
              // The reply, and its part of the budget, go before the model is handed over.
              reply = LoggerReply {};
              return model;
          }));
    co_return co_await std::move(decoding);
}

// Decode first for a write whose result is only `true`: on the success status an empty body is
// also accepted (the logger did what was asked); a body that is there must be JSON.
QCoro::Task<Result<bool>> requestConfirmation(QString baseAddress, LoggerRequest request);

// Status first: on the success status gives the body bytes as received, without reading them;
// otherwise fails with the reply's "msg".
QCoro::Task<Result<ReplyBytes>> requestStatus(QString baseAddress, LoggerRequest request);

// Status first for a routine whose result is only `true`: the success status gives true whatever
// the body; any other status fails with the reply's "msg".
QCoro::Task<Result<bool>> requestAcknowledged(QString baseAddress, LoggerRequest request);

// Status first for a routine whose result is nothing, likewise.
QCoro::Task<Result<void>> requestCompleted(QString baseAddress, LoggerRequest request);

// Status first for an upload: any status from 200 to 299 succeeds, whatever the body; any other
// fails with the reply's "msg".
QCoro::Task<Result<void>> requestUploaded(QString baseAddress, LoggerRequest request);
