#pragma once

#include <QString>

namespace Tools {

// Every run of white space becomes one blank; white space at both ends is removed.
QString removeWhiteSpace(const QString &text);

} // namespace Tools
