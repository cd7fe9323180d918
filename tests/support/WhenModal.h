#pragma once

#include <QString>
#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace norva::testsupport {

// Runs an action once, from inside the modal loop, on the first modal window that shows (with
// this objectName, when one is given). Stops looking when it goes.
class WhenModal {
public:
    explicit WhenModal(std::function<void(QWidget*)> action, QString objectName = QString());
    ~WhenModal();
    WhenModal(const WhenModal&) = delete;
    WhenModal& operator=(const WhenModal&) = delete;

    bool ran() const { return m_ran; }

private:
    void poll();

    std::function<void(QWidget*)> m_action;
    QString m_name;
    std::unique_ptr<QTimer> m_timer;
    bool m_ran = false;
};

} // namespace norva::testsupport
