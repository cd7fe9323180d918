#pragma once

#include "platform/ui/MessageResponder.h"

#include <QList>
#include <QString>
#include <optional>

namespace norva::testsupport {

// Answers the module's message and input boxes from a script, in order. A box that the script
// does not expect, or that differs from what it expects, fails the test; so does an expected box
// that never came by the time the responder goes. Installed for its lifetime.
class ScriptedMessages : public platform::ui::MessageResponder {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // A message box of this type with exactly this text (and these buttons, when given).
    ScriptedMessages& expect(platform::ui::MessageType type, const QString& text,
                             platform::ui::MessageResult answer = platform::ui::MessageResult::Ok,
                             std::optional<platform::ui::MessageButtons> buttons = std::nullopt);
    // The same, the text only having to contain `part` (in any case: engines differ in how they
    // spell the names they quote).
    ScriptedMessages&
    expectContaining(platform::ui::MessageType type, const QString& part,
                     platform::ui::MessageResult answer = platform::ui::MessageResult::Ok);
    // An input box with this title; nothing as the answer is a cancel.
    ScriptedMessages& expectInput(const QString& title, std::optional<QString> answer);

    // Everything shown so far, in order.
    const QList<platform::ui::MessageRequest>& messages() const { return m_messages; }
    const QList<platform::ui::InputRequest>& inputs() const { return m_inputs; }
    qsizetype pending() const { return m_script.size(); }

    platform::ui::MessageResult message(const platform::ui::MessageRequest& request) override;
    std::optional<QString> input(const platform::ui::InputRequest& request) override;

private:
    struct Step {
        bool isInput = false;
        bool partial = false;
        platform::ui::MessageType type = platform::ui::MessageType::Information;
        QString text;
        std::optional<platform::ui::MessageButtons> buttons;
        platform::ui::MessageResult answer = platform::ui::MessageResult::Ok;
        std::optional<QString> inputAnswer;
    };

    MessageResponder* m_previous;
    QList<Step> m_script;
    QList<platform::ui::MessageRequest> m_messages;
    QList<platform::ui::InputRequest> m_inputs;
};

} // namespace norva::testsupport
