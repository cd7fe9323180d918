#include "lookup/WordSearchDialog.h"

#include "lookup/LookupResult.h"

#include "platform/db/Query.h"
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
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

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
    Query = new platform::db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    Query->setAfterOpen([this](platform::db::Query&) { QueryAfterOpen(); });
    DataSource1 = new platform::dbctrls::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);
}

void WordSearchDialog::ensureControls() {
    if (DBGrid1)
        return;
    createControls();
    layoutControls();
    retranslateUi();
}

void WordSearchDialog::retranslateUi() {
    setWindowTitle(tr("Pesquisa "));
    if (!DBGrid1)
        return;
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Tabela->setText(tr("&Tabela"));
    for (int i = 0; i < ComboBox2->count(); ++i)
        ComboBox2->setItemText(i, operatorText(ComboBox2->itemData(i).toString()));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    Pesquisar1->setText(tr("&Pesquisar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("&Localizar"));
}

void WordSearchDialog::changeEvent(QEvent* event) {
    Form::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

QString WordSearchDialog::operatorText(const QString& operador) {
    static const char* const words[] = {QT_TR_NOOP("Contendo"), QT_TR_NOOP("Iniciado"),
                                        QT_TR_NOOP("Finalizado")};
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
    ToolBar1 = new ToolBar(QStringLiteral("ToolBar1"), this, QSize(80, 26));
    B_OK = new SpeedButton(QStringLiteral("B_OK"), QString(), ToolBar1);
    B_Cancela = new SpeedButton(QStringLiteral("B_Cancela"), QString(), ToolBar1);
    B_Tabela = new SpeedButton(QStringLiteral("B_Tabela"), QString(), ToolBar1);
    for (SpeedButton* b : {B_OK, B_Cancela, B_Tabela}) {
        b->setNavyBold();
        ToolBar1->addControl(b);
    }
    B_Tabela->hide();
    B_Tabela->setEnabled(false);

    Panel1 = new Panel(QStringLiteral("Panel1"), this, Fonts::buttonFace());
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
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
    RadioMaiuscula->setChecked(true);

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->setOnTitleClick([this](int column) { DBGrid1TitleClick(column); });
    DBGrid1->setOnDblClick([this](QObject* sender) { B_OKClick(sender); });

    PopupMenu1 = new PopupMenu(QStringLiteral("PopupMenu1"), this);
    Pesquisar1 =
        PopupMenu1->addItem(QStringLiteral("Pesquisar1"), QString(), {QKeySequence(Qt::Key_F3)});
    PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QString(),
                              {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 =
        PopupMenu1->addItem(QStringLiteral("Cancela1"), QString(), {QKeySequence(Qt::Key_Escape)});
    PopupMenu1->attachTo(DBGrid1);
    setPopupMenu(PopupMenu1);

    PopupMenu2 = new PopupMenu(QStringLiteral("PopupMenu2"), this);
    Localizar1 = PopupMenu2->addItem(QStringLiteral("Localizar1"), QString());

    // Each menu item and the double click do their work through the button's handler.
    platform::ui::connect(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(B_OK); });
    platform::ui::connect(B_Cancela, &QToolButton::clicked, this,
                          [this] { B_CancelaClick(B_Cancela); });
    platform::ui::connect(OK1, &QAction::triggered, this, [this] { B_OKClick(OK1); });
    platform::ui::connect(Cancela1, &QAction::triggered, this,
                          [this] { B_CancelaClick(Cancela1); });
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
    WordSearchSql::replaceOrderLine(lines, DBGrid1->column(column).fieldName);
    reopenWith(lines);
}

bool WordSearchDialog::columnShown(const QString&) const {
    return true;
}

void WordSearchDialog::QueryAfterOpen() {
    if (DBGrid1)
        bindColumns();
}

void WordSearchDialog::bindColumns() {
    // The columns are made afresh from each result.
    QVector<DBGridColumn> columns;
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
    Pesquisar1->setEnabled(on);
}

QVariant WordSearchDialog::runModal(int resultField) {
    const bool confirmed = showModal() == ModalResult::Ok;
    QVariant result;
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

void WordSearchDialog::setVisible(bool visible) {
    if (visible)
        ensureControls();
    Form::setVisible(visible);
}

} // namespace norva::lookup
