#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The "msg" of a logger's refusal, read by the document's structure in one pass: only the top-level
// "msg" is kept, and of it only what a message can show, so a refusal whose body is a long document
// costs its length to read and no more memory than its text. The whole document must still be JSON
// (UTF-8, nested at most JsonRead::maximumDepth deep), as when it was parsed whole.
namespace RefusalMessage {

// The text a refusal shows: its "msg" as it is when it is a string, the JSON of any other value,
// cut to Tools::maximumShownTextLength; none when the document is not an object or has no "msg", or
// a null one. Fails when the text is not JSON.
Result<std::optional<QString>> read(const QByteArray &utf8);

} // namespace RefusalMessage
