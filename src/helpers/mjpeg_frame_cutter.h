#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Cuts the body of an MJPEG stream into JPEG pictures as the bytes arrive, by their structure.
//
// Between pictures (multipart boundaries and part headers) the cutter reads the part headers line
// by line: a part that announces its Content-Length is taken whole, those bytes and no others, and
// is a picture when it begins with a start marker (FF D8). Elsewhere a picture begins at a start
// marker and is followed segment by segment: a segment that carries a length (APPn, COM, DQT, DHT,
// SOFn, DRI, the scan header...) is skipped whole, so marker bytes inside it, an Exif thumbnail or a
// comment holding FF D9, are data. Between segments, as in the entropy-coded data after a scan
// header, the bytes run to the next marker; FF 00, restart markers and FF fill bytes are data
// there. The end marker (FF D9) ends the picture there. A start marker there drops the unfinished
// picture and begins a new one; a segment length below 2 drops it as broken.
//
// Chunks may split the body anywhere, inside a marker or a length field too. Only the newest
// picture is kept: a chunk that completes several gives the last, since an older one would be
// replaced on screen before it was seen. A picture that would grow past the size cap is dropped:
// its bytes are followed to its end without being kept, and an announced length past the cap is
// skipped at once, so a body that never ends a picture cannot fill the memory.
class MjpegFrameCutter
{
public:
    // Far above a camera's 4K JPEG picture.
    static constexpr qsizetype defaultMaximumFrameBytes = 16 * 1024 * 1024;
    // A part header line longer than this is not read: no header the cutter needs is that long.
    static constexpr qsizetype maximumHeaderLineBytes = 256;

    explicit MjpegFrameCutter(qsizetype maximumFrameBytes = defaultMaximumFrameBytes);

    // The newest picture that the chunk completes, markers included; empty when it completes none.
    QByteArray feed(QByteArrayView chunk);

    // Forgets the picture being gathered and everything read between pictures.
    void reset();

    // How many pictures were dropped for passing the cap.
    int oversizedFrames() const { return m_oversizedFrames; }
    // How many pictures were completed, the ones a newer one replaced in its chunk included.
    int completedFrames() const { return m_completedFrames; }

private:
    enum class State {
        // Between pictures: part headers, boundaries, anything before a start marker.
        Between,
        // A part of announced length: `m_remaining` bytes still to come.
        AnnouncedPart,
        // Inside a picture, up to the next marker: between segments or in entropy-coded data.
        ToMarker,
        // The two bytes of a segment's length; `m_lengthHigh` holds the first once read.
        LengthHigh,
        LengthLow,
        // A segment's content: `m_remaining` bytes still to skip.
        SegmentContent,
    };

    void startPicture(qsizetype startCodeIndex);
    void beginAnnouncedPart(qsizetype firstIndex);
    void gatherUpTo(const char *bytes, qsizetype end);
    void deliver(QByteArray &newest);
    void toBetween();
    void betweenByte(char byte, qsizetype index);
    void headerLine(qsizetype index);
    void countPictureBytes(qsizetype count);

    qsizetype m_maximumFrameBytes;
    State m_state = State::Between;
    // The picture being gathered. Bytes of the current chunk from `m_copyFrom` on are added in runs,
    // when the chunk ends or the picture does; -1 while nothing is being kept.
    QByteArray m_carry;
    qsizetype m_copyFrom = -1;
    // The bytes of the picture so far, kept or not: the cap is checked against it.
    qsizetype m_pictureBytes = 0;
    bool m_dropping = false;
    // A marker prefix (FF) was the byte before, inside a picture or between pictures.
    bool m_afterMarkerPrefix = false;
    int m_lengthHigh = 0;
    qsizetype m_remaining = 0;
    // The header line being read between pictures, and the length its part announced.
    QByteArray m_line;
    bool m_lineTooLong = false;
    qsizetype m_announcedLength = -1;
    int m_oversizedFrames = 0;
    int m_completedFrames = 0;
};
