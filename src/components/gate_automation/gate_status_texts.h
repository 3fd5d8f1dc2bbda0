#pragma once

#include <QList>
#include <QString>

// What the gate controller's issue and movement codes mean, in the current language.
namespace GateStatusTexts {

// The text of one "system_issues" code (0 "Normal", 1..11 faults); empty for any other code.
QString issueText(int code);
// The texts of the known issue codes in list order, one per line; empty when none is known.
QString systemStatusText(const QList<int> &codes);
// The text of a "gate_status" code (0 on hold, 1 opening, 2 closing, 4 at the bottom, 8 at the
// top); empty for any other value.
QString gateStatusText(int code);

} // namespace GateStatusTexts
