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

    // The dialog is created when the module loads but rarely shown: its controls are built on
    // first use (showing it, Translate, the clipboard text), so loading stays cheap. Until then
    // the pointers below are null; ensureControls() builds them.
    void ensureControls();

    QLabel* Image1 = nullptr;
    platform::ui::SpeedButton* SpeedButton1 = nullptr;
    QLabel* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    platform::ui::PopupMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;

    // The raw text of the last error shown.
    QString sMensagemTecnica;

    void Translate(QObject* Sender, const std::exception& E);
    virtual void SpeedButton1Click(QObject* Sender);
    virtual void Copiarinformaestcnicas1Click(QObject* Sender);

    // What the clipboard receives: the message shown and the technical text, headed.
    QString technicalInformation();

    void setVisible(bool visible) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    // The pictures are painted when the dialog is first shown, not when the module loads.
    void ensureArtwork();
    bool m_artworkReady = false;
    QString userMessage(const QString& errorText) const;
    void showInconsistencies();
};

} // namespace norva::errors
