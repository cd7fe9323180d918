/*
 * A 5 ms timer keeps firing inside a dialog's nested event loop, so the action can drive the
 * dialog while the code that opened it is still blocked.
 */
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace norva::testsupport {

WhenModal::WhenModal(std::function<void(QWidget*)> action, QString objectName)
    : m_action(std::move(action))
    , m_name(std::move(objectName))
    , m_timer(std::make_unique<QTimer>()) {
    m_timer->setInterval(5);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { poll(); });
    m_timer->start();
}

WhenModal::~WhenModal() = default;

void WhenModal::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (!m_name.isEmpty() && modal->objectName() != m_name)
        return;
    // Stopped before the action runs: an action that spins its own event loop would otherwise be
    // polled into a second run.
    m_timer->stop();
    m_ran = true;
    m_action(modal);
}

} // namespace norva::testsupport
