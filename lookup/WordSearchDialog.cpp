/*
 * Runs a modal pick list over a caller's SELECT. prepare wraps that statement between marker
 * comments, opens it and fills the column and operator boxes; runModal then shows the dialog and
 * reads one column of the current row. Searches and title clicks both edit the text held in Query,
 * each replacing only its own marked part, and reopen it, so a filter and an ordering can stand
 * together. Each reopening leads through QueryAfterOpen to bindColumns, which rebuilds the grid's
 * columns. Controls are built on first use, and a non-null DBGrid1 is the sign that they exist.
 */
#include "lookup/WordSearchDialog.h"

#include "lookup/EnterKeyRoute.h"
#include "lookup/LookupFrame.h"
#include "lookup/LookupResult.h"

#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSetTableModel.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace norva::lookup {

using namespace norva::platform::ui;
using platform::dbctrls::DBGrid;
using platform::dbctrls::DBGridColumn;

WordSearchDialog::WordSearchDialog(QWidget* parent)
    : Form(parent) {
    setWindowTitle(tr("Pesquisa "));
    setFont(Fonts::msSansSerif());
    setBorderStyle(BorderStyle::Sizeable);
    setBorderIcons(true, false, false);
    // The query is what callers and the rows need from the start; the controls come on first use.
    const LookupFrame::DataSet data =
        LookupFrame::createDataSet(*this, [this] { QueryAfterOpen(); });
    Query = data.query;
    DataSource1 = data.source;
}

// Cannot be folded into the constructor: createControls calls operatorItems and layoutControls is
// pure virtual too, and neither can be dispatched to the derived class while the base is being
// constructed. The texts come last because retranslateUi also names the locate button, when one
// has been added by then.
void WordSearchDialog::ensureControls() {
    if (DBGrid1)
        return;
    createControls();
    layoutControls();
    retranslateUi();
}

void WordSearchDialog::retranslateUi() {
    setWindowTitle(tr("Pesquisa "));
    // Before the controls are built, a language change only renames the window; the other texts
    // are set when ensureControls gets here.
    if (!DBGrid1)
        return;
    LookupFrame::retranslate({ToolBar1, B_OK, B_Cancela, B_Tabela},
                             {PopupMenu1, Pesquisar1, OK1, Cancela1});
    // Only the visible text changes. The item data keeps the word as written in the code, which is
    // what WordSearchSql compares, so a translated "Contendo" still searches as "Contendo".
    for (int i = 0; i < ComboBox2->count(); ++i)
        ComboBox2->setItemText(i, operatorText(ComboBox2->itemData(i).toString()));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    Localizar1->setText(tr("&Localizar"));
    if (m_locateButton) {
        // The fifth generations search by locating: the menu items take the button's name.
        m_locateButton->setText(tr("&Localizar"));
        m_locateButton->setHint(tr("Localiza um registro"), false);
        // These two texts override the ones set further up, so this block has to stay after both
        // the LookupFrame call and the plain Localizar1 text.
        Pesquisar1->setText(tr("&Localizar"));
        Localizar1->setText(tr("Localizar"));
    }
}

void WordSearchDialog::changeEvent(QEvent* event) {
    Form::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

QString WordSearchDialog::operatorText(const QString& operador) {
    static const char* const words[] = {QT_TR_NOOP("Contendo"), QT_TR_NOOP("Iniciado"),
                                        QT_TR_NOOP("Finalizado")};
    // Symbols such as "=" match none of the three words and fall through to be returned unchanged.
    for (const char* word : words) {
        if (operador == QLatin1String(word))
            return tr(word);
    }
    return operador;
}

QString WordSearchDialog::operadorSelecionado() const {
    return ComboBox2->currentData().toString();
}

void WordSearchDialog::createControls() {
    // Confirm and cancel go through the buttons' handlers, whether from a button, a menu item or
    // a double click.
    const LookupFrame::Buttons buttons = LookupFrame::createToolBar(
        *this, [this](QObject* sender) { B_OKClick(sender); },
        [this](QObject* sender) { B_CancelaClick(sender); });
    ToolBar1 = buttons.toolBar;
    B_OK = buttons.ok;
    B_Cancela = buttons.cancela;
    B_Tabela = buttons.tabela;

    Panel1 = new Panel(QStringLiteral("Panel1"), this, Fonts::buttonFace());
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Each operator is stored twice, as text and as data: retranslateUi overwrites the text, while
    // operadorSelecionado reads the data.
    for (const QString& operador : operatorItems())
        ComboBox2->addItem(operador, operador);
    QFont bold = ComboBox2->font();
    bold.setBold(true);
    ComboBox2->setFont(bold);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    // The three buttons share Panel1 as parent, so Qt keeps them mutually exclusive, and searches
    // start in upper-case mode.
    RadioMaiuscula->setChecked(true);

    DBGrid1 = LookupFrame::createGrid(
        *this, DataSource1, [this](int column) { DBGrid1TitleClick(column); },
        [this](QObject* sender) { B_OKClick(sender); });
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    const LookupFrame::GridMenu menu = LookupFrame::createGridMenu(
        *this, DBGrid1, [this](QObject* sender) { B_OKClick(sender); },
        [this](QObject* sender) { B_CancelaClick(sender); });
    PopupMenu1 = menu.menu;
    Pesquisar1 = menu.pesquisar;
    OK1 = menu.ok;
    Cancela1 = menu.cancela;
    setPopupMenu(PopupMenu1);

    PopupMenu2 = new PopupMenu(QStringLiteral("PopupMenu2"), this);
    Localizar1 = PopupMenu2->addItem(QStringLiteral("Localizar1"), QStringLiteral("&Localizar"));
}

// Needs createControls to have run, since it uses ToolBar1, Word_Search and both menu actions.
SpeedButton* WordSearchDialog::addLocateButton(std::function<void(QObject*)> locate,
                                               std::function<void(QObject*)> localizar) {
    // Its caption and hint, and the menu items' new names, come with the dialog's language step.
    auto* button = new SpeedButton(QStringLiteral("B_Localiza"), QString(), ToolBar1);
    button->setNavyBold();
    button->setEnabled(false);
    ToolBar1->addControl(button);
    m_locateButton = button;

    // Enter in the word box locates and goes to the grid; elsewhere it confirms.
    Localizar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Qt fires a widget-context shortcut only while a widget owning the action has focus, which
    // keeps Enter from being claimed across the whole window.
    Localizar1->setShortcutContext(Qt::WidgetShortcut);
    auto* route = new EnterKeyRoute(Localizar1, this);
    route->watch(Word_Search);

    // The handlers are captured by value because the parameters are gone once this method returns,
    // while the connections live on.
    platform::ui::connect(button, &QToolButton::clicked, this,
                          [locate, button] { locate(button); });
    platform::ui::connect(Pesquisar1, &QAction::triggered, this,
                          [this, locate] { locate(Pesquisar1); });
    platform::ui::connect(Localizar1, &QAction::triggered, this,
                          [this, localizar] { localizar(Localizar1); });
    return button;
}

QVBoxLayout* WordSearchDialog::layoutFifthGenerationPanel(int panelBottomMargin) {
    QVBoxLayout* layout = LookupFrame::stackUnderToolBar(*this, ToolBar1);
    auto* panel = new QGridLayout(Panel1);
    panel->setContentsMargins(8, 6, 8, panelBottomMargin);
    panel->setHorizontalSpacing(6);
    panel->setVerticalSpacing(2);
    panel->addWidget(ComboBox1, 0, 0);
    panel->addWidget(ComboBox2, 0, 1);
    panel->addWidget(Word_Search, 1, 0, 1, 2);
    panel->addWidget(RadioMaiuscula, 0, 2);
    panel->addWidget(RadioMinuscula, 1, 2);
    panel->addWidget(RadioIdentico, 2, 2);
    panel->setColumnStretch(0, 3);
    panel->setColumnStretch(1, 2);
    layout->addWidget(Panel1);
    return layout;
}

QString WordSearchDialog::Predicado(const QString& operador, const QString& valor) const {
    return WordSearchSql::predicado(operador, valor);
}

void WordSearchDialog::B_OKClick(QObject*) {
    setModalResult(ModalResult::Ok);
}

void WordSearchDialog::B_CancelaClick(QObject*) {
    setModalResult(ModalResult::Cancel);
}

void WordSearchDialog::DBGrid1TitleClick(int column) {
    if (column < 0 || column >= DBGrid1->columnCount())
        return;
    WaitCursor wait;
    QStringList lines = Query->sql();
    // Everything from the ORDER BY marker to the end is replaced, so a second click swaps the
    // ordering instead of adding to it. The WHERE line stands before that marker and is kept.
    WordSearchSql::replaceOrderLine(lines, DBGrid1->column(column).fieldName);
    reopenWith(lines);
}

bool WordSearchDialog::columnShown(const QString&) const {
    return true;
}

// A query opened before the controls exist gets no columns here, which is why prepare calls
// ensureControls before it opens anything.
void WordSearchDialog::QueryAfterOpen() {
    if (DBGrid1)
        bindColumns();
}

void WordSearchDialog::bindColumns() {
    // The columns are made afresh from each result.
    QVector<DBGridColumn> columns;
    // A hidden field still gets a column, so the grid has one column per field, in field order.
    for (const QString& name : Query->fieldNames()) {
        DBGridColumn c = DBGridColumn::of(name);
        c.visible = columnShown(name);
        columns.append(c);
    }
    DBGrid1->setColumns(columns);
}

void WordSearchDialog::reopenWith(const QStringList& lines) {
    Query->close();
    Query->setSql(lines);
    Query->open();
}

void WordSearchDialog::prepare(const QString& sql, const QStringList& extraLines, int defaultField,
                               int defaultOperator, pgStyle style) {
    ensureControls();
    Query->close();
    // The extra lines land after the ORDER BY marker. A search leaves them in place, but a title
    // click cuts them off unless they bring a later marker of their own.
    Query->setSql(
        WordSearchSql::wrapped(QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")")) +
        extraLines);
    Query->open();
    if (style == pgWordSearch) {
        showSearchPanel(true);
        ComboBox1->clear();
        ComboBox1->addItems(Query->fieldNames());
        // A position out of range leaves the box with no selection.
        ComboBox1->setCurrentIndex(
            defaultField >= 1 && defaultField <= ComboBox1->count() ? defaultField - 1 : -1);
        // Positions count from 1 and the box from 0: with five operators, 3 selects index 2, while
        // 0 or 6 selects nothing.
        ComboBox2->setCurrentIndex(defaultOperator >= 1 && defaultOperator <= ComboBox2->count()
                                       ? defaultOperator - 1
                                       : -1);
    } else {
        showSearchPanel(false);
    }
}

void WordSearchDialog::showSearchPanel(bool on) {
    searchButton()->setVisible(on);
    Panel1->setVisible(on);
    // Disabling the action also stops its shortcut, so no search can be started while the panel is
    // hidden.
    Pesquisar1->setEnabled(on);
}

QVariant WordSearchDialog::runModal(int resultField) {
    const bool confirmed = showModal() == ModalResult::Ok;
    QVariant result;
    // The value must be read before the close below. Cancelling, or confirming an empty result,
    // returns a null QVariant, and the query is closed in either case.
    if (confirmed && Query->active() && !Query->isEmpty())
        result = LookupResult::columnValue(*Query, resultField);
    Query->close();
    return result;
}

WordSearchSql::CaseMode WordSearchDialog::caseMode() const {
    if (RadioMaiuscula->isChecked())
        return WordSearchSql::CaseMode::Upper;
    if (RadioMinuscula->isChecked())
        return WordSearchSql::CaseMode::Lower;
    return WordSearchSql::CaseMode::Identical;
}

void WordSearchDialog::runSearch() {
    WaitCursor wait;
    QStringList lines = Query->sql();
    // With "Maiúsculas", column NOME, "Contendo" and the word ana, the line compares the folded,
    // upper-cased "NOME" by LIKE with '%ana%' put through the same folding. The previous WHERE
    // line is replaced, so searches do not accumulate.
    WordSearchSql::replaceWhereLine(
        lines, WordSearchSql::whereLine(caseMode(), ComboBox1->currentText(), operadorSelecionado(),
                                        Word_Search->text()));
    reopenWith(lines);
}

void WordSearchDialog::applySingleMatchRule(QObject* sender) {
    if (!Query->active() || Query->isEmpty())
        return;
    int counter = 0;
    Query->first();
    // Counts rows by stepping past them and stops at two, so a long result is not read to its end.
    // One row leaves the loop with counter 1 and is confirmed below; with two or more, the second
    // step returns to the first row and ends the operation.
    while (!Query->eof()) {
        Query->next();
        ++counter;
        if (counter == 2) {
            Query->first();
            // The rows were read past the grid's back: let it read its first screen now.
            platform::dbctrls::DataSetTableModel* model = DBGrid1->tableModel();
            if (model->canFetchMore({}))
                model->fetchMore({});
            silentAbort();
        }
    }
    if (counter == 1)
        B_OKClick(sender);
}

// Qt's show calls come through this virtual, so the controls are there however the dialog is
// shown, even without prepare.
void WordSearchDialog::setVisible(bool visible) {
    if (visible)
        ensureControls();
    Form::setVisible(visible);
}

} // namespace norva::lookup
