/*
 * Reads a body of byte blocks and opened files once, in order. Each append adds its length to the
 * total at once. readData then copies bytes or reads from each file until it has given that
 * block's length, and releases each block once it is done.
 */
#include "api/http/one_shot_body.h"

#include "common/regular_file.h"

OneShotBody::OneShotBody(QObject *parent)
    : QIODevice(parent)
{
    // Opened at once so the sender can read it as soon as it is handed over.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

OneShotBody::~OneShotBody() = default;

void OneShotBody::appendBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        return;
    }
    m_blocks.push_back(Block { bytes, nullptr, bytes.size() });
    m_length += bytes.size();
}

void OneShotBody::appendFile(std::unique_ptr<QFile> file)
{
    // The length is fixed now: a 1000-byte file that grows later still gives only 1000 bytes,
    // since each read stops at the block's length.
    const qint64 length = file->size();
    m_blocks.push_back(Block { {}, std::move(file), length });
    m_length += length;
}

Result<std::unique_ptr<QFile>> OneShotBody::openFile(const QString &path)
{
    return openRegularFile(path);
}

qint64 OneShotBody::bytesAvailable() const
{
    return m_length - m_read + QIODevice::bytesAvailable();
}

qint64 OneShotBody::readData(char *data, qint64 maxSize)
{
    qint64 done = 0;
    while (done < maxSize && m_current < m_blocks.size()) {
        Block &block = m_blocks[m_current];
        const qint64 wanted = std::min(maxSize - done, block.length - m_readInCurrent);
        qint64 got = 0;
        if (block.file) {
            got = block.file->read(data + done, wanted);
            // A file that shrank after its length was taken would leave the body short of its
            // Content-Length: the body breaks off instead, and the request fails.
            if (got <= 0 && wanted > 0) {
                setErrorString(block.file->errorString());
                return -1;
            }
        } else {
            std::copy_n(block.bytes.constData() + m_readInCurrent, wanted, data + done);
            got = wanted;
        }
        done += got;
        m_readInCurrent += got;
        m_read += got;
        if (m_readInCurrent == block.length) {
            // A file is closed as soon as it has been sent.
            block = Block {};
            ++m_current;
            m_readInCurrent = 0;
        }
    }
    // With blocks of 10 and 5 bytes, read(100) gives 15, and the next read gives -1 as the end.
    if (done == 0 && m_current == m_blocks.size()) {
        return -1;
    }
    return done;
}

qint64 OneShotBody::writeData(const char *, qint64)
{
    return -1;
}
