#pragma once

#include <QFileDevice>
#include <QList>
#include <QString>

#include <utility>

// Takes the write permission away from files and folders for as long as it lives, and gives it
// back afterwards. A test run by root would still write there: for root, the calling thread also
// gives up its power to override file permissions meanwhile. holds() tells whether writing is
// refused now; a test that needs it skips otherwise.
class WriteProtection
{
public:
    explicit WriteProtection(const QList<QString> &paths);
    ~WriteProtection();
    WriteProtection(const WriteProtection &) = delete;
    WriteProtection &operator=(const WriteProtection &) = delete;

    // Whether a new file can no longer be made in the protected folder (or the file opened for
    // writing).
    bool holds() const;

private:
    QList<std::pair<QString, QFileDevice::Permissions>> m_saved;
    bool m_overrideGivenUp = false;
};
