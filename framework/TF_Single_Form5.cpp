/*
 * Adds to the shared frame a close button, a menu item that does the same on Esc, and Enter as a
 * move to the next field. The do... hooks only forward to the virtual Form... handlers, which are
 * what a derived screen overrides. Esc goes from Sair1 through Sair1Click to the button's clicked
 * signal, and from there to B_SairClick, which closes the form.
 */
#include "framework/TF_Single_Form5.h"

#include "platform/ui/Application.h"
#include "platform/ui/GridSite.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QEvent>

namespace norva::framework {

using namespace norva::platform::ui;

TF_Single_Form5::TF_Single_Form5(QWidget* parent)
    : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    setBorderStyle(BorderStyle::Sizeable);
    setBorderIcons(true, true, false);
    // The base constructor has set white window text; starting from the current palette changes
    // that one role and keeps the others.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setKeyPreview(true);

    B_Sair = new SpeedButton(QStringLiteral("B_Sair"), QString(), ToolBar1);
    B_Sair->setFixedSize(65, 26);
    B_Sair->setNavyBold();
    ToolBar1->addControl(B_Sair);

    PopupMenu3 = new PopupMenu(QStringLiteral("PopupMenu3"), this);
    Sair1 = PopupMenu3->addItem(QStringLiteral("Sair1"), QString(), {QKeySequence(Qt::Key_Escape)});
    setPopupMenu(PopupMenu3);
    // The button and the menu item were created with empty texts and get their first ones here, so
    // both must already exist.
    retranslateUi();

    platform::ui::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    platform::ui::connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
}

void TF_Single_Form5::retranslateUi() {
    B_Sair->setText(tr("&Sair"));
    B_Sair->setHint(tr("Fechar a tela"), true);
    Sair1->setText(tr("&Sair"));
}

void TF_Single_Form5::changeEvent(QEvent* event) {
    TF_Global_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void TF_Single_Form5::B_SairClick(QObject*) {
    close();
}

// Emitting the signal runs whatever is connected to the button, where QAbstractButton::click()
// would do nothing while it is disabled.
void TF_Single_Form5::Sair1Click(QObject*) {
    // A click by code, like the user's, whatever state the button is in.
    Q_EMIT B_Sair->clicked(false);
}

void TF_Single_Form5::FormCreate(QObject*) {
    Application::processMessages();
}

void TF_Single_Form5::FormShow(QObject*) {}

void TF_Single_Form5::FormDestroy(QObject*) {}

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key) {
    // The grid suite's views handle their own Enter.
    if (Key == QChar(13) && activeControl() && GridSite::contains(activeControl()))
        return;
    enterAsTab(Key);
}

void TF_Single_Form5::doCreate() {
    FormCreate(this);
}

void TF_Single_Form5::doShow() {
    FormShow(this);
}

void TF_Single_Form5::doDestroy() {
    FormDestroy(this);
}

void TF_Single_Form5::doKeyPress(QChar& key) {
    FormKeyPress(this, key);
}

} // namespace norva::framework
