#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

// Undoes the content coding of a reply's body as its bytes arrive: gzip, or deflate (in zlib's
// wrapper, or raw, as some servers send it under that name). It writes what it decodes into room
// its caller gives, a step at a time, so that the caller checks its bounds before each step; what
// the coded bytes decode to beyond that room stays in the decoder for the next step.
class ContentDecoder
{
public:
    enum class Coding { Gzip, Deflate };

    // The coding a Content-Encoding or Transfer-Encoding names (in lower case); none for one that
    // is not decoded here.
    static std::optional<Coding> codingNamed(QByteArrayView name);
    // The codings decoded here, as a request's Accept-Encoding offers them.
    static QByteArray offered();

    explicit ContentDecoder(Coding coding);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder &) = delete;
    ContentDecoder &operator=(const ContentDecoder &) = delete;

    struct Step
    {
        // The coded bytes taken in, and the decoded bytes written.
        qsizetype taken = 0;
        qsizetype written = 0;
        // The coded bytes are not of the coding (or the memory to decode them could not be had).
        bool broken = false;
    };

    // Decodes the next coded bytes into `out`, writing at most `room` bytes. It stops once it has
    // taken them all in, or filled the room; then more of what it took in may still come out
    // (mayGiveMore()), at the next step, with coded bytes or without.
    Step decode(QByteArrayView coded, char *out, qsizetype room);
    // Whether the last step filled its room, so that decoded bytes may still be held.
    bool mayGiveMore() const { return m_mayGiveMore; }
    // Whether the coded body is whole: it has ended where its coding says, or none of it came (an
    // empty body).
    bool isComplete() const;

private:
    bool open(int windowBits);
    // One step of zlib's over `coded`, writing after what `step` has written already.
    void inflateInto(QByteArrayView coded, char *out, qsizetype room, Step &step);

    struct Stream;
    const Coding m_coding;
    std::unique_ptr<Stream> m_stream;
    // The first bytes of a deflate body, held until they tell zlib's wrapper from raw deflate, and
    // then until they have gone in.
    QByteArray m_lead;
    bool m_received = false;
    bool m_ended = false;
    bool m_mayGiveMore = false;
};
