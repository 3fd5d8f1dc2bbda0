#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Cuts the body of an MJPEG stream into JPEG pictures at their start (FF D8) and end (FF D9)
// markers, as the bytes arrive. Chunks may split the body anywhere, markers included. A start
// marker drops an unfinished picture; an end marker without a picture being gathered is ignored;
// bytes between pictures (multipart boundaries and headers) are dropped. A picture that grows past
// the size cap is dropped too and the cutter waits for the next start marker, so a body that never
// ends a picture cannot fill the memory.
class MjpegFrameCutter
{
public:
    // Far above a camera's 4K JPEG picture.
    static constexpr qsizetype defaultMaximumFrameBytes = 16 * 1024 * 1024;

    explicit MjpegFrameCutter(qsizetype maximumFrameBytes = defaultMaximumFrameBytes);

    // The pictures that the chunk completes, oldest first.
    QList<QByteArray> feed(QByteArrayView chunk);

    // Forgets the picture being gathered and the last byte seen.
    void reset();

    // How many pictures were dropped for passing the cap.
    int oversizedFrames() const { return m_oversizedFrames; }

private:
    qsizetype m_maximumFrameBytes;
    QByteArray m_carry;
    char m_previous = 0;
    bool m_hasPrevious = false;
    int m_oversizedFrames = 0;
};
