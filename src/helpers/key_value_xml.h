#pragma once

#include "common/result.h"
#include "database/db_key_value.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A rating table exported as XML: every `WholeTable` element, at any depth, holds its points as
// direct `Point` children with a `Level` attribute and a `Discharge` or `Capacity` attribute
// (`Discharge` wins when both are there). The points of all tables form one list in document order.
namespace KeyValueXml {

// Larger files are refused before they are read: a table of a million points stays far below.
inline constexpr qint64 maximumFileBytes = 64 * 1024 * 1024;

struct Reading
{
    QList<DBKeyValue> points;
    // False when a point had neither value attribute: the reading stopped there and its points
    // are not a table.
    bool complete = true;
};

// Reads the file whole as UTF-8. Fails with a text for the user when the file cannot be read, is
// too large, is not UTF-8 or not well-formed XML, holds a document type (DTD) or another markup
// declaration anywhere, nests elements or gives an element attributes past BoundedXmlReader's
// bounds, or a point's number is missing or not a finite number written with a point as decimal
// separator. Time is linear in the file's size.
Result<Reading> readFile(const QString &path);
Result<Reading> read(const QByteArray &document);

} // namespace KeyValueXml
