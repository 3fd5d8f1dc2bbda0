#include "fake_http.h"

QByteArray FakeRequest::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

bool FakeRequest::hasHeader(QByteArrayView name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QString FakeRequest::queryValue(const QString &key) const
{
    for (const auto &[name, value] : query) {
        if (name == key) {
            return value;
        }
    }
    return {};
}

nlohmann::ordered_json FakeRequest::json() const
{
    return nlohmann::ordered_json::parse(body.cbegin(), body.cend(), nullptr, false);
}

FakeResponse FakeResponse::json(int status, const nlohmann::ordered_json &document)
{
    return raw(status, QByteArrayLiteral("application/json; charset=utf-8"),
        QByteArray::fromStdString(document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
}

FakeResponse FakeResponse::message(int status, const QString &text)
{
    return json(status, { { "msg", text.toStdString() } });
}

FakeResponse FakeResponse::empty(int status)
{
    return raw(status, {}, {});
}

FakeResponse FakeResponse::raw(int status, const QByteArray &contentType, const QByteArray &body)
{
    FakeResponse response;
    response.status = status;
    response.contentType = contentType;
    response.body = body;
    return response;
}

FakeFault FakeFault::reply(FakeResponse response)
{
    FakeFault fault;
    fault.kind = Kind::Reply;
    fault.response = std::move(response);
    return fault;
}

FakeFault FakeFault::status(int status, const nlohmann::ordered_json &document)
{
    return reply(FakeResponse::json(status, document));
}

FakeFault FakeFault::delayed(std::chrono::milliseconds delay)
{
    FakeFault fault;
    fault.delay = delay;
    return fault;
}

FakeFault FakeFault::noAnswer()
{
    FakeFault fault;
    fault.kind = Kind::NoAnswer;
    return fault;
}

FakeFault FakeFault::reset()
{
    FakeFault fault;
    fault.kind = Kind::Reset;
    return fault;
}

FakeFault FakeFault::redirect(const QByteArray &location, int status)
{
    FakeResponse response = FakeResponse::empty(status);
    response.headers.append({ QByteArrayLiteral("Location"), location });
    return reply(std::move(response));
}
