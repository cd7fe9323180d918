#pragma once

#include "framework/TF_Global_Form5.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"

class QAction;

namespace norva::framework {

// The base of simple one-window screens: a "Sair" button with Esc as its shortcut, and Enter
// moving to the next field. Derived screens override the handlers and call these first.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    platform::ui::SpeedButton* B_Sair;
    platform::ui::PopupMenu* PopupMenu3;
    QAction* Sair1;

    virtual void B_SairClick(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);
    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormDestroy(QObject* Sender);
    virtual void FormKeyPress(QObject* Sender, QChar& Key);

protected:
    void doCreate() override;
    void doShow() override;
    void doDestroy() override;
    void doKeyPress(QChar& key) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
};

} // namespace norva::framework
