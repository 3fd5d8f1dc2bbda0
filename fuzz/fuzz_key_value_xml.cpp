// Feeds arbitrary bytes, read as a rating table's XML file, to the table reader. It may refuse;
// a refusal is a message short enough to show, and a reading holds only finite numbers, none
// when it is not complete.

#include "helpers/key_value_xml.h"
#include "helpers/tools.h"

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace keyValueXmlFuzz {

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// The line number and the reason around what a message may quote.
constexpr qsizetype longestMessage = Tools::maximumShownTextLength + 200;

int run(const std::uint8_t *data, std::size_t size)
{
    const Result<KeyValueXml::Reading> reading
        = KeyValueXml::read(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!reading) {
        require(!reading.error().isEmpty() && reading.error().size() <= longestMessage);
        return 0;
    }
    require(reading->complete || reading->points.isEmpty());
    for (const DBKeyValue &point : reading->points) {
        require(std::isfinite(point.key) && std::isfinite(point.value));
    }
    return 0;
}

} // namespace keyValueXmlFuzz

#ifndef STELVANE_FUZZ_BODIES_ONLY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return keyValueXmlFuzz::run(data, size);
}
#endif
