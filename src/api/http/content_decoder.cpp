#include "api/http/content_decoder.h"

#include <zlib.h>

#include <algorithm>

namespace {

// Whether two bytes begin a stream in zlib's wrapper: deflate with a window zlib takes, and the
// header's check holds. Raw deflate begins so only by chance.
bool beginsZlibStream(unsigned char first, unsigned char second)
{
    return (first & 0x0F) == Z_DEFLATED && (first >> 4) <= 7 && ((first << 8) | second) % 31 == 0;
}

// What zlib is given at once: it counts in unsigned ints.
constexpr qsizetype largestStep = qsizetype(1) << 30;

} // namespace

struct ContentDecoder::Stream
{
    z_stream zlib {};
    bool open = false;

    ~Stream()
    {
        if (open) {
            inflateEnd(&zlib);
        }
    }
};

std::optional<ContentDecoder::Coding> ContentDecoder::codingNamed(QByteArrayView name)
{
    if (name == "gzip" || name == "x-gzip") {
        return Coding::Gzip;
    }
    if (name == "deflate") {
        return Coding::Deflate;
    }
    return std::nullopt;
}

QByteArray ContentDecoder::offered()
{
    return QByteArrayLiteral("gzip, deflate");
}

ContentDecoder::ContentDecoder(Coding coding)
    : m_coding(coding)
    , m_stream(std::make_unique<Stream>())
{ }

ContentDecoder::~ContentDecoder() = default;

ContentDecoder::Step ContentDecoder::decode(QByteArrayView coded, char *out, qsizetype room)
{
    Step step;
    m_received = m_received || !coded.isEmpty();
    if (!m_stream->open) {
        if (m_coding == Coding::Deflate) {
            const qsizetype wanted = std::min<qsizetype>(2 - m_lead.size(), coded.size());
            m_lead.append(coded.first(wanted));
            step.taken = wanted;
            coded = coded.sliced(wanted);
            if (m_lead.size() < 2) {
                return step;
            }
        }
        // zlib tells gzip from its own wrapper, sometimes sent under that name, by the header.
        const int windowBits = m_coding == Coding::Gzip                  ? MAX_WBITS + 32
            : beginsZlibStream(uchar(m_lead.at(0)), uchar(m_lead.at(1))) ? MAX_WBITS
                                                                         : -MAX_WBITS;
        if (!open(windowBits)) {
            step.broken = true;
            return step;
        }
    }
    if (!m_lead.isEmpty()) {
        // Taken already: it goes in before what follows it.
        Step lead;
        inflateInto(m_lead, out, room, lead);
        m_lead.remove(0, lead.taken);
        step.written = lead.written;
        step.broken = lead.broken;
        if (step.broken || !m_lead.isEmpty()) {
            return step;
        }
    }
    inflateInto(coded, out, room, step);
    return step;
}

bool ContentDecoder::isComplete() const
{
    return !m_received || (m_ended && m_lead.isEmpty());
}

bool ContentDecoder::open(int windowBits)
{
    if (inflateInit2(&m_stream->zlib, windowBits) != Z_OK) {
        return false;
    }
    m_stream->open = true;
    return true;
}

void ContentDecoder::inflateInto(QByteArrayView coded, char *out, qsizetype room, Step &step)
{
    z_stream &zlib = m_stream->zlib;
    while (true) {
        if (m_ended) {
            if (coded.isEmpty()) {
                return;
            }
            // A gzip body may hold several members one after another; bytes after the end of a
            // deflate stream are not of its coding.
            if (m_coding != Coding::Gzip || inflateReset(&zlib) != Z_OK) {
                step.broken = true;
                return;
            }
            m_ended = false;
        }
        const qsizetype given = std::min(coded.size(), largestStep);
        zlib.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(coded.data()));
        zlib.avail_in = uInt(given);
        zlib.next_out = reinterpret_cast<Bytef *>(out + step.written);
        zlib.avail_out = uInt(std::min(room - step.written, largestStep));
        const uInt roomBefore = zlib.avail_out;
        const int result = inflate(&zlib, Z_NO_FLUSH);
        const qsizetype taken = given - qsizetype(zlib.avail_in);
        coded = coded.sliced(taken);
        step.taken += taken;
        step.written += qsizetype(roomBefore - zlib.avail_out);
        if (result == Z_STREAM_END) {
            m_ended = true;
            m_mayGiveMore = false;
            continue;
        }
        if (result != Z_OK && result != Z_BUF_ERROR) {
            step.broken = true;
            return;
        }
        // Decoded bytes may wait behind a full room; with room to spare, all that was taken in
        // has come out.
        m_mayGiveMore = zlib.avail_out == 0;
        if (m_mayGiveMore || coded.isEmpty() || taken == 0) {
            return;
        }
    }
}
