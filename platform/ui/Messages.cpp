/*
 * Turns each message or input call into a request and hands it to the current responder, which is
 * either the installed one or a built-in one that opens modal Qt dialogs. The choice is made anew
 * on every call, so a responder set between two calls answers the second. The dialogs block in a
 * nested event loop until closed, and their outcome is mapped back to the module's own result
 * values.
 */
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace norva::platform::ui {

namespace {

// The real boxes: Qt's dialogs with buttons in the module's language (its catalogues), whatever
// translations of Qt itself are loaded.
class DialogResponder : public MessageResponder {
public:
    // Keeps one pointer for each possible button. Those left null were not added, and they steer
    // the default button, the escape button and the mapping of the click further down.
    MessageResult message(const MessageRequest& request) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(request.title);
        box.setText(request.text);
        // Plain text shows characters such as < and & as typed; Qt's automatic detection could
        // take the text for markup.
        box.setTextFormat(Qt::PlainText);
        box.setIcon(icon(request.type));
        QAbstractButton* ok = nullptr;
        QAbstractButton* cancel = nullptr;
        QAbstractButton* yes = nullptr;
        QAbstractButton* no = nullptr;
        switch (request.buttons) {
        case MessageButtons::Ok:
            ok = box.addButton(QCoreApplication::translate("Messages", "OK"),
                               QMessageBox::AcceptRole);
            break;
        case MessageButtons::OkCancel:
            ok = box.addButton(QCoreApplication::translate("Messages", "OK"),
                               QMessageBox::AcceptRole);
            cancel = box.addButton(QCoreApplication::translate("Messages", "Cancelar"),
                                   QMessageBox::RejectRole);
            break;
        case MessageButtons::YesNo:
            yes = box.addButton(QCoreApplication::translate("Messages", "&Sim"),
                                QMessageBox::YesRole);
            no =
                box.addButton(QCoreApplication::translate("Messages", "&Não"), QMessageBox::NoRole);
            break;
        case MessageButtons::YesNoCancel:
            yes = box.addButton(QCoreApplication::translate("Messages", "&Sim"),
                                QMessageBox::YesRole);
            no =
                box.addButton(QCoreApplication::translate("Messages", "&Não"), QMessageBox::NoRole);
            cancel = box.addButton(QCoreApplication::translate("Messages", "Cancelar"),
                                   QMessageBox::RejectRole);
            break;
        }
        // A set with OK leaves yes null and a set with Yes leaves ok null, so Enter confirms in
        // either case.
        box.setDefaultButton(qobject_cast<QPushButton*>(ok ? ok : yes));
        // Esc or the window's close button counts as this button: Cancel where there is one, else
        // OK, so an OK-only box dismissed that way returns Ok. Yes/No sets none here and leaves
        // the choice to Qt.
        if (cancel)
            box.setEscapeButton(cancel);
        else if (ok)
            box.setEscapeButton(ok);
        box.exec();
        QAbstractButton* pressed = box.clickedButton();
        // The test for null matters because absent buttons are null too: with YesNo and no click,
        // a bare comparison with ok would match and return Ok.
        if (pressed && pressed == ok)
            return MessageResult::Ok;
        if (pressed && pressed == yes)
            return MessageResult::Yes;
        if (pressed && pressed == no)
            return MessageResult::No;
        if (pressed && pressed == cancel)
            return MessageResult::Cancel;
        return cancel ? MessageResult::Cancel : MessageResult::None;
    }

    std::optional<QString> input(const InputRequest& request) override {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(request.title);
        dialog.setLabelText(request.prompt);
        dialog.setTextValue(request.defaultValue);
        dialog.setOkButtonText(QCoreApplication::translate("Messages", "OK"));
        dialog.setCancelButtonText(QCoreApplication::translate("Messages", "Cancelar"));
        // An accepted empty text still comes back as a value, so callers can tell it from a
        // cancel.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

private:
    static QMessageBox::Icon icon(MessageType type) {
        switch (type) {
        case MessageType::Information:
            return QMessageBox::Information;
        case MessageType::Warning:
            return QMessageBox::Warning;
        case MessageType::Error:
            return QMessageBox::Critical;
        case MessageType::Confirmation:
            return QMessageBox::Question;
        }
        return QMessageBox::NoIcon;
    }
};

// Not owned: whoever installs a responder must keep it alive until another one or nullptr replaces
// it.
MessageResponder* g_responder = nullptr;

// The built-in responder is created on the first call and then reused.
MessageResponder& current() {
    static DialogResponder dialogs;
    return g_responder ? *g_responder : dialogs;
}

} // namespace

MessageResult Messages::show(MessageType type, const QString& text, MessageButtons buttons,
                             const QString& title) {
    MessageRequest request;
    request.type = type;
    request.title = title.isEmpty() ? defaultTitle(type) : title;
    request.text = text;
    request.buttons = buttons;
    return current().message(request);
}

QString Messages::inputBox(const QString& title, const QString& prompt,
                           const QString& defaultValue) {
    // Only a cancel falls back to the default. With default "10", clearing the field and accepting
    // gives an empty string, not "10".
    return inputQuery(title, prompt, defaultValue).value_or(defaultValue);
}

std::optional<QString> Messages::inputQuery(const QString& title, const QString& prompt,
                                            const QString& defaultValue) {
    return current().input(InputRequest{title, prompt, defaultValue});
}

QString Messages::defaultTitle(MessageType type) {
    switch (type) {
    case MessageType::Information:
        return QCoreApplication::translate("Messages", "Informação");
    case MessageType::Warning:
        return QCoreApplication::translate("Messages", "Aviso");
    case MessageType::Error:
        return QCoreApplication::translate("Messages", "Erro");
    case MessageType::Confirmation:
        return QCoreApplication::translate("Messages", "Confirmação");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

void Messages::setResponder(MessageResponder* responder) {
    g_responder = responder;
}

MessageResponder* Messages::responder() {
    return g_responder;
}

} // namespace norva::platform::ui
