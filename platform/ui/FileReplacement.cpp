#include "platform/ui/FileReplacement.h"

#include "platform/ui/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norva::platform::ui {

namespace {

// What a file created now gets: read and write for all, less the process's mask.
QFile::Permissions newFilePermissions() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFile::Permissions p;
    if (mode & S_IRUSR)
        p |= QFile::ReadOwner | QFile::ReadUser;
    if (mode & S_IWUSR)
        p |= QFile::WriteOwner | QFile::WriteUser;
    if (mode & S_IRGRP)
        p |= QFile::ReadGroup;
    if (mode & S_IWGRP)
        p |= QFile::WriteGroup;
    if (mode & S_IROTH)
        p |= QFile::ReadOther;
    if (mode & S_IWOTH)
        p |= QFile::WriteOther;
    return p;
}

// Nobody may write it: no write bit at all (which even the administrator's access check would
// pass over), or none for this user.
bool readOnly(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
           ::access(path.constData(), W_OK) != 0;
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// fsync of a file or folder by path; the error number, or 0.
int syncPath(const QByteArray& path, int flags) {
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

} // namespace

FileReplacement::FileReplacement(const QString& target)
    : m_target(QFileInfo(target).absoluteFilePath()) {
    if (readOnly(QFile::encodeName(m_target)))
        throw FileError::readOnly(m_target);
    const QFileInfo info(m_target);
    // Hidden, and named after the target, so that one left by a crash says what it was.
    QTemporaryFile file(info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() +
                                                    QStringLiteral(".XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open())
        throw FileError::cannotCreate(m_target, file.errorString());
    m_temporary = file.fileName();
}

FileReplacement::~FileReplacement() {
    if (!m_committed)
        QFile::remove(m_temporary);
}

void FileReplacement::commit() {
    const QByteArray temporary = QFile::encodeName(m_temporary);
    const QByteArray target = QFile::encodeName(m_target);
    // On the disk before it takes the target's name: a crash right after the rename must not
    // leave an empty file where the old one was.
    if (const int error = syncPath(temporary, O_RDONLY))
        throw FileError::cannotWrite(m_target, systemError(error));
    // Made read-only while the file was being written.
    if (readOnly(target))
        throw FileError::readOnly(m_target);
    const QFileInfo existing(m_target);
    QFile::setPermissions(m_temporary,
                          existing.exists() ? existing.permissions() : newFilePermissions());
    // rename() replaces an existing target in one step; QFile::rename would refuse it.
    if (std::rename(temporary.constData(), target.constData()) != 0)
        throw FileError::cannotWrite(m_target, systemError(errno));
    m_committed = true;
    // The rename itself reaches the disk with the folder; a folder that cannot be flushed (some
    // network file systems) still holds the complete file.
    syncPath(QFile::encodeName(existing.absolutePath()), O_RDONLY | O_DIRECTORY);
}

} // namespace norva::platform::ui
