/*
 * Exercises the application object: its lifetime, the route an error takes, and the forms it owns.
 * The fixture wraps each test in Application::init() and finalize(), on top of a QApplication that
 * exists already. Errors start in a guarded() call or in a slot attached with the ui connect(),
 * and end in the installed handler, in a scripted message box or, for an abort, nowhere. A test
 * that calls finalize() in its own body calls init() again, so that TearDown() has an application
 * object to end.
 */
#include "tests/support/ModalWatchdog.h"
#include "tests/support/ScriptedMessages.h"

#include "platform/ui/Abort.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace norva::platform::ui;
using norva::testsupport::ScriptedMessages;

namespace {

struct Caught {
    // Stays null for errors raised through guarded(nullptr, ...).
    QObject* sender = nullptr;
    QString text;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::init(); }
    void TearDown() override { Application::finalize(); }

    // Installs a handler that records what reaches it.
    void record() {
        // The lambda writes into the fixture through `this`; TearDown() ends the application
        // object before the fixture's members are destroyed.
        Application::instance()->setExceptionHandler(
            [this](QObject* sender, const std::exception& e) {
                caught.push_back({sender, QString::fromUtf8(e.what())});
            });
    }

    std::vector<Caught> caught;
};

TEST_F(ApplicationTest, UsesTheHostsQApplicationAndKeepsOneHiddenWindow) {
    Application* app = Application::instance();
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(app->ownsQApplication());
    EXPECT_EQ(app->mainWindow(), nullptr);
    QWidget* window = app->ensureMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(app->ensureMainWindow(), window);
    EXPECT_FALSE(window->isVisible());
    // After this call neither `app` nor `window` may be used; the borrowed QApplication has to
    // survive it.
    Application::finalize();
    EXPECT_EQ(Application::instance(), nullptr);
    EXPECT_NE(QApplication::instance(), nullptr);
    Application::init();
}

TEST_F(ApplicationTest, ErrorInAConnectedHandlerReachesTheInstalledHandlerWithItsSender) {
    record();
    QPushButton button;
    button.setObjectName(QStringLiteral("B_Teste"));
    // click() emits the signal synchronously, so the exception has to be caught around the lambda,
    // before it unwinds into Qt's signal code. That also means `caught` is filled by the time
    // click() returns.
    norva::platform::ui::connect(&button, &QPushButton::clicked, &button,
                                 [] { throw std::runtime_error("ORA-00001: unique constraint"); });
    button.click();
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0].sender, &button);
    EXPECT_EQ(caught[0].text, QStringLiteral("ORA-00001: unique constraint"));
}

TEST_F(ApplicationTest, SilentAbortShowsNothingAndReachesNoHandler) {
    {
        // The block ends the script before record() runs, so the first abort is tried with no
        // handler installed and the second with one.
        ScriptedMessages noMessages; // any box at all would fail the test
        QPushButton button;
        norva::platform::ui::connect(&button, &QPushButton::clicked, &button,
                                     [] { silentAbort(); });
        button.click();
    }
    record();
    guarded(nullptr, [] { throw Abort(); });
    EXPECT_TRUE(caught.empty());
}

TEST_F(ApplicationTest, BeforeAHandlerIsInstalledThePlainErrorBoxShowsTheText) {
    ScriptedMessages messages;
    messages.expect(MessageType::Error, QStringLiteral("Falha ao gravar: ação inválida"),
                    MessageResult::Ok, MessageButtons::Ok);
    guarded(nullptr, [] { throw std::runtime_error("Falha ao gravar: ação inválida"); });
    EXPECT_EQ(messages.pending(), 0);
}

TEST_F(ApplicationTest, ExceptionsThatAreNotStdExceptionsAreReportedToo) {
    record();
    // An int has no what(), yet the handler takes a std::exception, so the error must arrive
    // wrapped with a substitute text.
    guarded(nullptr, [] { throw 42; });
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0].text, QStringLiteral("Erro desconhecido."));
}

TEST_F(ApplicationTest, AFailingHandlerFallsBackToThePlainBox) {
    Application::instance()->setExceptionHandler(
        [](QObject*, const std::exception&) { throw std::runtime_error("conexão perdida"); });
    ScriptedMessages messages;
    // The box carries the error thrown by the handler, not "primeiro erro", which the handler was
    // given.
    messages.expect(MessageType::Error, QStringLiteral("conexão perdida"));
    guarded(nullptr, [] { throw std::runtime_error("primeiro erro"); });
}

TEST_F(ApplicationTest, AnErrorRaisedWhileTheHandlerRunsIsHandledAfterItReturns) {
    QStringList order;
    Application::instance()->setExceptionHandler([&](QObject*, const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        order << QStringLiteral("begin ") + text;
        // Only "first" raises a further error; without the test on the text, each handled error
        // would raise another.
        if (text == QStringLiteral("first"))
            guarded(nullptr, [] { throw std::runtime_error("second"); });
        order << QStringLiteral("end ") + text;
    });
    guarded(nullptr, [] { throw std::runtime_error("first"); });
    // Nested handling would give begin first, begin second, end second, end first. No event loop
    // runs before this comparison, so the queued error must be handled before the outer guarded()
    // returns.
    EXPECT_EQ(order, QStringList({"begin first", "end first", "begin second", "end second"}));
}

TEST_F(ApplicationTest, ConnectPassesSignalArgumentsOrTheSender) {
    QPushButton button;
    // A button that is not checkable never emits toggled.
    button.setCheckable(true);
    bool checkedSeen = false;
    QObject* senderSeen = nullptr;
    norva::platform::ui::connect(&button, &QPushButton::toggled, &button,
                                 [&](bool checked) { checkedSeen = checked; });
    // Same signal as above, but the slot's parameter type decides what it gets: a bool receives
    // the signal's argument, a QObject* the sender.
    norva::platform::ui::connect(&button, &QPushButton::toggled, &button,
                                 [&](QObject* sender) { senderSeen = sender; });
    button.toggle();
    EXPECT_TRUE(checkedSeen);
    EXPECT_EQ(senderSeen, &button);

    QLineEdit edit;
    QLabel label;
    norva::platform::ui::connect(&edit, &QLineEdit::textChanged, &label, &QLabel::setText);
    edit.setText(QStringLiteral("Joinville"));
    EXPECT_EQ(label.text(), QStringLiteral("Joinville"));
}

// Writes its name to a shared log when it is destroyed, which makes the order of destruction
// visible. The log is not owned and must outlive the form.
class Tracked : public Form {
public:
    Tracked(QStringList* log, QString name)
        : m_log(log)
        , m_name(std::move(name)) {}

protected:
    void doDestroy() override { *m_log << m_name; }

private:
    QStringList* m_log;
    QString m_name;
};

TEST_F(ApplicationTest, OwnedFormsGoWithTheApplicationObjectLastFirst) {
    QStringList log;
    Application* app = Application::instance();
    auto* first = createForm<Tracked>(&log, QStringLiteral("first"));
    auto* second = createForm<Tracked>(&log, QStringLiteral("second"));
    auto* gone = createForm<Tracked>(&log, QStringLiteral("gone"));
    app->own(first);
    app->own(second);
    app->own(gone);
    // A form destroyed by hand must also leave the application's list: finalize() below adds only
    // "second" and "first", and "gone" is not logged twice.
    destroyForm(gone);
    EXPECT_EQ(log, QStringList({"gone"}));
    Application::finalize();
    EXPECT_EQ(log, QStringList({"gone", "second", "first"}));
    Application::init();
}

TEST_F(ApplicationTest, ReleasedFormIsDestroyedOnceTheCurrentEventIsHandled) {
    QStringList log;
    // QPointer turns null when the form is deleted, so it can be asked after the release.
    QPointer<Tracked> form = createForm<Tracked>(&log, QStringLiteral("released"));
    Application::release(form);
    EXPECT_FALSE(form.isNull());
    // No event loop runs in the test, so the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(log, QStringList({"released"}));
}

} // namespace
