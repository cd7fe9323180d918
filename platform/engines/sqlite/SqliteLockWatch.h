#pragma once

struct sqlite3;

namespace norva::platform::db {

// Whether this process still holds SQLite's locks on a database file in write-ahead-log mode:
// the shared lock on the file and the one on its -shm that tell every other process the log is
// in use. POSIX locks belong to the process, not to a descriptor: anything in the process that
// opens one of those files and closes it again (a file dialog typing the files of the folder by
// their content, a backup copy) drops them without SQLite knowing, and the next process that
// closes its connection checkpoints and deletes the log this one goes on writing into: its
// commits are lost, and its own checkpoint at exit writes stale pages over the file.
//
// The kernel shows the locks on each open descriptor (/proc/self/fdinfo). Where it shows none
// (another system, an older kernel) nothing is checked: the watch arms itself only once it has
// seen them held.
class SqliteLockWatch {
public:
    explicit SqliteLockWatch(sqlite3* handle)
        : m_handle(handle) {}

    // Throws SqlError when the locks are gone, after telling SQLite not to checkpoint or delete
    // the log when the connection closes (the log may by then be another process's).
    void check();

private:
    sqlite3* m_handle;
    bool m_armed = false;
    bool m_lost = false;
};

} // namespace norva::platform::db
