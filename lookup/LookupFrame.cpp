/*
 * Builds the parts shared by the pick-list dialogs and wires them to callbacks the dialog
 * supplies. The query feeds a data source, the data source feeds the grid, and the tool bar and
 * grid menu both lead to the same confirm and cancel functions. Each step returns plain pointers
 * for the dialog to keep; nothing is stored here. Captions stay empty until the retranslate step
 * fills them, so a dialog must run it after creating the buttons and the menu.
 */
#include "lookup/LookupFrame.h"

#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QVBoxLayout>

namespace norva::lookup {

using namespace norva::platform::ui;

// Query and source are both created with the form as parent. The statement is left empty for the
// caller, and afterOpen is moved into the query, which runs it after each successful open.
LookupFrame::DataSet LookupFrame::createDataSet(Form& form, std::function<void()> afterOpen) {
    auto* query = new platform::db::Query(&form);
    query->setObjectName(QStringLiteral("Query"));
    query->setDatabaseName(QStringLiteral("Data_Base"));
    // A pick list only reads, and its statement carries the user's search word.
    query->setReadOnly(true);
    query->setAfterOpen([afterOpen = std::move(afterOpen)](platform::db::Query&) { afterOpen(); });
    auto* source = new platform::dbctrls::DataSource(&form);
    source->setObjectName(QStringLiteral("DataSource1"));
    source->setDataSet(query);
    return {query, source};
}

// The callbacks are captured by value because the clicks come long after this function has
// returned. Each lambda also captures its own button, which is how the dialog learns who sent the
// call.
LookupFrame::Buttons LookupFrame::createToolBar(Form& form, std::function<void(QObject*)> confirm,
                                                std::function<void(QObject*)> cancel) {
    auto* bar = new ToolBar(QStringLiteral("ToolBar1"), &form, QSize(80, 26));
    auto* ok = new SpeedButton(QStringLiteral("B_OK"), QString(), bar);
    auto* cancela = new SpeedButton(QStringLiteral("B_Cancela"), QString(), bar);
    auto* tabela = new SpeedButton(QStringLiteral("B_Tabela"), QString(), bar);
    for (SpeedButton* b : {ok, cancela, tabela}) {
        b->setNavyBold();
        bar->addControl(b);
    }
    // Hidden and disabled as well, so neither a click nor its caption's Alt shortcut can set it
    // off.
    tabela->hide();
    tabela->setEnabled(false);
    // With the form as context object, the connection ends when the form is destroyed, and a
    // callback cannot reach a dialog that is gone.
    platform::ui::connect(ok, &QToolButton::clicked, &form, [confirm, ok] { confirm(ok); });
    platform::ui::connect(cancela, &QToolButton::clicked, &form,
                          [cancel, cancela] { cancel(cancela); });
    bar->setFixedHeight(32);
    return {bar, ok, cancela, tabela};
}

platform::dbctrls::DBGrid* LookupFrame::createGrid(Form& form,
                                                   platform::dbctrls::DataSource* source,
                                                   std::function<void(int)> titleClick,
                                                   std::function<void(QObject*)> confirm) {
    auto* grid = new platform::dbctrls::DBGrid(&form);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    // Switches off the view's own ways of starting an editor, so that a double click is left to
    // mean confirm.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setDataSource(source);
    grid->setOnTitleClick(std::move(titleClick));
    grid->setOnDblClick(std::move(confirm));
    return grid;
}

// Confirm and cancel are wired here, but pesquisar is returned unconnected: F3 does nothing until
// the dialog connects that action to its own search.
LookupFrame::GridMenu LookupFrame::createGridMenu(Form& form, platform::dbctrls::DBGrid* grid,
                                                  std::function<void(QObject*)> confirm,
                                                  std::function<void(QObject*)> cancel) {
    auto* menu = new PopupMenu(QStringLiteral("PopupMenu1"), &form);
    QAction* pesquisar =
        menu->addItem(QStringLiteral("Pesquisar1"), QString(), {QKeySequence(Qt::Key_F3)});
    menu->addSeparator();
    // Qt reports the main Enter key as Key_Return and the numeric pad's as Key_Enter, so both are
    // listed.
    QAction* ok = menu->addItem(QStringLiteral("OK1"), QString(),
                                {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    QAction* cancela =
        menu->addItem(QStringLiteral("Cancela1"), QString(), {QKeySequence(Qt::Key_Escape)});
    menu->attachTo(grid);
    platform::ui::connect(ok, &QAction::triggered, &form, [confirm, ok] { confirm(ok); });
    platform::ui::connect(cancela, &QAction::triggered, &form,
                          [cancel, cancela] { cancel(cancela); });
    return {menu, pesquisar, ok, cancela};
}

void LookupFrame::retranslate(const Buttons& buttons, const GridMenu& menu) {
    // QT_TRANSLATE_NOOP only marks the literal for the translation tools; this lambda does the
    // lookup at run time. The context string has to be identical in both places, or the lookup
    // finds nothing and the source text is shown.
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("norva::lookup::LookupFrame", text);
    };
    buttons.ok->setText(tr(QT_TRANSLATE_NOOP("norva::lookup::LookupFrame", "&OK")));
    buttons.cancela->setText(tr(QT_TRANSLATE_NOOP("norva::lookup::LookupFrame", "&Cancela")));
    buttons.tabela->setText(tr(QT_TRANSLATE_NOOP("norva::lookup::LookupFrame", "&Tabela")));
    menu.pesquisar->setText(tr(QT_TRANSLATE_NOOP("norva::lookup::LookupFrame", "&Pesquisar")));
    menu.ok->setText(tr(QT_TRANSLATE_NOOP("norva::lookup::LookupFrame", "OK")));
    menu.cancela->setText(tr(QT_TRANSLATE_NOOP("norva::lookup::LookupFrame", "Cancela")));
}

// Passing the form to the constructor installs the layout as the form's own. A widget holds only
// one, so call this once per form and add the remaining parts to the layout returned.
QVBoxLayout* LookupFrame::stackUnderToolBar(Form& form, ToolBar* toolBar) {
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    return layout;
}

} // namespace norva::lookup
