#pragma once

#include <QString>
#include <memory>

class QTimer;

namespace norva::testsupport {

// Guards a test that runs modal loops: when a modal window (or pop-up menu) is still open after
// the timeout, the test fails and the windows are closed, so a missed close ends in a failure
// instead of a hang. Active for its lifetime.
class ModalWatchdog {
public:
    explicit ModalWatchdog(int timeoutMs = 10000);
    ~ModalWatchdog();
    ModalWatchdog(const ModalWatchdog&) = delete;
    ModalWatchdog& operator=(const ModalWatchdog&) = delete;

    bool fired() const { return m_fired; }
    // Gives a long test's next step the whole timeout again.
    void restart();

private:
    void bite();

    std::unique_ptr<QTimer> m_timer;
    bool m_fired = false;
};

} // namespace norva::testsupport
