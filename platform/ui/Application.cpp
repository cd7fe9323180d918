/*
 * Keeps the module's single application object between init() and finalize(), and turns exceptions
 * caught around handlers into something the user sees. A caught error enters through
 * handleCurrentException(), which passes it to dispatch() while the object exists and shows the
 * plain box otherwise. dispatch() queues errors and works through them one at a time, so a handler
 * is not entered again while it is still running. At the end the owned objects go first, then the
 * hidden window, and a QApplication created here goes last.
 */
#include "platform/ui/Application.h"

#include "platform/ui/Abort.h"
#include "platform/ui/ExceptionText.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QWidget>
#include <stdexcept>

namespace norva::platform::ui {

namespace {

Application* g_instance = nullptr;

// QApplication keeps references to these for its whole life.
int g_argc = 1;
// Writable arrays, because QApplication takes a non-const argv and may remove arguments from it.
char g_arg0[] = "norva";
char* g_argv[] = {g_arg0, nullptr};

} // namespace

Application::Application() {
    setObjectName(QStringLiteral("Application"));
    if (!QCoreApplication::instance())
        m_ownQApp = std::make_unique<QApplication>(g_argc, g_argv);
    else if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("O processo não tem suporte a janelas (QApplication ausente).");
}

Application::~Application() {
    // Last created first, as the forms may refer to the ones created before them.
    while (!m_owned.isEmpty()) {
        // The entry leaves the list before its object is destroyed, so anything registered by that
        // destruction is picked up by the next pass. The pointer is null when the object was
        // already destroyed elsewhere.
        QPointer<QObject> object = m_owned.takeLast();
        if (object)
            destroyObject(object);
    }
    delete m_mainWindow.data();
}

void Application::init() {
    // If the constructor throws, g_instance stays null and a later init() tries again.
    if (!g_instance)
        g_instance = new Application();
}

void Application::finalize() {
    if (!g_instance)
        return;
    // Taken out first so that the QApplication outlives the whole object: widgets must be gone
    // before it is. g_instance is cleared only after the delete, so errors raised by closing forms
    // still find their handler.
    std::unique_ptr<QApplication> ownQApp = std::move(g_instance->m_ownQApp);
    delete g_instance;
    g_instance = nullptr;
    ownQApp.reset();
}

Application* Application::instance() {
    return g_instance;
}

QWidget* Application::ensureMainWindow() {
    // The pointer clears itself if the window is destroyed elsewhere; the next call then builds a
    // new one.
    if (!m_mainWindow) {
        m_mainWindow = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        m_mainWindow->setObjectName(QStringLiteral("ApplicationWindow"));
        m_mainWindow->setAttribute(Qt::WA_QuitOnClose, false);
        m_mainWindow->setAttribute(Qt::WA_DontShowOnScreen, true);
    }
    return m_mainWindow;
}

void Application::setExceptionHandler(ExceptionHandler handler) {
    m_handler = std::move(handler);
}

void Application::own(QObject* object) {
    if (object && !m_owned.contains(object))
        m_owned.append(object);
}

void Application::release(QObject* object) {
    if (!object)
        return;
    // Both branches end in deleteLater(), so a handler may release the very object it is running
    // in. A form then runs its own destruction steps when the deferred delete arrives.
    if (auto* form = qobject_cast<Form*>(object))
        form->release();
    else
        object->deleteLater();
}

void Application::processMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Application::destroyObject(QObject* object) {
    if (auto* form = qobject_cast<Form*>(object))
        destroyForm(form);
    else
        delete object;
}

void Application::handleCurrentException(QObject* sender) noexcept {
    // Null when called outside a catch block, and then there is nothing to route.
    std::exception_ptr error = std::current_exception();
    if (!error)
        return;
    if (g_instance) {
        g_instance->dispatch(sender, error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const Abort&) {
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        showException(std::runtime_error("Erro desconhecido."));
    }
}

void Application::dispatch(QObject* sender, std::exception_ptr error) noexcept {
    // An error can arrive here while the handler is still running, for instance from an event loop
    // it opened. If B arrives while A is being handled, B is only queued; the outer call takes it
    // once A's handler returns.
    if (m_inHandler) {
        m_pending.append({QPointer<QObject>(sender), error});
        return;
    }
    m_inHandler = true;
    m_pending.append({QPointer<QObject>(sender), error});
    while (!m_pending.isEmpty()) {
        // The sender is held weakly: if it is destroyed while its error waits, the handler gets
        // nullptr.
        auto [from, next] = m_pending.takeFirst();
        // The inner try sorts the original error, the outer one catches what the handler throws.
        // Without the outer one, a failing handler would end the process, as this method is
        // noexcept.
        try {
            try {
                std::rethrow_exception(next);
            } catch (const Abort&) {
            } catch (const std::exception& e) {
                if (m_handler)
                    m_handler(from.data(), e);
                else
                    showException(e);
            } catch (...) {
                const std::runtime_error unknown("Erro desconhecido.");
                if (m_handler)
                    m_handler(from.data(), unknown);
                else
                    showException(unknown);
            }
        } catch (const Abort&) {
        } catch (const std::exception& inner) {
            // The handler itself failed: the plain box is the last resort.
            showException(inner);
        } catch (...) {
            showException(std::runtime_error("Erro desconhecido."));
        }
    }
    m_inHandler = false;
}

void Application::showException(const std::exception& e) noexcept {
    try {
        const QString title = g_instance ? g_instance->title() : QStringLiteral("Erro");
        Messages::show(MessageType::Error, exceptionText(e), MessageButtons::Ok, title);
    } catch (...) {
        // Nothing sensible is left to report with.
    }
}

} // namespace norva::platform::ui
