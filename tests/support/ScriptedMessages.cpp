/*
 * Stands in for the user: it installs itself as the responder of Messages and answers each box
 * from a queue of steps. The expect methods append steps, and message and input take them from the
 * front, so the order of the calls is the order the boxes must come in. Failed checks are
 * non-fatal and the code under test always gets an answer. The destructor puts the previous
 * responder back and reports the steps left over.
 */
#include "tests/support/ScriptedMessages.h"

#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

namespace norva::testsupport {

using namespace norva::platform::ui;

namespace {

const char* typeName(MessageType type) {
    switch (type) {
    case MessageType::Information:
        return "information";
    case MessageType::Warning:
        return "warning";
    case MessageType::Error:
        return "error";
    case MessageType::Confirmation:
        return "confirmation";
    }
    return "?";
}

// The answer least likely to let an unexpected box change anything.
MessageResult safestAnswer(MessageButtons buttons) {
    // A box with a Cancel button gets Cancel, YesNo gets No, and a lone Ok leaves no choice.
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageResult::Ok;
    case MessageButtons::YesNo:
        return MessageResult::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        return MessageResult::Cancel;
    }
    return MessageResult::None;
}

} // namespace

ScriptedMessages::ScriptedMessages()
    : m_previous(Messages::responder()) {
    Messages::setResponder(this);
}

ScriptedMessages::~ScriptedMessages() {
    Messages::setResponder(m_previous);
    for (const Step& step : m_script) {
        if (step.isInput)
            ADD_FAILURE() << "expected input box never shown: \"" << step.text.toStdString()
                          << "\"";
        else
            ADD_FAILURE() << "expected " << typeName(step.type) << " message never shown: \""
                          << step.text.toStdString() << "\"";
    }
}

ScriptedMessages& ScriptedMessages::expect(MessageType type, const QString& text,
                                           MessageResult answer,
                                           std::optional<MessageButtons> buttons) {
    Step step;
    step.type = type;
    step.text = text;
    step.answer = answer;
    step.buttons = buttons;
    m_script.append(step);
    return *this;
}

ScriptedMessages& ScriptedMessages::expectContaining(MessageType type, const QString& part,
                                                     MessageResult answer) {
    expect(type, part, answer);
    // expect has just appended the step, so the last one is the one to loosen.
    m_script.last().partial = true;
    return *this;
}

ScriptedMessages& ScriptedMessages::expectInput(const QString& title,
                                                std::optional<QString> answer) {
    Step step;
    step.isInput = true;
    step.text = title;
    step.inputAnswer = std::move(answer);
    m_script.append(step);
    return *this;
}

MessageResult ScriptedMessages::message(const MessageRequest& request) {
    m_messages.append(request);
    // An unexpected box uses up no step. If the script waits for an input box and a message comes,
    // the message fails and the input step stays first for the box still to come.
    if (m_script.isEmpty() || m_script.first().isInput) {
        ADD_FAILURE() << "unexpected " << typeName(request.type) << " message: \""
                      << request.text.toStdString() << "\"";
        return safestAnswer(request.buttons);
    }
    // The step is used up even if the checks below fail, so one wrong text does not shift the
    // boxes after it.
    const Step step = m_script.takeFirst();
    const bool textMatches = step.partial ? request.text.contains(step.text, Qt::CaseInsensitive)
                                          : request.text == step.text;
    EXPECT_TRUE(textMatches) << "message text \"" << request.text.toStdString() << "\", expected \""
                             << step.text.toStdString() << "\"";
    // One side is a std::string so that the characters are compared, not the two pointers.
    EXPECT_EQ(typeName(request.type), std::string(typeName(step.type)))
        << "for message \"" << request.text.toStdString() << "\"";
    if (step.buttons) {
        EXPECT_EQ(static_cast<int>(request.buttons), static_cast<int>(*step.buttons))
            << "buttons of message \"" << request.text.toStdString() << "\"";
    }
    return step.answer;
}

std::optional<QString> ScriptedMessages::input(const InputRequest& request) {
    m_inputs.append(request);
    // The mirror of message(): a message step at the front makes this box unexpected, and it is
    // answered as cancelled.
    if (m_script.isEmpty() || !m_script.first().isInput) {
        ADD_FAILURE() << "unexpected input box: \"" << request.title.toStdString() << "\"";
        return std::nullopt;
    }
    const Step step = m_script.takeFirst();
    EXPECT_EQ(request.title.toStdString(), step.text.toStdString()) << "input box title";
    return step.inputAnswer;
}

} // namespace norva::testsupport
