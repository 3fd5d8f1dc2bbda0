#pragma once

#include "api/http/one_shot_body.h"
#include "common/result.h"

#include <QByteArray>
#include <QString>

#include <memory>

// A multipart/form-data body (RFC 7578) of plain fields and files, in the order they are added.
// Files are streamed from the disk as the body is sent; their lengths are taken when they are
// added, so the whole length is known before sending.
class MultipartForm
{
public:
    // A boundary of random letters and digits; tests give their own.
    explicit MultipartForm(QByteArray boundary = randomBoundary());

    void addField(const QString &name, const QString &value);
    // Fails with the file's error text when it cannot be opened.
    Result<void> addFile(const QString &name, const QString &fileName, const QString &path,
        const QByteArray &contentType = QByteArrayLiteral("application/octet-stream"));

    // "multipart/form-data; boundary=...".
    QByteArray contentType() const;
    // The finished body; the form is empty afterwards.
    std::unique_ptr<OneShotBody> takeBody();

    static QByteArray randomBoundary();

private:
    void appendPartHead(const QByteArray &disposition, const QByteArray &contentType);

    QByteArray m_boundary;
    std::unique_ptr<OneShotBody> m_body;
    int m_parts = 0;
};
