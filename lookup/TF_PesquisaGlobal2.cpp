/*
 * Adds to the shared word-search dialog its own operator list, panel layout, search button and
 * Open signature. Open passes the statement and the starting choices to prepare and then runs the
 * modal loop through runModal. The search button and Pesquisar1 lead to runSearch, and Localizar1
 * takes the same path but ends with focus in the grid.
 */
#include "lookup/TF_PesquisaGlobal2.h"

#include "lookup/EnterKeyRoute.h"

#include "platform/dbctrls/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace norva::lookup {

using namespace norva::platform::ui;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : WordSearchDialog(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setPosition(Position::ScreenCenter);
    setClientSize(705, 440);
}

// Position matters: index 0 is "Contendo" here but "Iniciado" in TF_PesquisaGlobal5, so an
// operator number does not carry over between the two dialogs. The words are not translated,
// unlike the captions.
QStringList TF_PesquisaGlobal2::operatorItems() const {
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
}

// The button is made in layoutControls, not in the constructor, so this must cope with its
// absence.
void TF_PesquisaGlobal2::retranslateUi() {
    WordSearchDialog::retranslateUi();
    if (B_Pesquisa)
        B_Pesquisa->setText(tr("&Pesquisar"));
}

QWidget* TF_PesquisaGlobal2::searchButton() const {
    return B_Pesquisa;
}

// Expects the toolbar, panel, grid and inputs to exist already and must run once per form, because
// Qt refuses a second layout on the same widget.
void TF_PesquisaGlobal2::layoutControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1->setFixedHeight(32);
    layout->addWidget(ToolBar1);

    B_Pesquisa = new SpeedButton(QStringLiteral("B_Pesquisa"), QString(), Panel1);
    B_Pesquisa->setNavyBold();
    B_Pesquisa->setFixedSize(90, 24);
    auto* panel = new QGridLayout(Panel1);
    panel->setContentsMargins(8, 6, 8, 6);
    panel->setHorizontalSpacing(6);
    panel->setVerticalSpacing(4);
    ComboBox1->setMinimumWidth(180);
    ComboBox2->setMinimumWidth(110);
    panel->addWidget(ComboBox1, 0, 0);
    panel->addWidget(ComboBox2, 0, 1);
    panel->addWidget(Word_Search, 0, 2);
    auto* second = new QHBoxLayout;
    second->setSpacing(14);
    second->addWidget(RadioMaiuscula);
    second->addWidget(RadioMinuscula);
    second->addWidget(RadioIdentico);
    second->addStretch(1);
    second->addWidget(B_Pesquisa);
    // The second row spans the three columns above it; the stretch on column 2 then gives spare
    // width to the word box.
    panel->addLayout(second, 1, 0, 1, 3);
    panel->setColumnStretch(2, 1);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    // Enter anywhere in the search panel searches and goes to the grid; elsewhere it confirms.
    Localizar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // A WidgetShortcut fires only when the owning widget itself has focus, not one of its
    // children. That is why the inputs are registered with the route one by one; an input added to
    // the panel must join the list below. The casts give the list a single element type.
    Localizar1->setShortcutContext(Qt::WidgetShortcut);
    auto* route = new EnterKeyRoute(Localizar1, this);
    for (QWidget* w : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox2),
                       static_cast<QWidget*>(Word_Search), static_cast<QWidget*>(RadioMaiuscula),
                       static_cast<QWidget*>(RadioMinuscula), static_cast<QWidget*>(RadioIdentico)})
        route->watch(w);
    PopupMenu2->attachTo(Panel1);

    platform::ui::connect(B_Pesquisa, &QToolButton::clicked, this,
                          [this] { B_PesquisaClick(B_Pesquisa); });
    platform::ui::connect(Pesquisar1, &QAction::triggered, this,
                          [this] { B_PesquisaClick(Pesquisar1); });
    platform::ui::connect(Localizar1, &QAction::triggered, this,
                          [this] { Localizar1Click(Localizar1); });
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style) {
    prepare(SQL, {}, DefaultField, DefaultOperator, Style);
    return runModal(ResultField);
}

void TF_PesquisaGlobal2::B_PesquisaClick(QObject*) {
    runSearch();
}

// Goes through the virtual B_PesquisaClick rather than runSearch, so an override also applies to
// Enter.
void TF_PesquisaGlobal2::Localizar1Click(QObject*) {
    B_PesquisaClick(Localizar1);
    DBGrid1->setFocus();
}

// isVisibleTo(this) ignores whether the form itself is on screen yet, so the test is valid while
// it is being shown. A hidden or disabled word box leaves focus to the grid.
void TF_PesquisaGlobal2::doShow() {
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

} // namespace norva::lookup
