#include "tests/support/ModalWatchdog.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"

#include "platform/ui/Messages.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace norva::platform::ui;

namespace {

// Presses the button reading `caption` on the message box that shows.
norva::testsupport::WhenModal press(const QString& caption, QString* seenText = nullptr,
                                    QString* seenTitle = nullptr) {
    // The pointers are copied into the callback, so the strings they refer to must live until the
    // box has been answered.
    return norva::testsupport::WhenModal([=](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        // Text and title are read before the click, which closes the box.
        if (seenText)
            *seenText = box->text();
        if (seenTitle)
            *seenTitle = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) {
            // The comparison is exact, so a caption must include its mnemonic mark, as in "&Sim".
            if (b->text() == caption) {
                b->click();
                return;
            }
        }
        // Without a click the box stays open, so the calling test needs a ModalWatchdog.
        ADD_FAILURE() << "no button " << caption.toStdString();
    });
}

TEST(MessagesTest, RealBoxesReturnTheButtonPressed) {
    norva::testsupport::ModalWatchdog watchdog;
    struct Case {
        MessageButtons buttons;
        QString caption;
        MessageResult expected;
    };
    const Case cases[] = {
        {MessageButtons::Ok, QStringLiteral("OK"), MessageResult::Ok},
        {MessageButtons::OkCancel, QStringLiteral("Cancelar"), MessageResult::Cancel},
        {MessageButtons::YesNo, QStringLiteral("&Sim"), MessageResult::Yes},
        {MessageButtons::YesNo, QStringLiteral("&Não"), MessageResult::No},
        {MessageButtons::YesNoCancel, QStringLiteral("Cancelar"), MessageResult::Cancel},
    };
    for (const Case& c : cases) {
        QString text;
        QString title;
        // Must exist before Messages::show(), which returns only once the box is answered.
        auto answer = press(c.caption, &text, &title);
        EXPECT_EQ(Messages::show(MessageType::Confirmation,
                                 QStringLiteral("Deseja excluir registro?"), c.buttons),
                  c.expected)
            << c.caption.toStdString();
        EXPECT_EQ(text, QStringLiteral("Deseja excluir registro?"));
        // The title follows from the message type, so it is the same for all button sets.
        EXPECT_EQ(title, QStringLiteral("Confirmação"));
    }
}

TEST(MessagesTest, RealInputBoxGivesTheTextOrTheDefaultOnCancel) {
    norva::testsupport::ModalWatchdog watchdog;
    {
        norva::testsupport::WhenModal type([](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Contendo"));
            // The default has to be in the field already when the box opens; it is checked before
            // being overwritten.
            EXPECT_EQ(dialog->textValue(), QStringLiteral("pré"));
            dialog->setTextValue(QStringLiteral("São Paulo"));
            dialog->accept();
        });
        EXPECT_EQ(Messages::inputBox(QStringLiteral("Contendo"), QString(), QStringLiteral("pré")),
                  QStringLiteral("São Paulo"));
    }
    {
        norva::testsupport::WhenModal cancel(
            [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        EXPECT_EQ(Messages::inputBox(QStringLiteral("Valor Inicial"), QString(), QString()),
                  QString());
    }
    {
        norva::testsupport::WhenModal cancel(
            [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        // Unlike inputBox(), a cancelled inputQuery() gives no value, not even the default "x", so
        // a caller can tell cancelling from an empty answer.
        EXPECT_FALSE(
            Messages::inputQuery(QStringLiteral("Valor Final"), QString(), QStringLiteral("x"))
                .has_value());
    }
}

TEST(MessagesTest, ScriptedResponderAnswersInOrderAndFailsOnSurprises) {
    {
        norva::testsupport::ScriptedMessages script;
        script
            .expect(MessageType::Confirmation, QStringLiteral("Deseja excluir registro?"),
                    MessageResult::Yes, MessageButtons::YesNo)
            .expectInput(QStringLiteral("Iniciado por"), QStringLiteral("AB"));
        EXPECT_EQ(Messages::confirm(QStringLiteral("Deseja excluir registro?")),
                  MessageResult::Yes);
        EXPECT_EQ(Messages::inputBox(QStringLiteral("Iniciado por"), QString(), QString()),
                  QStringLiteral("AB"));
    }
    // The macro demands exactly one failure. The unexpected call supplies it, so confirm() must
    // still return Cancel, or the inner EXPECT_EQ would add a second.
    EXPECT_NONFATAL_FAILURE(
        {
            norva::testsupport::ScriptedMessages script;
            EXPECT_EQ(
                Messages::confirm(QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                  MessageButtons::YesNoCancel),
                MessageResult::Cancel);
        },
        "unexpected confirmation message");
    // The failure comes when the script goes out of scope with an expectation unused, so the
    // script has to be declared inside the block.
    EXPECT_NONFATAL_FAILURE(
        {
            norva::testsupport::ScriptedMessages script;
            script.expect(MessageType::Warning, QStringLiteral("nunca mostrada"));
        },
        "never shown");
    EXPECT_NONFATAL_FAILURE(
        {
            norva::testsupport::ScriptedMessages script;
            script.expect(MessageType::Error, QStringLiteral("CNPJ Inválido !"));
            Messages::error(QStringLiteral("CNPJ inválido"));
        },
        "expected \"CNPJ Inválido !\"");
}

} // namespace
