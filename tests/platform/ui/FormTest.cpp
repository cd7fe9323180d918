/*
 * Exercises a form's modal showing, closing and key preview through a subclass whose answers each
 * test sets beforehand. Since showModal() blocks, whatever must happen while the form is open is
 * prepared first as a WhenModal callback that runs inside the modal loop. The fixture keeps a
 * ModalWatchdog alive throughout, so a loop that nobody closes fails the test.
 */
#include "tests/support/ModalWatchdog.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace norva::platform::ui;

namespace {

// A form whose close and key events a test steers.
class Steered : public Form {
public:
    Steered() {
        setObjectName(QStringLiteral("F_Steered"));
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
    }

    QLineEdit* edit;
    bool refuse = false;
    CloseAction action = CloseAction::Hide;
    bool throwOnClose = false;
    QString previewed;
    bool swallow = false;

protected:
    bool doCloseQuery() override { return !refuse; }
    // When it throws, `a` has not been assigned yet, so the form never receives the chosen action.
    void doClose(CloseAction& a) override {
        if (throwOnClose)
            throw std::runtime_error("falha ao fechar");
        a = action;
    }
    // The key comes by reference: it is recorded first, then zeroed when swallowing, which keeps
    // it from the focused control.
    void doKeyPress(QChar& key) override {
        previewed += key;
        if (swallow)
            key = QChar(0);
    }
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { Application::init(); }
    void TearDown() override { Application::finalize(); }
    norva::testsupport::ModalWatchdog watchdog;
};

TEST_F(FormTest, ModalShowingReturnsTheResultThatClosedIt) {
    Steered form;
    norva::testsupport::WhenModal closeWithYes(
        [&](QWidget*) { form.setModalResult(ModalResult::Yes); });
    EXPECT_EQ(form.showModal(), ModalResult::Yes);
    EXPECT_FALSE(form.isVisible());

    // The same form is shown again, so the earlier Yes must not linger: a plain close() has to
    // give Cancel.
    norva::testsupport::WhenModal closeBox([&](QWidget*) { form.close(); });
    EXPECT_EQ(form.showModal(), ModalResult::Cancel);
}

TEST_F(FormTest, CloseQueryAndCloseActionNoneKeepTheFormOpen) {
    Steered form;
    form.show();
    form.refuse = true;
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    form.refuse = false;
    // Now the query agrees and the action alone keeps the form open; close() reports false in both
    // cases.
    form.action = CloseAction::None;
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    form.action = CloseAction::Hide;
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormTest, RefusedCloseKeepsAModalLoopRunning) {
    Steered form;
    form.refuse = true;
    int attempts = 0;
    norva::testsupport::WhenModal tryTwice([&](QWidget*) {
        form.setModalResult(ModalResult::Ok); // refused: the loop goes on
        ++attempts;
        EXPECT_TRUE(form.isVisible());
        // With the refusal lifted, setting the same result a second time closes the form. Both
        // tries happen in one callback, so `attempts` ends at 1.
        form.refuse = false;
        form.setModalResult(ModalResult::Ok);
    });
    EXPECT_EQ(form.showModal(), ModalResult::Ok);
    EXPECT_EQ(attempts, 1);
}

TEST_F(FormTest, ErrorInACloseHandlerIsReportedAndTheFormStays) {
    norva::testsupport::ScriptedMessages messages;
    messages.expect(MessageType::Error, QStringLiteral("falha ao fechar"));
    Steered form;
    form.show();
    form.throwOnClose = true;
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FormTest, CloseActionFreeDestroysTheFormAfterwards) {
    // CloseAction::Free deletes the form, so it must not live on the stack like those in the other
    // tests.
    QPointer<Steered> form = createForm<Steered>();
    form->action = CloseAction::Free;
    form->show();
    form->close();
    EXPECT_FALSE(form.isNull());
    // close() only schedules the deletion; delivering the event by hand stands in for the event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(FormTest, EscapeAloneDoesNotCloseAForm) {
    Steered form;
    form.show();
    form.edit->setFocus();
    QTest::keyClick(form.edit, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FormTest, KeyPreviewSeesCharactersBeforeTheFocusedControlAndCanSwallowThem) {
    Steered form;
    form.setKeyPreview(true);
    form.show();
    form.edit->setFocus();
    QTest::keyClicks(form.edit, QStringLiteral("ab"));
    EXPECT_EQ(form.previewed, QStringLiteral("ab"));
    EXPECT_EQ(form.edit->text(), QStringLiteral("ab"));
    form.swallow = true;
    // Both keys reach the preview, which grows from "ab" to "abc\r", Return arriving as a carriage
    // return. Neither reaches the edit, whose text stays "ab".
    QTest::keyClick(form.edit, Qt::Key_C);
    QTest::keyClick(form.edit, Qt::Key_Return);
    EXPECT_EQ(form.previewed, QStringLiteral("abc\r"));
    EXPECT_EQ(form.edit->text(), QStringLiteral("ab"));
}

TEST_F(FormTest, ShowingAVisibleFormModallyIsRefused) {
    Steered form;
    form.show();
    EXPECT_THROW(form.showModal(), std::runtime_error);
}

// Runs without the fixture, whose own watchdog would also be active, and therefore calls init()
// and finalize() itself.
TEST(ModalWatchdogTest, AModalLoopLeftOpenFailsInsteadOfHanging) {
    Application::init();
    Steered form;
    // Nothing in the block closes the form, so only the watchdog can make showModal() return. The
    // macro passes when exactly one failure with this text is reported.
    EXPECT_NONFATAL_FAILURE(
        {
            norva::testsupport::ModalWatchdog shortFuse(100);
            form.showModal();
        },
        "modal window left open");
    EXPECT_FALSE(form.isVisible());
    Application::finalize();
}

} // namespace
