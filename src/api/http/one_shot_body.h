#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

// A request body that can be read once, from its start to its end, and never again. It is made of
// byte blocks and files; a file is opened and its length taken when it is added, and its bytes are
// read from the disk only as the body goes out. Its total length is known before sending, so the
// request carries a Content-Length and progress has a total.
class OneShotBody : public QIODevice
{
    Q_OBJECT

public:
    explicit OneShotBody(QObject *parent = nullptr);
    ~OneShotBody() override;

    void appendBytes(const QByteArray &bytes);
    // A file opened for reading; its bytes as long as it is now.
    void appendFile(std::unique_ptr<QFile> file);

    // The file opened for reading, or its error text; only a regular file opens (openRegularFile),
    // and the opening never waits.
    static Result<std::unique_ptr<QFile>> openFile(const QString &path);

    // Every byte of the body, sent or not.
    qint64 length() const { return m_length; }

    bool isSequential() const override { return true; }
    // The body cannot start over: a second sending of the request fails instead of happening.
    bool reset() override { return false; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    struct Block
    {
        QByteArray bytes;
        std::unique_ptr<QFile> file;
        qint64 length = 0;
    };

    std::vector<Block> m_blocks;
    std::size_t m_current = 0;
    qint64 m_readInCurrent = 0;
    qint64 m_length = 0;
    qint64 m_read = 0;
};
