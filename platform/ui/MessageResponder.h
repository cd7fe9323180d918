#pragma once

#include <QString>
#include <optional>

namespace norva::platform::ui {

enum class MessageType { Information, Warning, Error, Confirmation };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
// The button pressed; None when the box was closed some other way the buttons do not cover.
enum class MessageResult { None, Ok, Cancel, Yes, No };

struct MessageRequest {
    MessageType type = MessageType::Information;
    QString title;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
};

struct InputRequest {
    QString title;
    QString prompt;
    QString defaultValue;
};

// Answers the message and input boxes. The real one shows Qt dialogs; tests install their own.
class MessageResponder {
public:
    virtual ~MessageResponder();
    virtual MessageResult message(const MessageRequest& request) = 0;
    // The text typed, or nothing when the user cancelled.
    virtual std::optional<QString> input(const InputRequest& request) = 0;
};

} // namespace norva::platform::ui
