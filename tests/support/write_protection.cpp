/*
 * Removes every write bit from the given paths and restores the saved permissions in the
 * destructor. On Linux, a process running as root also drops the thread's effective
 * permission-override capabilities, and gets them back before the permissions are restored.
 * holds() tests by actually writing: a probe file in a folder, or opening a file for reading and
 * writing.
 */
#include "write_protection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

constexpr QFileDevice::Permissions writePermissions
    = QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;

#ifdef Q_OS_LINUX
// Switches the calling thread's overrides of file permissions off or back on. Only the effective
// set changes, so they can come back.
bool setPermissionOverrides(bool on)
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2] {};
    if (syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER }) {
        // Capabilities sit in two 32-bit words: the number divided by 32 picks the word, and the
        // remainder picks the bit.
        const unsigned bit = 1u << (capability % 32);
        __user_cap_data_struct &word = data[capability / 32];
        // Switching on only raises a bit that is in the permitted set, and switching off clears it
        // in any case.
        word.effective = on ? (word.effective | (word.permitted & bit)) : (word.effective & ~bit);
    }
    return syscall(SYS_capset, &header, data) == 0;
}
#endif

} // namespace

WriteProtection::WriteProtection(const QList<QString> &paths)
{
    for (const QString &path : paths) {
        const QFileDevice::Permissions permissions = QFile::permissions(path);
        m_saved.append({ path, permissions });
        QFile::setPermissions(path, permissions & ~writePermissions);
    }
#ifdef Q_OS_LINUX
    if (geteuid() == 0) {
        // Only a successful drop is remembered, so the destructor raises again only what was
        // lowered here.
        m_overrideGivenUp = setPermissionOverrides(false);
    }
#endif
}

WriteProtection::~WriteProtection()
{
#ifdef Q_OS_LINUX
    if (m_overrideGivenUp) {
        setPermissionOverrides(true);
    }
#endif
    for (const auto &[path, permissions] : std::as_const(m_saved)) {
        QFile::setPermissions(path, permissions);
    }
}

bool WriteProtection::holds() const
{
    for (const auto &[path, permissions] : m_saved) {
        if (QFileInfo(path).isDir()) {
            QFile probe(QDir(path).filePath(QStringLiteral(".write-probe")));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.close();
                probe.remove();
                return false;
            }
        } else if (QFile file(path); file.open(QIODevice::ReadWrite)) {
            return false;
        }
    }
    // With no paths, nothing is protected, and the answer is false.
    return !m_saved.isEmpty();
}
