#pragma once

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace norva::platform::soap {

// Locking for a registry whose writers only append to a pending list and whose lookup indexes
// are brought up to date by the next reader. Writers take only the cheap append lock; readers
// share the index lock; whoever needs both takes the index lock first. A write racing with a
// read may or may not be seen by it; one that happened before it (on this thread or handed
// over) always is.
class PendingIndexLock {
public:
    // Runs `write` under the append lock; what it appended is pending afterwards.
    template <typename F> void append(F&& write) {
        std::lock_guard lock(m_appendLock);
        write();
        m_hasPending.store(true, std::memory_order_release);
    }
    // Holds the append lock over a run of writes, which are pending once it goes: a unit makes
    // hundreds of registrations in a row while the module loads, and one lock for all of them
    // costs less than one each. Nothing else of the registry may be called on this thread
    // while it lives.
    class Batch {
    public:
        explicit Batch(PendingIndexLock& locks)
            : m_locks(locks)
            , m_lock(locks.m_appendLock) {}
        // Still under the lock, as append() marks its write.
        ~Batch() { m_locks.m_hasPending.store(true, std::memory_order_release); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PendingIndexLock& m_locks;
        std::lock_guard<std::mutex> m_lock;
    };
    // Runs `write` under the append lock without making anything pending (reserving room).
    template <typename F> void withAppendLock(F&& write) {
        std::lock_guard lock(m_appendLock);
        write();
    }
    // A shared lock on indexes that are up to date: `index` first folds in what is pending,
    // holding both locks exclusively.
    template <typename F> std::shared_lock<std::shared_mutex> read(F&& index) const {
        if (m_hasPending.load(std::memory_order_acquire)) {
            std::unique_lock exclusive(m_indexLock);
            std::lock_guard appendLock(m_appendLock);
            index();
            m_hasPending.store(false, std::memory_order_relaxed);
        }
        return std::shared_lock(m_indexLock);
    }
    // Runs `reset` holding both locks exclusively; it tells whether it left anything pending.
    template <typename F> void exclusive(F&& reset) {
        std::unique_lock lock(m_indexLock);
        std::lock_guard appendLock(m_appendLock);
        const bool pending = reset();
        m_hasPending.store(pending, std::memory_order_relaxed);
    }

private:
    mutable std::shared_mutex m_indexLock;
    mutable std::mutex m_appendLock;
    mutable std::atomic<bool> m_hasPending{false};
};

} // namespace norva::platform::soap
