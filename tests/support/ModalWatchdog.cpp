/*
 * Checks from a repeating timer, inside whatever event loop is running, for a modal window or
 * pop-up left open. The first one found is reported as a test failure, and closing goes on at each
 * tick.
 */
#include "tests/support/ModalWatchdog.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace norva::testsupport {

ModalWatchdog::ModalWatchdog(int timeoutMs)
    : m_timer(std::make_unique<QTimer>()) {
    m_timer->setInterval(timeoutMs);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { bite(); });
    m_timer->start();
}

ModalWatchdog::~ModalWatchdog() = default;

void ModalWatchdog::restart() {
    m_timer->start();
}

void ModalWatchdog::bite() {
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* modal = QApplication::activeModalWidget();
    if (!popup && !modal)
        return;
    // Only the first catch is reported; later ticks just close what is left.
    if (!m_fired) {
        QWidget* w = modal ? modal : popup;
        ADD_FAILURE() << "modal window left open: " << w->metaObject()->className() << " \""
                      << w->objectName().toStdString() << "\" titled \""
                      << w->windowTitle().toStdString() << "\"";
    }
    m_fired = true;
    // Keep closing until nothing modal is left; the loop of each ends on hide.
    if (popup)
        popup->close();
    if (modal)
        modal->hide();
    // Ticks every 50 ms from here on, so nested windows close quickly one after another.
    m_timer->setInterval(50);
}

} // namespace norva::testsupport
