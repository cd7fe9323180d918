#include "platform/engines/sqlite/SqliteLockWatch.h"

#include "platform/sql/SqlError.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace norva::platform::db {

namespace {

bool inWalMode(sqlite3* handle) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA main.journal_mode", -1, &st, nullptr) != SQLITE_OK)
        return false;
    bool wal = false;
    if (sqlite3_step(st) == SQLITE_ROW) {
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        wal = mode && qstricmp(mode, "wal") == 0;
    }
    sqlite3_finalize(st);
    return wal;
}

// Reading /proc/self/fdinfo opens only that file, never the watched ones.
bool showsLock(const char* fd) {
    QFile info(QStringLiteral("/proc/self/fdinfo/") + QLatin1String(fd));
    if (!info.open(QIODevice::ReadOnly))
        return false;
    return info.readAll().contains("\nlock:");
}

enum class Locks { Held, Gone, Unknown };

// The locks of the process on a file in write-ahead-log mode and on its -shm, by every
// descriptor of the process that refers to either.
Locks locksOn(const QByteArray& database) {
    struct Watched {
        QByteArray path;
        struct stat st {};
        bool exists = false;
        bool open = false;
        bool locked = false;
    } files[2];
    files[0].path = database;
    files[1].path = database + "-shm";
    for (Watched& f : files)
        f.exists = ::stat(f.path.constData(), &f.st) == 0;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return Locks::Unknown;
    while (const dirent* e = ::readdir(dir)) {
        struct stat st {};
        if (e->d_name[0] == '.' ||
            ::stat((QByteArray("/proc/self/fd/") + e->d_name).constData(), &st) != 0)
            continue;
        for (Watched& f : files) {
            if (f.exists && st.st_dev == f.st.st_dev && st.st_ino == f.st.st_ino) {
                f.open = true;
                // Every descriptor of the file shows the process's locks on it.
                f.locked = f.locked || showsLock(e->d_name);
            }
        }
    }
    ::closedir(dir);
    bool held = false;
    for (const Watched& f : files) {
        if (!f.open)
            continue; // an exclusive-mode log keeps no -shm
        if (!f.locked)
            return Locks::Gone;
        held = true;
    }
    return held ? Locks::Held : Locks::Unknown;
}

} // namespace

void SqliteLockWatch::check() {
    if (!m_lost) {
        const char* name = sqlite3_db_filename(m_handle, "main");
        if (!name || !*name || !inWalMode(m_handle))
            return;
        switch (locksOn(QByteArray(name))) {
        case Locks::Held:
            m_armed = true;
            return;
        case Locks::Unknown:
            return;
        case Locks::Gone:
            if (!m_armed)
                return;
            break;
        }
        m_lost = true;
        // Closing must neither checkpoint this connection's view of the log over the file nor
        // delete a log that may be another process's by now.
        sqlite3_db_config(m_handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    throw SqlError(
        QStringLiteral(
            "O programa perdeu o controle do arquivo do banco de dados \"%1\": algo fora do "
            "banco abriu e fechou o arquivo, e outro programa pode apagar o registro de "
            "gravações ainda em uso. Nada foi gravado. Feche o programa e abra-o de novo.")
            .arg(QString::fromUtf8(sqlite3_db_filename(m_handle, "main"))));
}

} // namespace norva::platform::db
