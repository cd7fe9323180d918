#pragma once

#include "platform/ui/MessageResponder.h"

#include <QString>
#include <optional>

namespace norva::platform::ui {

// Every message box and input box of the module goes through here, so that one place decides how
// they look and tests can answer them.
class Messages {
public:
    // An empty title takes the type's own ("Informação", "Aviso", "Erro", "Confirmação").
    static MessageResult show(MessageType type, const QString& text,
                              MessageButtons buttons = MessageButtons::Ok,
                              const QString& title = QString());
    static void information(const QString& text) { show(MessageType::Information, text); }
    static void warning(const QString& text) { show(MessageType::Warning, text); }
    static void error(const QString& text) { show(MessageType::Error, text); }
    static MessageResult confirm(const QString& text,
                                 MessageButtons buttons = MessageButtons::YesNo) {
        return show(MessageType::Confirmation, text, buttons);
    }

    // The text typed, or the default when the user cancels.
    static QString inputBox(const QString& title, const QString& prompt,
                            const QString& defaultValue);
    // The text typed, or nothing when the user cancels.
    static std::optional<QString> inputQuery(const QString& title, const QString& prompt,
                                             const QString& defaultValue);

    static QString defaultTitle(MessageType type);

    // nullptr brings back the real dialogs. The responder is not owned.
    static void setResponder(MessageResponder* responder);
    static MessageResponder* responder();
};

} // namespace norva::platform::ui
