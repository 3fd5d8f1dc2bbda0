#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Cuts the body of an MJPEG stream into JPEG pictures as the bytes arrive, by their structure.
//
// Between pictures (multipart boundaries and part headers) the cutter reads the lines of the part
// headers: a line that begins with "--" is the stream's delimiter line, and a part that announces
// its Content-Length begins after the blank line that ends its headers. Everywhere a picture is
// followed segment by segment from its start marker (FF D8): a segment that carries a length (APPn,
// COM, DQT, DHT, SOFn, DRI, the scan header...) is skipped whole, so marker bytes inside it, an Exif
// thumbnail or a comment holding FF D9, are data. Between segments, as in the entropy-coded data
// after a scan header, the bytes run to the next marker; FF 00, restart markers and FF fill bytes
// are data there. The end marker (FF D9) ends the picture there.
//
// A part that announces its length must hold one whole picture from its first byte to its end
// marker, which must stand where the length says (line ends after it are let through): a part whose
// picture ends elsewhere, begins again or holds a segment length below 2 is dropped as broken, and
// so is one whose length runs out before its picture ends. A part that is no picture (it does not
// begin with FF D8) is passed over by its length. A broken part, and a part announced larger than
// the size cap, is left by the stream's own framing: the bytes up to the next delimiter line are
// passed over, never counted off by a length that may never come. Before any delimiter line the
// stream has no framing to follow: a part announced past the cap is then read as if it announced
// nothing, and the bytes after a broken one as bytes between pictures.
//
// Outside announced parts a start marker drops the unfinished picture and begins a new one; a
// segment length below 2 drops it as broken.
//
// Chunks may split the body anywhere, inside a marker, a length field or a delimiter line too. Only
// the newest picture is kept: a chunk that completes several gives the last, since an older one
// would be replaced on screen before it was seen. A picture that would grow past the size cap is
// dropped: its bytes are followed to its end without being kept, so a body that never ends a picture
// cannot fill the memory.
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

    // Forgets the picture being gathered and everything read of the stream: a new stream follows.
    void reset();

    // How many pictures were dropped for passing the cap, announced or found so.
    int oversizedFrames() const { return m_oversizedFrames; }
    // How many announced parts were dropped as broken.
    int brokenFrames() const { return m_brokenFrames; }
    // How many pictures were completed, the ones a newer one replaced in its chunk included.
    int completedFrames() const { return m_completedFrames; }

private:
    enum class State {
        // Between pictures: part headers, boundaries, anything before a start marker.
        Between,
        // The first two bytes of an announced part: a picture begins with FF D8.
        PartFirstByte,
        PartSecondByte,
        // An announced part that is no picture, passed over up to its end.
        OtherPart,
        // Inside a picture, up to the next marker: between segments or in entropy-coded data.
        ToMarker,
        // The two bytes of a segment's length; `m_lengthHigh` holds the first once read.
        LengthHigh,
        LengthLow,
        // A segment's content: `m_remaining` bytes still to skip.
        SegmentContent,
        // After the end marker of an announced part's picture, up to the part's end: line ends only.
        PartTrailing,
        // Passing over the bytes up to the next delimiter line.
        ToDelimiter,
    };

    bool isGathering() const;
    void startPicture(qsizetype startCodeIndex);
    void beginPicture(qsizetype startCodeIndex, qsizetype expectedBytes);
    void beginAnnouncedPart(const char *bytes, qsizetype firstIndex);
    void gatherUpTo(const char *bytes, qsizetype end);
    void deliver(QByteArray &newest);
    void toBetween();
    void betweenByte(char byte, const char *bytes, qsizetype index);
    void headerLine(const char *bytes, qsizetype index);
    void addToLine(QByteArrayView run);
    void countPictureBytes(qsizetype count);
    // The announced part went wrong at `index`: its picture is dropped and the next part looked for.
    void partBroken(const char *bytes, qsizetype index);
    // Passes over what follows `index` up to the next delimiter line; or, without one, reads it as
    // bytes between pictures.
    void toNextDelimiter(const char *bytes, qsizetype index);
    void partEnded(const char *bytes, qsizetype index, QByteArray &newest);
    qsizetype toMarker(const char *bytes, qsizetype index, qsizetype stop, QByteArray &newest);
    qsizetype toDelimiter(const char *bytes, qsizetype index, qsizetype size);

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
    // Inside an announced part, which ends at `m_partEnd`, an index into the current chunk (past its
    // end while the part goes on into the next chunks).
    bool m_inPart = false;
    qsizetype m_partEnd = 0;
    // The header line being read between pictures, and the length its part announced.
    QByteArray m_line;
    bool m_lineTooLong = false;
    qsizetype m_announcedLength = -1;
    // The stream's delimiter line, without its line end and trailing blanks; empty until one is seen.
    QByteArray m_delimiter;
    // While passing over to the next delimiter: whether the line being read may still be one.
    bool m_delimiterCandidate = false;
    // The last byte of the chunk before.
    char m_lastByte = 0;
    // The size of the last picture delivered.
    qsizetype m_lastPictureBytes = 0;
    int m_oversizedFrames = 0;
    int m_brokenFrames = 0;
    int m_completedFrames = 0;
};
