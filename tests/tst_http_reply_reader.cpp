// The reader of a logger's HTTP reply: its framing, and every bound around and in the body, however
// the connection cuts the bytes. Whole exchanges with the fake logger are in tst_request_layer.

#include "api/http/http_reply_reader.h"
#include "api/http/reply_budget.h"
#include "support/compressed.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <chrono>
#include <memory>

using Failure = HttpReplyReader::Failure;
using namespace std::chrono_literals;

// Registering Failure as a metatype lets it be a column of the QTest data tables and be read back
// with QFETCH; addColumn<Failure> needs this to compile.
Q_DECLARE_METATYPE(HttpReplyReader::Failure)

namespace {

// A status line whose CRLF already ends the line, so header lines or the head's closing empty line
// can be added straight after it.
const QByteArray ok = "HTTP/1.1 200 OK\r\n";
// A head already closed by its empty line, so chunk-size lines can follow directly.
const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";

// Header lines of `count` lines of `length` bytes each.
QByteArray headerLines(int count, qsizetype length)
{
    // Each line is "X-Filler: " (10 bytes), then length - 10 'h' bytes, then CRLF, so `length`
    // counts a line without its CRLF and must be at least 10; headerLines(80, 1000) gives 80 lines
    // of 1002 bytes, 80160 bytes in all.
    QByteArray lines;
    for (int index = 0; index < count; ++index) {
        lines += "X-Filler: " + QByteArray(length - 10, 'h') + "\r\n";
    }
    return lines;
}

// What one reader showed once its input was read; the framing test compares it field by field
// against its data row.
struct Outcome
{
    bool finished = false;
    Failure failure = Failure::None;
    // 0 stays here when no status line was ever read, as in the "not HTTP" rows.
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Reads `input` in pieces of `piece` bytes (all at once when 0), then the connection's end if asked.
Outcome readInPieces(const QByteArray &input, qsizetype piece, qint64 cap, bool ends)
{
    // The reader's argument is the cap on the body; rows one byte over it expect BodyTooLarge.
    HttpReplyReader reader(cap);
    // A piece of 0 means the whole input in one read; the max keeps the step at least 1 so the
    // loop always advances.
    const qsizetype step = piece > 0 ? piece : std::max<qsizetype>(1, input.size());
    for (qsizetype at = 0; at < input.size(); at += step) {
        // The last slice is cut to what is left: 10 bytes in pieces of 7 go as 7 then 3.
        reader.read(QByteArrayView(input).sliced(at, std::min(step, input.size() - at)));
    }
    // End of input is given only when the row asks, so rows without it must be decided from their
    // bytes alone.
    if (ends) {
        reader.endOfInput();
    }
    // The body is taken last, after status and content type have been read from the same reader.
    return { reader.isFinished(), reader.failure(), reader.status(), reader.contentType(), reader.takeBody() };
}

} // namespace

// ReplyBudget is one count shared by every reader and lease, so cleanup resets it after each test
// function and data row; without that, a limit set through setLimit in one test would reach the
// next.
class TestHttpReplyReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ReplyBudget::reset(); }

    // cap is the body cap, connectionEnds whether endOfInput follows the bytes, and status the one
    // expected, 0 when no status line was read.
    void framing_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<bool>("connectionEnds");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        // A cap of 1024 bytes; the rows past it use 1025, which is 0x401 as a chunk size.
        const qint64 cap = 1024;
        QTest::newRow("length") << ok + "Content-Length: 5\r\n\r\nhello" << cap << false << Failure::None << 200
                                << QByteArray("hello");
        // Content-Length 3 with five bytes sent: the body stops at three and the rest is not body.
        QTest::newRow("length shorter than the body: cut at it")
            << ok + "Content-Length: 3\r\n\r\nhello" << cap << false << Failure::None << 200 << QByteArray("hel");
        // A length that is not one plain number leaves the body's end unknown: broken at once,
        // not read up to an end that may never come.
        QTest::newRow("two different lengths: broken") << ok + "Content-Length: 3\r\nContent-Length: 5\r\n\r\nhello"
                                                       << cap << false << Failure::Malformed << 200 << QByteArray();
        // "5, 3" is read as two values that differ, so it is broken like two header lines that
        // differ.
        QTest::newRow("a list of different lengths: broken")
            << ok + "Content-Length: 5, 3\r\n\r\nhello" << cap << false << Failure::Malformed << 200 << QByteArray();
        // A second line with the name in another case and leading zeros gives the same number and
        // counts as one length; the JUNK after five bytes shows the body ends there.
        QTest::newRow("the same length twice") << ok + "Content-Length: 5\r\ncontent-length: 005\r\n\r\nhelloJUNK"
                                               << cap << false << Failure::None << 200 << QByteArray("hello");
        // Blanks around the commas are allowed; every item must be the same number.
        QTest::newRow("a list of one length repeated") << ok + "Content-Length: 5,5 , 5\r\n\r\nhelloJUNK" << cap
                                                       << false << Failure::None << 200 << QByteArray("hello");
        // Only plain digits make a length: a sign, a trailing letter or an empty value are all
        // Malformed before any body byte is taken.
        QTest::newRow("signed length: broken")
            << ok + "Content-Length: +5\r\n\r\nhello" << cap << false << Failure::Malformed << 200 << QByteArray();
        QTest::newRow("negative length: broken")
            << ok + "Content-Length: -5\r\n\r\nhello" << cap << false << Failure::Malformed << 200 << QByteArray();
        QTest::newRow("garbage length: broken")
            << ok + "Content-Length: 5x\r\n\r\nhello" << cap << false << Failure::Malformed << 200 << QByteArray();
        QTest::newRow("empty length: broken")
            << ok + "Content-Length: \r\n\r\nhello" << cap << false << Failure::Malformed << 200 << QByteArray();
        // Identity adds no coding, so the Content-Length still frames the body.
        QTest::newRow("identity coding with a length: framed by it")
            << ok + "Transfer-Encoding: identity\r\nContent-Length: 5\r\n\r\nhelloJUNK" << cap << false << Failure::None
            << 200 << QByteArray("hello");
        // Two Transfer-Encoding lines count as one list; with chunked last, the body is framed by
        // chunks.
        QTest::newRow("identity, then chunked")
            << ok + "Transfer-Encoding: identity\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n"
            << cap << false << Failure::None << 200 << QByteArray("ok");
        // An obsolete fold: the value on the continued line joins the empty value before it,
        // giving 5.
        QTest::newRow("a length folded onto the next line") << ok + "Content-Length:\r\n 5\r\n\r\nhelloJUNK" << cap
                                                            << false << Failure::None << 200 << QByteArray("hello");
        // 4294967296 is 2^32, more than 32 bits hold; it is refused as over the cap, not wrapped
        // to a small number.
        QTest::newRow("length of 4 GB") << ok + "Content-Length: 4294967296\r\n\r\nhello" << cap << false
                                        << Failure::BodyTooLarge << 200 << QByteArray();
        // Thirty nines overflow any 64-bit integer, and the reply is still BodyTooLarge rather
        // than Malformed.
        QTest::newRow("length of 30 digits") << ok + "Content-Length: " + QByteArray(30, '9') + "\r\n\r\n"
                                             << cap << false << Failure::BodyTooLarge << 200 << QByteArray();
        // Five of ten announced bytes come and then the end: a short body is Malformed, and
        // nothing of it is given.
        QTest::newRow("length cut short by the end")
            << ok + "Content-Length: 10\r\n\r\nhello" << cap << true << Failure::Malformed << 200 << QByteArray();
        // With neither a length nor chunks, the body runs to the connection's end, so this row
        // needs connectionEnds true.
        QTest::newRow("no length: up to the end")
            << ok + "\r\nhello" << cap << true << Failure::None << 200 << QByteArray("hello");
        // Without a length the cap can only be checked as bytes come; byte 1025 trips it with no
        // end given.
        QTest::newRow("no length, past the cap")
            << ok + "\r\n" + QByteArray(cap + 1, 'x') << cap << false << Failure::BodyTooLarge << 200 << QByteArray();
        // The cap is inclusive: exactly 1024 bytes are read whole.
        QTest::newRow("length at the cap") << ok + "Content-Length: 1024\r\n\r\n" + QByteArray(cap, 'x') << cap << false
                                           << Failure::None << 200 << QByteArray(cap, 'x');
        // A length of 1025 is refused from the head alone, before any body byte is sent.
        QTest::newRow("length one past the cap") << ok + "Content-Length: 1025\r\n\r\n"
                                                 << cap << false << Failure::BodyTooLarge << 200 << QByteArray();
        // The chunk extension ";name=value" is skipped, and the trailer line after the zero chunk
        // is read and passed over.
        QTest::newRow("chunked, with an extension and a trailer")
            << chunked + "5;name=value\r\nhello\r\n6\r\n world\r\n0\r\nChecksum: x\r\n\r\n"
            << cap << false << Failure::None << 200 << QByteArray("hello world");
        // chopped(2) drops the CRLF so every line ends in LF alone; "a" is hex for the 10 bytes
        // "hello worl", then "1" gives the "d".
        QTest::newRow("chunked, lines ended by LF alone")
            << ok.chopped(2) + "\nTransfer-Encoding: chunked\n\na\nhello worl\n1\nd\n0\n\n"
            << cap << false << Failure::None << 200 << QByteArray("hello world");
        // When Transfer-Encoding is chunked, the Content-Length of 2 is ignored and all five bytes
        // come through.
        QTest::newRow("chunked beats a length")
            << ok + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n"
            << cap << false << Failure::None << 200 << QByteArray("hello");
        // The folded line continues "identity," so the list is "identity, chunked" and chunked is
        // last.
        QTest::newRow("chunked, folded onto the line before")
            << ok + "Transfer-Encoding: identity,\r\n chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n"
            << cap << false << Failure::None << 200 << QByteArray("ok");
        // With chunked not last, the body's end cannot be found; Malformed even though the
        // connection ends.
        QTest::newRow("chunked before another coding: broken")
            << ok + "Transfer-Encoding: chunked, gzip\r\n\r\nabc" << cap << true << Failure::Malformed << 200
            << QByteArray();
        QTest::newRow("chunked, cut short by the end")
            << chunked + "5\r\nhel" << cap << true << Failure::Malformed << 200 << QByteArray();
        QTest::newRow("chunked, no last chunk") << chunked + "5\r\nhello\r\n"
                                                << cap << true << Failure::Malformed << 200 << QByteArray();
        // A size line must be hex: "zz" breaks the reply as soon as its line ends.
        QTest::newRow("chunk size not hex") << chunked + "zz\r\n"
                                            << cap << false << Failure::Malformed << 200 << QByteArray();
        // After exactly two data bytes a line end must come; the X already breaks it.
        QTest::newRow("chunk data not ended by its line end")
            << chunked + "2\r\nokX\r\n"
            << cap << false << Failure::Malformed << 200 << QByteArray();
        // 0x401 is 1025 bytes, refused from the size line before any data of the chunk.
        QTest::newRow("one chunk past the cap") << chunked + "401\r\n"
                                                << cap << false << Failure::BodyTooLarge << 200 << QByteArray();
        // Forty hex digits are 160 bits, past any integer; still BodyTooLarge.
        QTest::newRow("chunk size of 40 hex digits") << chunked + QByteArray(40, 'f') + "\r\n"
                                                     << cap << false << Failure::BodyTooLarge << 200 << QByteArray();
        // 0x400 fills the cap of 1024 exactly, and the next chunk of 1 would make 1025.
        QTest::newRow("chunks past the cap together") << chunked + "400\r\n" + QByteArray(cap, 'x') + "\r\n1\r\n"
                                                      << cap << false << Failure::BodyTooLarge << 200 << QByteArray();
        // The extension keeps the size line going past maximumLineBytes with no line end; this has
        // its own failure, not HeadTooLarge.
        QTest::newRow("chunk-size line past its bound")
            << chunked + "1;x=" + QByteArray(HttpReplyReader::maximumLineBytes, 'e') << cap << false
            << Failure::ChunkLineTooLong << 200 << QByteArray();
        // The bytes after a chunk's data must be its line end, so the first 'y' makes it Malformed
        // before any line bound is reached.
        QTest::newRow("the line after a chunk's data past its bound")
            << chunked + "1\r\nx" + QByteArray(HttpReplyReader::maximumLineBytes + 2, 'y') << cap << false
            << Failure::Malformed << 200 << QByteArray();
        // Two hundred trailer lines of 22 bytes, 4400 bytes in all, are read and passed over.
        QTest::newRow("many trailers") << chunked + "2\r\nok\r\n0\r\n" + headerLines(200, 20) + "\r\n"
                                       << cap << false << Failure::None << 200 << QByteArray("ok");
        // Trailers count against the head's bound: 80160 bytes of them give HeadTooLarge.
        QTest::newRow("trailers past the head's bound") << chunked + "0\r\n" + headerLines(80, 1000) << cap << false
                                                        << Failure::HeadTooLarge << 200 << QByteArray();
        // A 204 has no body whatever its Content-Length says, and is finished without the five
        // bytes.
        QTest::newRow("no body on 204") << QByteArray("HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\nhello")
                                        << cap << false << Failure::None << 204 << QByteArray();
        // The 100 head is read and dropped; status, length and body come from the 201 after it.
        QTest::newRow("interim head first") << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\n"
                                                          "Content-Length: 2\r\n\r\nok")
                                            << cap << false << Failure::None << 201 << QByteArray("ok");
        // Empty lines before the status line are skipped, whether ended by CRLF or LF alone.
        QTest::newRow("empty lines before the status line") << "\r\n\n\r\n" + ok + "Content-Length: 2\r\n\r\nok" << cap
                                                            << false << Failure::None << 200 << QByteArray("ok");
        QTest::newRow("an empty line between an interim head and the final one")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok") << cap
            << false << Failure::None << 200 << QByteArray("ok");
        // maximumHeadBytes CRLF pairs, twice that many bytes, count against the head's bound, so
        // empty lines alone cannot keep the reader going; no status line is ever read.
        QTest::newRow("empty lines without end: past the head's bound")
            << QByteArray("\r\n").repeated(HttpReplyReader::maximumHeadBytes) << cap << false << Failure::HeadTooLarge
            << 0 << QByteArray();
        // A line holding a blank is not empty, so it is taken for a status line and is broken;
        // status stays 0.
        QTest::newRow("a line of blanks before the status line")
            << " \r\n" + ok + "Content-Length: 0\r\n\r\n"
            << cap << false << Failure::Malformed << 0 << QByteArray();
        // A fold right after the status line has no value to continue: Malformed, though status
        // 200 was already read.
        QTest::newRow("a folded line first: broken") << ok + " folded\r\nContent-Length: 0\r\n\r\n"
                                                     << cap << false << Failure::Malformed << 200 << QByteArray();
        // HTTP/1.0 without a reason phrase and without a length, so the body is all that comes
        // before the end.
        QTest::newRow("HTTP/1.0 without a reason")
            << QByteArray("HTTP/1.0 404\r\n\r\nnone") << cap << true << Failure::None << 404 << QByteArray("none");
        QTest::newRow("not HTTP") << QByteArray("<html>\r\n") << cap << false << Failure::Malformed << 0
                                  << QByteArray();
        // A status needs three digits, and the version needs a minor number: both rows end with
        // status 0.
        QTest::newRow("status of two digits")
            << QByteArray("HTTP/1.1 20 OK\r\n") << cap << false << Failure::Malformed << 0 << QByteArray();
        QTest::newRow("HTTP/2") << QByteArray("HTTP/2 200\r\n") << cap << false << Failure::Malformed << 0
                                << QByteArray();
        // No byte at all before the end is Malformed, not an empty reply.
        QTest::newRow("nothing before the end")
            << QByteArray() << cap << true << Failure::Malformed << 0 << QByteArray();
        // The head has no closing empty line when the end comes: Malformed, with the 200 already
        // read.
        QTest::newRow("head cut short by the end") << ok + "Content-Type: text/plain\r\n"
                                                   << cap << true << Failure::Malformed << 200 << QByteArray();
        // The status line never ends within maximumLineBytes, so it is never parsed and status
        // stays 0.
        QTest::newRow("status line past its bound")
            << QByteArray("HTTP/1.1 200 " + QByteArray(HttpReplyReader::maximumLineBytes, 'r')) << cap << false
            << Failure::HeadTooLarge << 0 << QByteArray();
        // maximumLineBytes + 2 bytes with no line end at all, before any status line:
        // HeadTooLarge.
        QTest::newRow("a line without end before the status") << QByteArray(HttpReplyReader::maximumLineBytes + 2,
            'H') << cap << false << Failure::HeadTooLarge << 0 << QByteArray();
        QTest::newRow("header line past its bound")
            << ok + "X-Filler: " + QByteArray(HttpReplyReader::maximumLineBytes, 'h') << cap << false
            << Failure::HeadTooLarge << 200 << QByteArray();
        // "X-Filler: " (10 bytes) plus maximumLineBytes - 10 is exactly maximumLineBytes before
        // the CRLF, and that is allowed: the bound is inclusive and leaves out the line end. There
        // is no body, so the end completes it.
        QTest::newRow("header line at its bound")
            << ok + "X-Filler: " + QByteArray(HttpReplyReader::maximumLineBytes - 10, 'h') + "\r\n\r\n"
            << cap << true << Failure::None << 200 << QByteArray();
        // 120 lines of 16 bytes, 1920 in all, stay well within the head's bound.
        QTest::newRow("120 short header lines") << ok + headerLines(120, 14) + "Content-Length: 2\r\n\r\nok" << cap
                                                << false << Failure::None << 200 << QByteArray("ok");
        // Lines of four bytes, maximumHeadBytes / 4 of them, give about maximumHeadBytes bytes,
        // and with the status line that is past the bound: it is bytes that are counted, however
        // short the lines.
        QTest::newRow("the shortest header lines up to the head's bound")
            << ok + QByteArray("a:\r\n").repeated(HttpReplyReader::maximumHeadBytes / 4) << cap << false
            << Failure::HeadTooLarge << 200 << QByteArray();
        QTest::newRow("header lines past the head's bound")
            << ok + headerLines(80, 1000) << cap << false << Failure::HeadTooLarge << 200 << QByteArray();
        // Each interim head is 25 bytes, so 3000 of them are 75000 bytes; they count together
        // against the head's bound, and status shows the last head read, 100.
        QTest::newRow("interim heads without end") << QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(3000) << cap
                                                   << false << Failure::HeadTooLarge << 100 << QByteArray();
    }

    // However the connection cuts the bytes, the reply reads the same.
    void framing()
    {
        QFETCH(QByteArray, input);
        QFETCH(qint64, cap);
        QFETCH(bool, connectionEnds);
        QFETCH(Failure, failure);
        QFETCH(int, status);
        QFETCH(QByteArray, body);

        // Each row is read three ways: all at once, byte by byte, and in pieces of 7 that cut CRLF
        // pairs and tokens at shifting places; all three must agree.
        for (const qsizetype piece : { qsizetype(0), qsizetype(1), qsizetype(7) }) {
            const Outcome outcome = readInPieces(input, piece, cap, connectionEnds);
            const QByteArray where = "in pieces of " + QByteArray::number(piece);
            // Every row must be finished, either done or failed, even the rows that never see the
            // connection's end.
            QVERIFY2(outcome.finished, where);
            // The failure goes into the message as its number, with the piece size, so a mismatch
            // shows which split and which failure.
            QVERIFY2(outcome.failure == failure,
                QByteArray(where + ": failure " + QByteArray::number(int(outcome.failure))).constData());
            QVERIFY2(outcome.status == status,
                QByteArray(where + ": status " + QByteArray::number(outcome.status)).constData());
            QVERIFY2(outcome.body == body, QByteArray(where + ": body " + outcome.body.left(40)).constData());
        }
        // The readers are gone once readInPieces returns, and whatever they had counted, failed or
        // not, must be back in the budget.
        QCOMPARE(ReplyBudget::inUse(), 0);
    }

    // Rows for a reader made by streamed(): there is no cap, and finished may be false when more
    // bytes may follow.
    void streamedBody_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("connectionEnds");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QByteArray>("body");
        // Whether the reply has ended (false: more may come).
        QTest::addColumn<bool>("finished");

        // 64 KiB of body bytes for the rows whose framing announces far more.
        const QByteArray large(64 * 1024, 'x');
        QTest::newRow("length") << ok + "Content-Length: 11\r\n\r\nhello world" << false << Failure::None
                                << QByteArray("hello world") << true;
        QTest::newRow("chunked: the framing is not handed on")
            << chunked + "5;a=b\r\nhello\r\n6\r\n world\r\n0\r\n\r\n"
            << false << Failure::None << QByteArray("hello world") << true;
        QTest::newRow("up to the end") << ok + "\r\nhello" << true << Failure::None << QByteArray("hello") << true;
        // No cap on the whole: the one who takes it bounds what it keeps.
        QTest::newRow("a length no whole reply may have")
            << ok + "Content-Length: 4294967296\r\n\r\n" + large << false << Failure::None << large << false;
        // 0x100000000 is 2^32 as a chunk size, taken like the length above.
        QTest::newRow("a chunk no whole reply may have")
            << chunked + "100000000\r\n" + large << false << Failure::None << large << false;
        // The framing's bounds hold after body bytes have been handed on.
        QTest::newRow("chunk-size line past its bound after a chunk")
            << chunked + "5\r\nhello\r\n1;x=" + QByteArray(HttpReplyReader::maximumLineBytes, 'e') << false
            << Failure::ChunkLineTooLong << QByteArray("hello") << true;
        // The last chunk never comes: Malformed, but "hello" was handed on before the end.
        QTest::newRow("cut short by the end") << chunked + "5\r\nhello\r\n"
                                              << true << Failure::Malformed << QByteArray("hello") << true;
        QTest::newRow("status line past its bound")
            << QByteArray("HTTP/1.1 200 " + QByteArray(HttpReplyReader::maximumLineBytes, 'r')) << false
            << Failure::HeadTooLarge << QByteArray() << true;
        QTest::newRow("header lines past the head's bound")
            << ok + headerLines(80, 1000) << false << Failure::HeadTooLarge << QByteArray() << true;
        // The body is handed on as it comes, never decoded into more than came.
        QTest::newRow("a compressed body")
            << ok + "Content-Encoding: gzip\r\n\r\n" + compressed("hello", Compression::Gzip) << true
            << Failure::UnreadCoding << QByteArray() << true;
    }

    // A streamed body is handed on as it comes: after each piece the reader holds no more than that
    // piece gave, and the pieces make the body.
    void streamedBody()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, connectionEnds);
        QFETCH(Failure, failure);
        QFETCH(QByteArray, body);
        QFETCH(bool, finished);

        // The third piece size is the whole input in one read.
        for (const qsizetype piece : { qsizetype(1), qsizetype(7), input.size() }) {
            HttpReplyReader reader = HttpReplyReader::streamed();
            QByteArray taken;
            for (qsizetype at = 0; at < input.size(); at += piece) {
                const QByteArray bytes = input.sliced(at, std::min(piece, input.size() - at));
                reader.readShared(bytes);
                // Right after a piece, the body held can be no larger than that piece: nothing
                // piles up from earlier pieces.
                QVERIFY(reader.heldBodyBytes() <= bytes.size());
                taken += reader.takeBody();
                // takeBody empties what is held, so after each take the reader holds nothing.
                QCOMPARE(reader.heldBodyBytes(), 0);
            }
            if (connectionEnds) {
                reader.endOfInput();
            }
            // Take what endOfInput may have left held.
            taken += reader.takeBody();
            QCOMPARE(reader.failure(), failure);
            QCOMPARE(reader.isFinished(), finished);
            if (failure == Failure::None) {
                QCOMPARE(taken, body);
            } else {
                // Taken before the failure, it stays taken; what was held when it came is dropped.
                QVERIFY2(body.startsWith(taken), taken.constData());
            }
            // Each streamed reader gives back all it counted before the next piece size is tried.
            QCOMPARE(ReplyBudget::inUse(), 0);
        }
    }

    // A compressed body is decoded as it arrives, and what it decodes to is bounded as a plain body
    // is; a body in a coding that is not decoded here is never given as if it were plain.
    void codings_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("connectionEnds");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QByteArray>("body");
        // What contentCoding() must report: lower case as in "x-gzip" from "X-GZIP", empty for
        // identity, and the header's list as sent when there are two codings.
        QTest::addColumn<QByteArray>("coding");

        // 25 bytes repeated 40 times: 1000 bytes of text.
        const QByteArray text = QByteArray("hello, compressed world; ").repeated(40);
        const QByteArray gzip = compressed(text, Compression::Gzip);
        // Builds a head with the given coding lines and a Content-Length that is exactly the
        // body's size, so only the coding can fail.
        const auto withLength = [](const QByteArray &codingLines, const QByteArray &body) -> QByteArray {
            return ok + codingLines + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        };
        QByteArray chunks;
        // Chunks of at most 100 coded bytes with their sizes in hex, the last one shorter, closed
        // by the zero chunk.
        for (qsizetype at = 0; at < gzip.size(); at += 100) {
            const QByteArray chunk = gzip.mid(at, 100);
            chunks += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
        }
        chunks += "0\r\n\r\n";

        QTest::newRow("gzip") << withLength("Content-Encoding: gzip\r\n", gzip) << false << Failure::None << text
                              << QByteArray("gzip");
        QTest::newRow("x-gzip in capitals, up to the end")
            << ok + "Content-Encoding: X-GZIP\r\n\r\n" + gzip << true << Failure::None << text << QByteArray("x-gzip");
        QTest::newRow("gzip in chunks") << ok + "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks
                                        << false << Failure::None << text << QByteArray("gzip");
        // gzip given as a transfer coding before chunked is decoded too, and is reported as the
        // coding.
        QTest::newRow("gzip as a transfer coding") << ok + "Transfer-Encoding: gzip, chunked\r\n\r\n" + chunks << false
                                                   << Failure::None << text << QByteArray("gzip");
        // Two gzip members one after the other decode to the text twice.
        QTest::newRow("two gzip members") << withLength("Content-Encoding: gzip\r\n", gzip + gzip) << false
                                          << Failure::None << text + text << QByteArray("gzip");
        // deflate is accepted both inside zlib's wrapper and raw, and both decode to the text.
        QTest::newRow("deflate in zlib's wrapper")
            << withLength("Content-Encoding: deflate\r\n", compressed(text, Compression::Zlib)) << false
            << Failure::None << text << QByteArray("deflate");
        QTest::newRow("raw deflate") << withLength(
            "Content-Encoding: deflate\r\n", compressed(text, Compression::RawDeflate))
                                     << false << Failure::None << text << QByteArray("deflate");
        QTest::newRow("identity") << withLength("Content-Encoding: identity\r\n", text) << false << Failure::None
                                  << text << QByteArray();
        // A length of 0 with gzip gives an empty body and no failure.
        QTest::newRow("an empty gzip body") << withLength("Content-Encoding: gzip\r\n", {}) << false << Failure::None
                                            << QByteArray() << QByteArray("gzip");
        // gzip ends in an 8-byte trailer, so cutting 10 bytes loses it and part of the stream; the
        // framing is whole and only the coding breaks.
        QTest::newRow("gzip cut short") << withLength("Content-Encoding: gzip\r\n", gzip.chopped(10)) << false
                                        << Failure::BrokenCoding << QByteArray() << QByteArray("gzip");
        QTest::newRow("gzip cut short by the end") << ok + "Content-Encoding: gzip\r\n\r\n" + gzip.chopped(10) << true
                                                   << Failure::BrokenCoding << QByteArray() << QByteArray("gzip");
        // "ok" is no gzip stream; the chunked framing is fine and the reply is still BrokenCoding.
        QTest::newRow("not gzip at all, in a chunk before the last")
            << ok + "Transfer-Encoding: gzip, chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n"
            << false << Failure::BrokenCoding << QByteArray() << QByteArray("gzip");
        QTest::newRow("not gzip at all") << withLength("Content-Encoding: gzip\r\n", text) << false
                                         << Failure::BrokenCoding << QByteArray() << QByteArray("gzip");
        // Broken long before the cap, in one piece or many.
        QTest::newRow("not gzip at all, going on past the cap") << ok + "Content-Encoding: gzip\r\n\r\n" + QByteArray(70 * 1024, 'x')
                                                                << true << Failure::BrokenCoding << QByteArray() << QByteArray("gzip");
        // Bytes after the end of a zlib stream break the coding.
        QTest::newRow("bytes after a deflate stream")
            << withLength("Content-Encoding: deflate\r\n", compressed(text, Compression::Zlib) + "junk") << false
            << Failure::BrokenCoding << QByteArray() << QByteArray("deflate");
        // Past the cap before it breaks, whether the break comes in the same piece or a later one.
        QTest::newRow("deflate that breaks once it has decoded past the cap")
            << withLength("Content-Encoding: deflate\r\n",
                   compressed(QByteArray(64 * 1024 + 100, 'a'), Compression::Zlib) + "junk")
            << false << Failure::BodyTooLarge << QByteArray() << QByteArray("deflate");
        // Stray bytes that do not start a second gzip member break the coding.
        QTest::newRow("gzip followed by stray bytes")
            << withLength("Content-Encoding: gzip\r\n", gzip + "stray") << false << Failure::BrokenCoding
            << QByteArray() << QByteArray("gzip");
        QTest::newRow("a coding not decoded here") << withLength("Content-Encoding: br\r\n", text) << false
                                                   << Failure::UnreadCoding << QByteArray() << QByteArray("br");
        QTest::newRow("a coding unknown anywhere") << withLength("Content-Encoding: x-squash\r\n", text) << false
                                                   << Failure::UnreadCoding << QByteArray() << QByteArray("x-squash");
        // Two codings stacked are not undone here, even though each alone would be.
        QTest::newRow("two codings") << withLength("Content-Encoding: gzip, deflate\r\n", text) << false
                                     << Failure::UnreadCoding << QByteArray() << QByteArray("gzip, deflate");
        // A few kilobytes that decode to far past the cap stop at it.
        QTest::newRow("a compression bomb") << withLength(
            "Content-Encoding: gzip\r\n", compressed(QByteArray(4 * 1024 * 1024, '\0'), Compression::Gzip))
                                            << false << Failure::BodyTooLarge << QByteArray() << QByteArray("gzip");
    }

    void codings()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, connectionEnds);
        QFETCH(Failure, failure);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, coding);

        // The same 64 KiB cap for every row; the bomb and the past-the-cap rows rely on it.
        const qint64 cap = 64 * 1024;
        for (const qsizetype piece : { qsizetype(1), qsizetype(7), input.size() }) {
            HttpReplyReader reader(cap);
            qint64 mostHeld = 0;
            for (qsizetype at = 0; at < input.size(); at += piece) {
                reader.read(QByteArrayView(input).sliced(at, std::min(piece, input.size() - at)));
                // The most the budget held after any piece; decoded bytes count against it just as
                // plain ones do.
                mostHeld = std::max(mostHeld, ReplyBudget::inUse());
            }
            if (connectionEnds) {
                reader.endOfInput();
            }
            // Every row must be finished, whether done or failed, by its framing or by its end.
            QVERIFY(reader.isFinished());
            QCOMPARE(reader.failure(), failure);
            QCOMPARE(reader.contentCoding(), coding);
            // On a failure the body is empty: nothing decoded before it is kept.
            QCOMPARE(reader.takeBody(), body);
            QVERIFY2(mostHeld <= cap, QByteArray::number(mostHeld).constData());
            // All counted room is given back before the next piece size.
            QCOMPARE(ReplyBudget::inUse(), 0);
        }
    }

    // What a head says, however its lines are folded and however many come before: a folded line
    // goes on with the value before it, joined with a space.
    void headValues_data()
    {
        QTest::addColumn<QByteArray>("headerLines");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("challenges");

        QTest::newRow("a folded Content-Type") << QByteArray("Content-Type: application/json;\r\n charset=utf-8\r\n")
                                               << QByteArray("application/json; charset=utf-8") << QByteArray();
        QTest::newRow("folded twice, with tabs")
            << QByteArray("Content-Type: text/plain;\r\n\t  charset=\"utf-8\";\r\n\tformat=flowed\r\n")
            << QByteArray("text/plain; charset=\"utf-8\"; format=flowed") << QByteArray();
        QTest::newRow("a folded challenge")
            << QByteArray("WWW-Authenticate: Digest realm=\"cam\",\r\n\tnonce=\"n\", qop=\"auth\"\r\n") << QByteArray()
            << QByteArray(R"(Digest realm="cam", nonce="n", qop="auth")");
        // A fold of blanks only adds no space, and "a/b" stays as it was.
        QTest::newRow("a folded line of blanks adds nothing")
            << QByteArray("Content-Type: a/b\r\n \t\r\n") << QByteArray("a/b") << QByteArray();
        // "Not a header" has no colon and is dropped with its fold, so the fold does not make a
        // Content-Type; the later line does. A fold right after the status line, by contrast, is
        // Malformed.
        QTest::newRow("a fold after a line that is no header is passed over")
            << QByteArray("Not a header\r\n Content-Type: x/y\r\nContent-Type: a/b\r\n") << QByteArray("a/b")
            << QByteArray();
        QTest::newRow("a Content-Type after 120 header lines")
            << headerLines(120, 14) + "Content-Type: application/json; charset=utf-8\r\n"
            << QByteArray("application/json; charset=utf-8") << QByteArray();
    }

    void headValues()
    {
        QFETCH(QByteArray, headerLines);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, challenges);

        // A 401 head built around each row's lines, with a two-byte body so completion can be
        // checked too.
        const QByteArray input = "HTTP/1.1 401 Unauthorized\r\n" + headerLines + "Content-Length: 2\r\n\r\nok";
        for (const qsizetype piece : { qsizetype(1), qsizetype(7), input.size() }) {
            HttpReplyReader reader(1024);
            for (qsizetype at = 0; at < input.size(); at += piece) {
                reader.read(QByteArrayView(input).sliced(at, std::min(piece, input.size() - at)));
            }
            QVERIFY(reader.isComplete());
            QCOMPARE(reader.contentType(), contentType);
            // challenges() is every WWW-Authenticate value of the head, with a folded one joined
            // on a single line.
            QCOMPARE(reader.challenges(), challenges);
            QCOMPARE(reader.takeBody(), QByteArray("ok"));
        }
    }

    // Every challenge of the final head, whatever the name's case; an interim head's are not.
    void challengesOfTheFinalHead()
    {
        HttpReplyReader reader(1024);
        // The interim head's challenge ("early") is left out; the final head's two, names in
        // either case, are joined with ", " in the order sent.
        reader.read("HTTP/1.1 100 Continue\r\nWWW-Authenticate: Basic realm=\"early\"\r\n\r\n"
                    "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cam\"\r\n"
                    "www-authenticate: Digest realm=\"cam\", nonce=\"n\"\r\nContent-Length: 0\r\n\r\n");
        QVERIFY(reader.isComplete());
        QCOMPARE(reader.challenges(), QByteArray(R"(Basic realm="cam", Digest realm="cam", nonce="n")"));
    }

    void contentTypeIsTheFirstAsSent()
    {
        // The second Content-Type, in lower case, is ignored: the first as sent is kept.
        const Outcome outcome = readInPieces(ok
                + "Content-Type: application/json; charset=ISO-8859-1\r\n"
                  "content-type: text/html\r\nContent-Length: 0\r\n\r\n",
            0, 1024, false);
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.contentType, QByteArray("application/json; charset=ISO-8859-1"));
    }

    // An announced length is not believed: the room grows with what comes.
    void roomGrowsAsBytesCome()
    {
        const qint64 announced = 1'000'000;
        // The cap is twice the announced length, so only the budget's growth is being tested here.
        HttpReplyReader reader(2 * announced);
        reader.read(
            QByteArray(ok + "Content-Length: " + QByteArray::number(announced) + "\r\n\r\n" + QByteArray(100, 'x')));
        // After 100 body bytes, some room is held but no more than 16 KiB: nothing is set aside
        // for the million announced.
        QVERIFY(ReplyBudget::inUse() > 0);
        QVERIFY2(ReplyBudget::inUse() <= 16 * 1024, QByteArray::number(ReplyBudget::inUse()));
        reader.read(QByteArray(announced - 100, 'x'));
        QVERIFY(reader.isComplete());
        // Once every byte has come, the room held is exactly the body, 1,000,000 bytes.
        QCOMPARE(ReplyBudget::inUse(), announced);
        QCOMPARE(reader.takeBody().size(), announced);
    }

    // A body longer than one block of room comes out whole and in order, however it was framed.
    void longBodyComesOutWhole_data()
    {
        QTest::addColumn<QByteArray>("framing");
        QTest::newRow("length") << QByteArray("length");
        QTest::newRow("up to the end") << QByteArray("end");
        QTest::newRow("chunked") << QByteArray("chunked");
    }

    void longBodyComesOutWhole()
    {
        QFETCH(QByteArray, framing);
        // 3.5 MB of letters a to w repeating every 23 bytes, so lost, repeated or misplaced bytes
        // would not compare equal.
        QByteArray body(3'500'000, Qt::Uninitialized);
        for (qsizetype index = 0; index < body.size(); ++index) {
            body[index] = char('a' + index % 23);
        }
        QByteArray input = ok;
        if (framing == "length") {
            input += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        } else if (framing == "end") {
            input += "\r\n" + body;
        } else {
            input += "Transfer-Encoding: chunked\r\n\r\n";
            // 35 chunks of 100,000 bytes, 0x186a0 in hex.
            for (qsizetype at = 0; at < body.size(); at += 100'000) {
                const QByteArray chunk = body.mid(at, 100'000);
                input += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
            }
            input += "0\r\n\r\n";
        }

        // A 4 MiB cap, above the 3.5 MB body.
        HttpReplyReader reader(4 * 1024 * 1024);
        qint64 mostHeld = 0;
        // Pieces of 64 KiB, with the room held noted after each.
        for (qsizetype at = 0; at < input.size(); at += 64 * 1024) {
            reader.read(QByteArrayView(input).sliced(at, std::min<qsizetype>(64 * 1024, input.size() - at)));
            mostHeld = std::max(mostHeld, ReplyBudget::inUse());
        }
        reader.endOfInput();
        QVERIFY(reader.isComplete());
        // The room held is what came, give or take the block being filled.
        QVERIFY2(mostHeld <= body.size() + 1024 * 1024, QByteArray::number(mostHeld).constData());
        QCOMPARE(reader.takeBody(), body);
        // The whole body taken, nothing is left counted.
        QCOMPARE(ReplyBudget::inUse(), 0);
    }

    // Replies in flight share one budget by waiting: one that finds it spent takes no more bytes
    // past its own room until room is given back, and then reads on. One reply read whole at a time,
    // the first that needs room it cannot have otherwise, goes on past the budget up to its own cap,
    // so that replies that all wait for room cannot hold each other up; when it goes, the turn goes
    // to the oldest that waits.
    void budgetIsSharedByWaiting()
    {
        constexpr qint64 ownRoom = ReplyBudget::ownRoomBytes;
        // The budget is one own room and 64 KiB.
        ReplyBudget::setLimit(ownRoom + 64 * 1024);
        // A body of one own room and 40 KiB with no length, read up to the end that is never given
        // here.
        const QByteArray reply = ok + "\r\n" + QByteArray(ownRoom + 40 * 1024, 'x');
        HttpReplyReader first(4 * ownRoom);
        // First fits in the budget, one own room and 40 KiB of one own room and 64 KiB, and takes
        // its whole reply.
        QCOMPARE(first.read(reply), reply.size());
        auto second = std::make_unique<HttpReplyReader>(4 * ownRoom);
        // Second needs more than its own room with the budget nearly spent; it takes the turn to
        // go past the budget and reads all of it.
        QCOMPARE(second->read(reply), reply.size());
        QVERIFY(ReplyBudget::inUse() > ReplyBudget::limit());

        HttpReplyReader third(4 * ownRoom);
        // Third gets no more than its room allows and stops short, waiting, which is not a
        // failure.
        const qsizetype taken = third.read(reply);
        QVERIFY(taken < reply.size());
        QVERIFY(third.isWaitingForRoom());
        QCOMPARE(third.failure(), Failure::None);
        // Only one goes past the budget at a time.
        const QByteArray more(200 * 1024, 'x');
        // First asks for 200 KiB more, but second holds the turn, so first waits too.
        QVERIFY(first.read(more) < more.size());
        QVERIFY(first.isWaitingForRoom());

        QObject context;
        bool ready = false;
        // The callback runs with context as receiver once third may read on; it has not run yet.
        third.waitForRoom(&context, [&ready] { ready = true; });
        QVERIFY(!ready);
        // Destroying second gives back its room and its turn; the QTRY then allows up to 5 seconds
        // for third's callback.
        second.reset();
        QTRY_VERIFY_WITH_TIMEOUT(ready, 5000);
        const QByteArray rest = reply.sliced(taken);
        // Third now takes all the rest it was offered before.
        QCOMPARE(third.read(rest), rest.size());
        third.endOfInput();
        QVERIFY(third.isComplete());
        // The body is the reply without the status line and its closing CRLF, ok.size() + 2 bytes
        // in.
        QCOMPARE(third.takeBody(), reply.sliced(ok.size() + 2));
    }

    // The turn to go past the budget goes to a reply that needs room it cannot have otherwise, never
    // to an older one that sits in its own room or has not begun (a request to a silent logger):
    // such a reply, the oldest with a cap, once held the turn and left every large reply waiting.
    void turnGoesToAReplyThatNeedsIt()
    {
        constexpr qint64 megabyte = 1024 * 1024;
        // A 3 MiB budget, with every lease below allowed up to 16 MiB of its own.
        ReplyBudget::setLimit(3 * megabyte);
        ReplyBudget::Lease inItsOwnRoom;
        inItsOwnRoom.setOwnCap(16 * megabyte);
        // Nine tenths of its own room: this lease is old but sits inside its own room.
        QVERIFY(inItsOwnRoom.take(ReplyBudget::ownRoomBytes * 9 / 10));
        // Takes nothing: a lease that has not begun.
        ReplyBudget::Lease notBegun;
        notBegun.setOwnCap(16 * megabyte);
        ReplyBudget::Lease filling;
        filling.setOwnCap(16 * megabyte);
        // 2 MiB taken, within the budget.
        QVERIFY(filling.take(2 * megabyte));

        auto large = std::make_unique<ReplyBudget::Lease>();
        large->setOwnCap(16 * megabyte);
        // 4 MiB takes large past the 3 MiB budget: the turn is given to it, not to the two older
        // leases, which need none.
        QVERIFY(large->take(4 * megabyte));
        ReplyBudget::Lease later;
        later.setOwnCap(16 * megabyte);
        // With large holding the turn, later cannot take its 2 MiB.
        QVERIFY(!later.take(2 * megabyte));
        QObject context;
        bool ready = false;
        // later waits for the 2 MiB it asked for; the callback has not run.
        later.waitForRoom(2 * megabyte, &context, [&ready] { ready = true; });
        // Once large is gone and gives back its 4 MiB, later's wait ends within the QTRY's 5
        // seconds.
        large.reset();
        QTRY_VERIFY_WITH_TIMEOUT(ready, 5000);
        QVERIFY(later.take(2 * megabyte));
        // Within its own cap only.
        QVERIFY(!later.take(15 * megabyte));
    }

    // A reply that fits in its own room never waits, however spent the budget is and however many
    // older replies wait for room: a healthy logger's answer does not queue behind large ones.
    void smallReplyNeverWaitsForRoom()
    {
        constexpr qint64 ownRoom = ReplyBudget::ownRoomBytes;
        // A budget of 64 KiB, which the large reply below spends.
        ReplyBudget::setLimit(64 * 1024);
        const QByteArray large = ok + "\r\n" + QByteArray(2 * ownRoom, 'x');
        HttpReplyReader oldest(4 * ownRoom);
        // The oldest takes two own rooms, past the budget, and holds the turn.
        QCOMPARE(oldest.read(large), large.size());
        HttpReplyReader waiting(4 * ownRoom);
        // The second large reply cannot go past the budget while oldest holds the turn, so it
        // stops and waits.
        QVERIFY(waiting.read(large) < large.size());
        QObject context;
        bool ready = false;
        waiting.waitForRoom(&context, [&ready] { ready = true; });

        // A 40 KiB body framed by its length, read whole within its own room despite the spent
        // budget and the reply waiting before it.
        const QByteArray small = ok + "Content-Length: 40960\r\n\r\n" + QByteArray(40 * 1024, 's');
        HttpReplyReader healthy(4 * ownRoom);
        QCOMPARE(healthy.read(small), small.size());
        QVERIFY(healthy.isComplete());
        QCOMPARE(healthy.takeBody().size(), 40 * 1024);
        // Reading the small reply gives the waiting one nothing: its callback has not run.
        QVERIFY(!ready);
    }

    // A wait for room is bounded by a clock that runs only while no reply being read holds room:
    // room held by a reply being read comes back as soon as it has been read. A reply that has
    // arrived and itself waits for room to be read is held back like the others, and stops no clock.
    void waitClockStandsStillWhileRepliesAreRead()
    {
        // Sleeps in 5 ms steps until the span has passed, with no events processed, so only the
        // room-wait clock is being measured.
        const auto runFor = [](std::chrono::milliseconds span) {
            QElapsedTimer spin;
            spin.start();
            while (spin.elapsed() < span.count()) {
                QThread::msleep(5);
            }
        };
        ReplyBudget::Lease arriving;
        // A lease holding room without setArrived does not stop the clock: it moves at least 90 of
        // the 100 ms, 10 ms being left for the clock's own granularity.
        QVERIFY(arriving.take(1024));
        std::chrono::milliseconds start = ReplyBudget::roomWaitClock();
        runFor(100ms);
        QVERIFY(ReplyBudget::roomWaitClock() - start >= 90ms);

        auto arrived = std::make_unique<ReplyBudget::Lease>();
        QVERIFY(arrived->take(1024));
        // An arrived lease holding room stops the clock: it reads exactly the same after 100 ms.
        arrived->setArrived();
        start = ReplyBudget::roomWaitClock();
        runFor(100ms);
        QCOMPARE(ReplyBudget::roomWaitClock(), start);

        // With all 1024 bytes given back, the lease still exists but holds nothing, and the clock
        // runs.
        arrived->giveBack(1024);
        runFor(100ms);
        QVERIFY(ReplyBudget::roomWaitClock() - start >= 90ms);
        // Holding 512 bytes again stops the clock.
        arrived->take(512);
        start = ReplyBudget::roomWaitClock();
        runFor(100ms);
        QCOMPARE(ReplyBudget::roomWaitClock(), start);
        // Destroying the lease frees its room, and the clock runs.
        arrived.reset();
        runFor(100ms);
        QVERIFY(ReplyBudget::roomWaitClock() - start >= 90ms);

        // A 4096-byte budget, so a wait for two own rooms cannot be met at once.
        ReplyBudget::setLimit(4096);
        ReplyBudget::Lease waiting;
        QVERIFY(waiting.take(1024));
        waiting.setArrived();
        QObject context;
        bool ready = false;
        // Arrived and holding room, but itself waiting for room: it stops no clock, so the clock
        // runs.
        waiting.waitForRoom(2 * ReplyBudget::ownRoomBytes, &context, [&ready] { ready = true; });
        start = ReplyBudget::roomWaitClock();
        runFor(100ms);
        QVERIFY(ReplyBudget::roomWaitClock() - start >= 90ms);
        // stopWaiting reports true since a wait was pending; the lease then holds arrived room and
        // nothing else, so the clock stands still.
        QVERIFY(waiting.stopWaiting());
        start = ReplyBudget::roomWaitClock();
        runFor(100ms);
        QCOMPARE(ReplyBudget::roomWaitClock(), start);
        // Stopping the wait did not run the callback.
        QVERIFY(!ready);
    }

    // A compressed body waits for room as a plain one does, wherever in its coded bytes the budget
    // runs out, and comes out whole once there is room.
    void compressedBodyWaitsForRoom_data()
    {
        QTest::addColumn<qsizetype>("piece");
        QTest::newRow("byte by byte") << qsizetype(1);
        QTest::newRow("in pieces of 7 bytes") << qsizetype(7);
        // A piece of 0 is the whole rest of the reply in one read.
        QTest::newRow("at once") << qsizetype(0);
    }

    void compressedBodyWaitsForRoom()
    {
        QFETCH(qsizetype, piece);
        QByteArray text;
        // The text grows to at least one and a half own rooms, so its decoded body cannot fit in
        // its own room alone.
        for (int number = 0; text.size() < 3 * ReplyBudget::ownRoomBytes / 2; ++number) {
            text += QByteArray::number(qint64(number) * 7919 % 1000) + ',';
        }
        const QByteArray gzip = compressed(text, Compression::Gzip);
        const QByteArray reply
            = ok + "Content-Encoding: gzip\r\nContent-Length: " + QByteArray::number(gzip.size()) + "\r\n\r\n" + gzip;
        // The budget is one own room and 64 KiB.
        ReplyBudget::setLimit(ReplyBudget::ownRoomBytes + 64 * 1024);
        // Past the budget: the turn to go past it is the older reply's.
        auto older = std::make_unique<HttpReplyReader>(4 * ReplyBudget::ownRoomBytes);
        // older takes two own rooms, past the budget, with no end given: it holds the turn while
        // this reply reads.
        older->read(QByteArray(ok + "\r\n" + QByteArray(2 * ReplyBudget::ownRoomBytes, 'x')));

        HttpReplyReader reader(4 * ReplyBudget::ownRoomBytes);
        bool waited = false;
        // The position moves by what was taken, so bytes not taken before a wait are offered again
        // afterwards.
        for (qsizetype at = 0; at < reply.size();) {
            const QByteArrayView bytes
                = QByteArrayView(reply).sliced(at, std::min(piece > 0 ? piece : reply.size(), reply.size() - at));
            const qsizetype taken = reader.read(bytes);
            // Running out of room is never a failure, at any point in the coded bytes.
            QCOMPARE(reader.failure(), Failure::None);
            at += taken;
            // Fewer bytes taken than offered is how the reader says it stopped for room.
            if (taken < bytes.size()) {
                QVERIFY(reader.isWaitingForRoom());
                QObject context;
                bool ready = false;
                reader.waitForRoom(&context, [&ready] { ready = true; });
                // The older reply goes: the turn is then this one's, which may take up to its cap.
                older.reset();
                // The callback comes within 5 seconds of older going, and the loop offers the rest
                // again.
                QTRY_VERIFY_WITH_TIMEOUT(ready, 5000);
                waited = true;
            }
        }
        // For every piece size the budget must run out somewhere in the coded bytes, or the wait
        // would not be tested.
        QVERIFY(waited);
        QVERIFY(reader.isComplete());
        // Decoded across the wait, the body is the whole text.
        QCOMPARE(reader.takeBody(), text);
    }

    // A stream never goes past the budget and its own room, however old: it waits like any younger
    // reply, and reads on once its reader has taken what it held.
    void streamWaitsWithinTheBudget()
    {
        // A 64 KiB budget, spent by this one stream.
        ReplyBudget::setLimit(64 * 1024);
        HttpReplyReader stream = HttpReplyReader::streamed();
        // A head with no length: the body runs to the end and comes through readShared.
        stream.read(QByteArray(ok + "\r\n"));
        const QByteArray piece(48 * 1024, 's');
        qint64 held = 0;
        // Pieces of 48 KiB are read until one is not taken whole.
        while (true) {
            const qsizetype taken = stream.readShared(piece);
            held += taken;
            // Even as the only and oldest reply, a stream never holds more than its own room.
            QVERIFY(held <= ReplyBudget::ownRoomBytes);
            if (taken < piece.size()) {
                break;
            }
        }
        // It stopped within one piece of its own room: less than 48 KiB of room was left when a
        // piece was refused.
        QVERIFY(held > ReplyBudget::ownRoomBytes - piece.size());
        QVERIFY(stream.isWaitingForRoom());
        // takeBody hands on all it holds, which is exactly what was taken.
        QCOMPARE(stream.takeBody().size(), held);
        // With what it held taken, the stream reads a whole piece again without any waitForRoom
        // callback.
        QCOMPARE(stream.readShared(piece), piece.size());
    }
};

// A main without a GUI: there is still an event loop, which the waits for room and the QTRY macros
// use.
QTEST_GUILESS_MAIN(TestHttpReplyReader)
#include "tst_http_reply_reader.moc"
