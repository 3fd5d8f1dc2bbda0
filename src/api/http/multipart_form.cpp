#include "api/http/multipart_form.h"

#include <QRandomGenerator>

namespace {

// A name inside a quoted header parameter: the quote and line breaks would end the parameter or
// the header early, so they are percent-encoded as browsers do; other bytes go as UTF-8.
QByteArray quoted(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

} // namespace

MultipartForm::MultipartForm(QByteArray boundary)
    : m_boundary(std::move(boundary))
    , m_body(std::make_unique<OneShotBody>())
{ }

void MultipartForm::addField(const QString &name, const QString &value)
{
    appendPartHead("form-data; name=" + quoted(name), {});
    m_body->appendBytes(value.toUtf8());
}

Result<void> MultipartForm::addFile(
    const QString &name, const QString &fileName, const QString &path, const QByteArray &contentType)
{
    Result<std::unique_ptr<QFile>> file = OneShotBody::openFile(path);
    if (!file) {
        return failure(file.error());
    }
    appendPartHead("form-data; name=" + quoted(name) + "; filename=" + quoted(fileName), contentType);
    m_body->appendFile(std::move(*file));
    return {};
}

QByteArray MultipartForm::contentType() const
{
    return "multipart/form-data; boundary=" + m_boundary;
}

std::unique_ptr<OneShotBody> MultipartForm::takeBody()
{
    m_body->appendBytes(QByteArray(m_parts == 0 ? "" : "\r\n") + "--" + m_boundary + "--\r\n");
    m_parts = 0;
    return std::exchange(m_body, std::make_unique<OneShotBody>());
}

QByteArray MultipartForm::randomBoundary()
{
    static constexpr char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QByteArray boundary = "----stelvane";
    for (int i = 0; i < 24; ++i) {
        boundary += alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))];
    }
    return boundary;
}

void MultipartForm::appendPartHead(const QByteArray &disposition, const QByteArray &contentType)
{
    // Each part's content ends with the line break that belongs to the next delimiter.
    QByteArray head = m_parts++ == 0 ? QByteArray() : QByteArrayLiteral("\r\n");
    head += "--" + m_boundary + "\r\nContent-Disposition: " + disposition + "\r\n";
    if (!contentType.isEmpty()) {
        head += "Content-Type: " + contentType + "\r\n";
    }
    head += "\r\n";
    m_body->appendBytes(head);
}
