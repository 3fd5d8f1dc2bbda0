#pragma once

#include <QString>

// What the station list tells when the saved stations database does not take a change: in words,
// what did not happen, what is kept, and why; never the database's own text alone.
namespace SavedStationsMessages {

// Why no change is saved while the database can only be read (a clause, without a full stop).
QString readOnly();

// The message of a change the database did not take: what did not happen, what is kept, and why.
// When the database was opened for reading only, that is the reason given; otherwise it is the
// database's own text (a full disk, a damaged file).
QString notSaved(const QString &happened, const QString &kept, const QString &failure, bool readOnly);

} // namespace SavedStationsMessages
