#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace norva::testsupport {

// A limit on the size of the files this process writes, as `ulimit -f` sets it: a write past it
// fails as on a full file system (SIGXFSZ ignored, so the write returns an error instead of
// killing the process). Lifted again when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_signal = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    sighandler_t m_signal;
};

} // namespace norva::testsupport
