// Feeds arbitrary bytes, read as a logger's reply, to the HTTP reply reader under a small cap, once
// whole and once cut into arbitrary pieces. However the pieces fall, it reads the same reply (or
// fails the same way); a body it gives is never over the cap, and it gives back all it took of the
// budget shared by replies. The same bytes are also read streamed, as a camera's reply is, the body
// taken after every piece: it never holds more than the piece it was just given, and a reply that
// the capped reader reads whole is read streamed with the same head and, piece by piece, the same
// body, unless its body was decoded: a streamed body in a coding is refused as one not read here.
//
// Input: two bytes of cap (0 to 16383), one byte that seeds the piece lengths and says whether the
// connection ends after the bytes (its lowest bit), then the reply.

#include "api/http/http_reply_reader.h"
#include "api/http/reply_budget.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace httpReplyReaderFuzz {

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

struct Reading
{
    bool finished = false;
    HttpReplyReader::Failure failure = HttpReplyReader::Failure::None;
    int status = 0;
    bool headArrived = false;
    QByteArray contentType;
    QByteArray contentCoding;
    QByteArray body;

    bool operator==(const Reading &) const = default;
};

Reading readReply(QByteArrayView reply, qint64 cap, bool ends, std::uint32_t seed)
{
    HttpReplyReader reader(cap);
    qsizetype offset = 0;
    while (offset < reply.size()) {
        qsizetype length = reply.size() - offset;
        if (seed != 0) {
            // Pieces of 1 to 64 bytes, as a network read may give them.
            seed = seed * 1103515245u + 12345u;
            length = std::min<qsizetype>(1 + (seed >> 16) % 64, length);
        }
        reader.read(reply.sliced(offset, length));
        offset += length;
    }
    if (ends) {
        reader.endOfInput();
    }
    Reading reading { reader.isFinished(), reader.failure(), reader.status(), reader.headArrived(),
        reader.contentType(), reader.contentCoding(), reader.takeBody() };
    require(reading.body.size() <= cap);
    require(reader.isComplete() == (reading.finished && reading.failure == HttpReplyReader::Failure::None));
    return reading;
}

Reading readStreamed(QByteArrayView reply, bool ends, std::uint32_t seed)
{
    HttpReplyReader reader = HttpReplyReader::streamed();
    QByteArray body;
    qsizetype offset = 0;
    while (offset < reply.size()) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype length = std::min<qsizetype>(1 + (seed >> 16) % 64, reply.size() - offset);
        reader.readShared(reply.sliced(offset, length).toByteArray());
        offset += length;
        require(reader.heldBodyBytes() <= length);
        body += reader.takeBody();
        require(reader.heldBodyBytes() == 0);
    }
    if (ends) {
        reader.endOfInput();
    }
    body += reader.takeBody();
    require(reader.isComplete() == (reader.isFinished() && reader.failure() == HttpReplyReader::Failure::None));
    return { reader.isFinished(), reader.failure(), reader.status(), reader.headArrived(), reader.contentType(),
        reader.contentCoding(), body };
}

int run(const std::uint8_t *data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    const qint64 cap = (data[0] | (data[1] << 8)) & 0x3FFF;
    const bool ends = (data[2] & 1) != 0;
    const QByteArrayView reply(reinterpret_cast<const char *>(data + 3), static_cast<qsizetype>(size - 3));
    const qint64 heldBefore = ReplyBudget::inUse();
    const Reading whole = readReply(reply, cap, ends, 0);
    const Reading inPieces = readReply(reply, cap, ends, data[2] | 0x100u);
    require(whole == inPieces);
    const Reading streamed = readStreamed(reply, ends, data[2] | 0x100u);
    if (whole.finished && whole.failure == HttpReplyReader::Failure::None) {
        if (whole.contentCoding.isEmpty()) {
            require(streamed == whole);
        } else {
            require(streamed.failure == HttpReplyReader::Failure::UnreadCoding);
        }
    }
    require(ReplyBudget::inUse() == heldBefore);
    return 0;
}

} // namespace httpReplyReaderFuzz

#ifndef STELVANE_FUZZ_BODIES_ONLY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return httpReplyReaderFuzz::run(data, size);
}
#endif
