#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"

#include <exception>

class QAction;
class QLabel;
class QPlainTextEdit;

namespace norva::errors {

// The module's error dialog. Translate, the application object's exception handler, shows the
// host's user message for an error and keeps the raw text for support to copy; errors of the
// online accounting open the list of its inconsistencies instead.
class TF_Erro : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TF_Erro(QWidget* parent = nullptr);

    QLabel* Image1;
    platform::ui::SpeedButton* SpeedButton1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    platform::ui::PopupMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    // The raw text of the last error shown.
    QString sMensagemTecnica;

    void Translate(QObject* Sender, const std::exception& E);
    virtual void SpeedButton1Click(QObject* Sender);
    virtual void Copiarinformaestcnicas1Click(QObject* Sender);

    // What the clipboard receives: the message shown and the technical text, headed.
    QString technicalInformation() const;

private:
    QString userMessage(const QString& errorText) const;
    void showInconsistencies();
};

} // namespace norva::errors
