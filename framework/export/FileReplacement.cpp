#include "framework/export/FileReplacement.h"

#include "framework/export/ExportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace norva::framework {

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

} // namespace

FileReplacement::FileReplacement(const QString& target)
    : m_target(QFileInfo(target).absoluteFilePath()) {
    const QFileInfo info(m_target);
    // Hidden, and named after the target, so that one left by a crash says what it was.
    QTemporaryFile file(info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() +
                                                    QStringLiteral(".XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open())
        throw ExportError::cannotCreate(m_target, file.errorString());
    m_temporary = file.fileName();
}

FileReplacement::~FileReplacement() {
    if (!m_committed)
        QFile::remove(m_temporary);
}

void FileReplacement::commit() {
    const QFileInfo existing(m_target);
    QFile::setPermissions(m_temporary,
                          existing.exists() ? existing.permissions() : newFilePermissions());
    // rename() replaces an existing target in one step; QFile::rename would refuse it.
    if (std::rename(QFile::encodeName(m_temporary).constData(),
                    QFile::encodeName(m_target).constData()) != 0) {
        const int error = errno;
        throw ExportError::cannotWrite(m_target, QString::fromLocal8Bit(std::strerror(error)));
    }
    m_committed = true;
}

} // namespace norva::framework
