#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

class QApplication;
class QWidget;

namespace norva::platform::ui {

// The module's own application object. It owns the module's shared forms (destroyed last first
// when it goes), keeps a hidden main window once asked for one, and is where every exception that
// escapes a handler ends: the installed exception handler, or a plain error box before one is
// installed. A QApplication is created only when the host process has none.
class Application : public QObject {
    Q_OBJECT

public:
    using ExceptionHandler = std::function<void(QObject* sender, const std::exception& e)>;

    // Creates the application object (and a QApplication when the process has none). Calling it
    // again while one exists does nothing.
    static void init();
    // Destroys the owned objects, the hidden window, the application object and, if it was ours,
    // the QApplication.
    static void finalize();
    // The application object, or nullptr outside init()/finalize().
    static Application* instance();

    // Creates the hidden main window if there is none yet, and returns it.
    QWidget* ensureMainWindow();
    QWidget* mainWindow() const { return m_mainWindow; }
    bool ownsQApplication() const { return m_ownQApp != nullptr; }

    // An empty handler brings back the plain error box.
    void setExceptionHandler(ExceptionHandler handler);
    bool hasExceptionHandler() const { return static_cast<bool>(m_handler); }

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // The object is destroyed with the application object unless something destroys it first.
    void own(QObject* object);
    // Destroys the object once the event being handled now has been handled.
    static void release(QObject* object);
    // Handles every event waiting in the queue, then returns.
    static void processMessages();

    // Call from a catch block: routes the exception being handled to the exception handler and
    // drops a silent abort. Never throws. Errors raised while the handler runs wait for it to
    // return and are then handled in turn.
    static void handleCurrentException(QObject* sender) noexcept;
    // The plain error box.
    static void showException(const std::exception& e) noexcept;

private:
    Application();
    ~Application() override;
    void dispatch(QObject* sender, std::exception_ptr error) noexcept;
    static void destroyObject(QObject* object);

    ExceptionHandler m_handler;
    QString m_title = QStringLiteral("Erro");
    QList<QPointer<QObject>> m_owned;
    QPointer<QWidget> m_mainWindow;
    std::unique_ptr<QApplication> m_ownQApp;
    bool m_inHandler = false;
    QList<QPair<QPointer<QObject>, std::exception_ptr>> m_pending;
};

} // namespace norva::platform::ui
