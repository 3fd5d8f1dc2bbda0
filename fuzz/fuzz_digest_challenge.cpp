// Feeds arbitrary bytes, read as a camera's WWW-Authenticate value, to the digest answer. It may
// answer nothing; an answer must be a digest answer, hold neither the password nor a line break
// the challenge did not have, and read as a challenge again it must give the same answer: what it
// quotes reads back as it was.

#include "api/http/digest_authorization.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace digestChallengeFuzz {

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

QByteArray answer(const QByteArray &challenge)
{
    // A user name and a path that need quoting; a password that no answer may show.
    return digestAuthorization(challenge, "GET", "/cgi-bin/mjpg/video.cgi?subtype=1&x=\"a\\b\"",
        QStringLiteral("ad\"min\\"), QStringLiteral("p4ss-W0rd-never-shown"), "0a4f113b");
}

int run(const std::uint8_t *data, std::size_t size)
{
    const QByteArray challenge(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QByteArray header = answer(challenge);
    if (header.isEmpty()) {
        return 0;
    }
    require(header.startsWith("Digest username=\"ad\\\"min\\\\\", realm=\""));
    require(!header.contains("p4ss-W0rd-never-shown"));
    for (const char lineBreak : { '\r', '\n' }) {
        require(challenge.contains(lineBreak) || !header.contains(lineBreak));
    }
    require(answer(header) == header);
    return 0;
}

} // namespace digestChallengeFuzz

#ifndef STELVANE_FUZZ_BODIES_ONLY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return digestChallengeFuzz::run(data, size);
}
#endif
