#pragma once

#include <QString>

// Where the application keeps its files: the "stelvane" folder in the user's documents folder.
namespace AppPaths {

// The user's documents folder, or the folder set by setDocumentsRoot (tests point it at a temporary folder).
QString documents();

// "<documents>/stelvane".
QString root();

// A sub-folder of root(), created when missing; empty when it cannot be created.
QString subFolder(const QString &name);

// Replaces the documents folder; an empty path restores the user's documents folder.
void setDocumentsRoot(const QString &documentsFolder);

// The application's cache folder (files that can be fetched again, as map tiles), or the folder set
// by setCacheRoot.
QString cache();

// Replaces the cache folder; an empty path restores the application's own.
void setCacheRoot(const QString &cacheFolder);

} // namespace AppPaths
