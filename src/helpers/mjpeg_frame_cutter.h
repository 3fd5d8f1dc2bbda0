#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Cuts the body of an MJPEG stream into JPEG pictures at their start (FF D8) and end (FF D9)
// markers, as the bytes arrive. Chunks may split the body anywhere, markers included. A start
// marker drops an unfinished picture; an end marker without a picture being gathered is ignored;
// bytes between pictures (multipart boundaries and headers) are dropped. Only the newest picture is
// kept: a chunk that completes several gives the last, since an older one would be replaced on
// screen before it was seen. A picture that would grow past the size cap is dropped and the cutter
// waits for the next start marker, so a body that never ends a picture cannot fill the memory.
class MjpegFrameCutter
{
public:
    // Far above a camera's 4K JPEG picture.
    static constexpr qsizetype defaultMaximumFrameBytes = 16 * 1024 * 1024;

    explicit MjpegFrameCutter(qsizetype maximumFrameBytes = defaultMaximumFrameBytes);

    // The newest picture that the chunk completes, markers included; empty when it completes none.
    QByteArray feed(QByteArrayView chunk);

    // Forgets the picture being gathered and the last byte seen.
    void reset();

    // How many pictures were dropped for passing the cap.
    int oversizedFrames() const { return m_oversizedFrames; }
    // How many pictures were completed, the ones a newer one replaced in its chunk included.
    int completedFrames() const { return m_completedFrames; }

private:
    qsizetype m_maximumFrameBytes;
    QByteArray m_carry;
    char m_previous = 0;
    bool m_hasPrevious = false;
    int m_oversizedFrames = 0;
    int m_completedFrames = 0;
};
