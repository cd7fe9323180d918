/*
 * Builds a filter statement from what the user picks and types, and tries it out before handing it
 * back. The caller sets the base statement, the criterion, the order list and any extra condition,
 * then calls Filtro, which fills the field lists and either shows the dialog or goes straight to
 * B_OKClick. The term buttons append text to the criterion memo, and the order page moves names
 * between two lists. B_OKClick joins the conditions, checks them, opens a version without rows on
 * a query of its own and only then stores ResultCommand. A failed check aborts before the modal
 * result is set, so the dialog does not close as accepted.
 */
#include "framework/lists/TF_FiltroGlobal.h"

#include "data/FormatSettings.h"
#include "framework/lists/FiltroSql.h"
#include "platform/dataset/Query.h"
#include "platform/sql/ReadOnlyCriterion.h"
#include "platform/ui/Abort.h"
#include "platform/ui/ExceptionText.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>
#include <stdexcept>

namespace norva::framework {

using platform::db::FieldClass;
using platform::db::Query;
using namespace norva::platform::ui;

namespace {

// A highlighted label sets its own text colour, because the constructor gives the whole form black
// window text and the label would otherwise inherit it.
QLabel* label(const QString& text, QWidget* parent, bool destaque = false) {
    auto* l = new QLabel(text, parent);
    if (destaque) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Fonts::navy());
        l->setPalette(p);
    }
    return l;
}

// The lists of available fields are sorted by name. The list of chosen order fields must not be,
// since the position of an entry there is its priority in the order by.
QListWidget* lista(const char* name, QWidget* parent, bool sorted) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setSortingEnabled(sorted);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// An empty string stands for "nothing selected"; the callers test for it before they build a term.
QString selecionado(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

} // namespace

TF_FiltroGlobal::TF_FiltroGlobal(QWidget* parent)
    : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_FiltroGlobal"));
    setBorderIcons(true, false, false);
    // The frame writes white on its tool-bar strip; the pages below read in black.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    buildToolBar();

    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);
    buildCriterioPage();
    buildClassificacaoPage();
    PageControl1->setCurrentWidget(TabSheet1);

    // A separate query for the test run, so the list's own query keeps its rows and position until
    // the new statement has proved to work.
    Query1 = new Query(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->setDatabaseName(QStringLiteral("Data_Base"));
    // The test run carries what the user typed: it may only read.
    Query1->setReadOnly(true);

    // Esc is the cancel button, as in every dialog of the system.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    platform::ui::connect(esc, &QShortcut::activated, this, [this] { B_CancelaClick(B_Cancela); });

    // Comes after both pages are built, because it writes into their controls.
    retranslateUi();
    setClientSize(477, 348);
}

TF_FiltroGlobal::~TF_FiltroGlobal() = default;

void TF_FiltroGlobal::buildToolBar() {
    B_OK = new SpeedButton(QStringLiteral("B_OK"), QString(), ToolBar1);
    B_OK->setFixedSize(76, 26);
    B_OK->setNavyBold();
    ToolBar1->addControl(B_OK);
    B_Cancela = new SpeedButton(QStringLiteral("B_Cancela"), QString(), ToolBar1);
    B_Cancela->setFixedSize(76, 26);
    B_Cancela->setNavyBold();
    ToolBar1->addControl(B_Cancela);
    platform::ui::connect(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(B_OK); });
    platform::ui::connect(B_Cancela, &QToolButton::clicked, this,
                          [this] { B_CancelaClick(B_Cancela); });
}

void TF_FiltroGlobal::buildCriterioPage() {
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QString());
    auto* page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(3);

    auto* top = new QHBoxLayout;
    auto* fields = new QVBoxLayout;
    fields->setSpacing(2);
    Label1 = label(QString(), TabSheet1, true);
    Label1->setObjectName(QStringLiteral("Label1"));
    fields->addWidget(Label1);
    ListFieldWhere = lista("ListFieldWhere", TabSheet1, true);
    ListFieldWhere->setFixedSize(223, 124);
    fields->addWidget(ListFieldWhere);
    top->addLayout(fields);
    GroupBox1 = new QGroupBox(TabSheet1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    top->addWidget(GroupBox1, 1);
    page->addLayout(top);
    // Called only once GroupBox1 exists, since the operator buttons are created as its children
    // and laid out in it.
    buildOperadores();

    auto* row = new QHBoxLayout;
    Label2 = label(QString(), TabSheet1, true);
    Label2->setObjectName(QStringLiteral("Label2"));
    row->addWidget(Label2);
    row->addStretch(1);
    SpeedButton1 = new SpeedButton(QStringLiteral("SpeedButton1"), QString(), TabSheet1);
    SpeedButton2 = new SpeedButton(QStringLiteral("SpeedButton2"), QString(), TabSheet1);
    for (SpeedButton* b : {SpeedButton1, SpeedButton2}) {
        b->setFixedSize(76, 22);
        b->setAutoRaise(false);
        row->addWidget(b);
    }
    page->addLayout(row);

    MemoWhere = new QPlainTextEdit(TabSheet1);
    MemoWhere->setObjectName(QStringLiteral("MemoWhere"));
    MemoWhere->setFixedHeight(108);
    MemoWhere->setMinimumWidth(400);
    QFont f = Fonts::msSansSerif();
    f.setPixelSize(13);
    MemoWhere->setFont(f);
    QPalette p = MemoWhere->palette();
    p.setColor(QPalette::Text, Fonts::navy());
    MemoWhere->setPalette(p);
    page->addWidget(MemoWhere);
    page->addStretch(1);

    platform::ui::connect(SpeedButton1, &QToolButton::clicked, this,
                          [this] { SpeedButton1Click(SpeedButton1); });
    platform::ui::connect(SpeedButton2, &QToolButton::clicked, this,
                          [this] { SpeedButton2Click(SpeedButton2); });
    // A double click on a field does nothing: the buttons say what to do with it.
}

SpeedButton* TF_FiltroGlobal::operatorButton(const char* name, const QString& caption,
                                             const QString& hint) {
    auto* b = new SpeedButton(QString::fromLatin1(name), caption, GroupBox1);
    b->setAutoRaise(false);
    b->setFixedHeight(22);
    // The grid's columns share the width evenly, whatever each caption asks for.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    if (!hint.isEmpty())
        b->setHint(hint, true);
    return b;
}

void TF_FiltroGlobal::buildOperadores() {
    // Captions and hints in words come with the rest of the texts (retranslateUi).
    SpeedButton3 = operatorButton("SpeedButton3", QStringLiteral("="), {});
    SpeedButton6 = operatorButton("SpeedButton6", QStringLiteral("<>"), {});
    SpeedButton14 = operatorButton("SpeedButton14", QStringLiteral("<"), {});
    SpeedButton16 = operatorButton("SpeedButton16", QStringLiteral(">"), {});
    SpeedButton13 = operatorButton("SpeedButton13", QStringLiteral("<="), {});
    SpeedButton15 = operatorButton("SpeedButton15", QStringLiteral(">="), {});
    SpeedButton7 = operatorButton("SpeedButton7", QString(), {});
    SpeedButton11 = operatorButton("SpeedButton11", QString(), {});
    SpeedButton10 = operatorButton("SpeedButton10", QString(), {});
    SpeedButton12 = operatorButton("SpeedButton12", QString(), {});
    SpeedButton9 = operatorButton("SpeedButton9", QString(), {});
    SpeedButton8 = operatorButton("SpeedButton8", QString(), {});
    SpeedButton4 = operatorButton("SpeedButton4", QStringLiteral("("), {});
    SpeedButton5 = operatorButton("SpeedButton5", QStringLiteral(")"), {});

    auto* grid = new QGridLayout(GroupBox1);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setSpacing(3);
    const SpeedButton* order[] = {SpeedButton3,  SpeedButton6,  SpeedButton14,
                                  SpeedButton16, SpeedButton13, SpeedButton15};
    // Six narrow columns let rows of three, two and four buttons share one grid. A comparison
    // button covers two columns: for i = 4 the row is 4 / 3 = 1 and the column 4 % 3 * 2 = 2, the
    // middle of the second row.
    for (int i = 0; i < 6; ++i)
        grid->addWidget(const_cast<SpeedButton*>(order[i]), i / 3, i % 3 * 2, 1, 2);
    grid->addWidget(SpeedButton7, 2, 0, 1, 3);
    grid->addWidget(SpeedButton11, 2, 3, 1, 3);
    grid->addWidget(SpeedButton10, 3, 0, 1, 3);
    grid->addWidget(SpeedButton12, 3, 3, 1, 3);
    // The last row adds up to the same six columns: two buttons two columns wide, then the
    // parentheses with one column each.
    grid->addWidget(SpeedButton9, 4, 0, 1, 2);
    grid->addWidget(SpeedButton8, 4, 2, 1, 2);
    grid->addWidget(SpeedButton4, 4, 4);
    grid->addWidget(SpeedButton5, 4, 5);
    for (int c = 0; c < 6; ++c)
        grid->setColumnStretch(c, 1);

    // The input box's title is looked up when it opens, in the language of that moment.
    const auto comparison = [this](const char* titulo, const QString& op) {
        // The lambda keeps the bare pointer to the title, so titulo must be a string literal,
        // which lives as long as the program.
        return [this, titulo, op] { return Expressao(tr(titulo), op); };
    };
    connectTerm(SpeedButton3, comparison(QT_TR_NOOP("Valor igual a"), QStringLiteral("=")));
    connectTerm(SpeedButton6, comparison(QT_TR_NOOP("Diferente de"), QStringLiteral("<>")));
    connectTerm(SpeedButton14, comparison(QT_TR_NOOP("Menor que"), QStringLiteral("<")));
    connectTerm(SpeedButton16, comparison(QT_TR_NOOP("Maior que"), QStringLiteral(">")));
    connectTerm(SpeedButton13, comparison(QT_TR_NOOP("Menor ou igual a"), QStringLiteral("<=")));
    connectTerm(SpeedButton15, comparison(QT_TR_NOOP("Maior ou igual a"), QStringLiteral(">=")));
    // The number picks where the % goes in ExpressaoLike: 1 after the text, 2 on both sides, 3
    // before it.
    connectTerm(SpeedButton7, [this] { return ExpressaoLike(1); });
    connectTerm(SpeedButton11, [this] { return ExpressaoLike(2); });
    connectTerm(SpeedButton10, [this] { return ExpressaoLike(3); });
    connectTerm(SpeedButton9, [] { return QStringLiteral(" AND "); });
    connectTerm(SpeedButton8, [] { return QStringLiteral(" OR "); });
    connectTerm(SpeedButton4, [] { return QStringLiteral(" ( "); });
    connectTerm(SpeedButton5, [] { return QStringLiteral(" ) "); });
    // Not made with connectTerm, because this handler asks for two values and appends the finished
    // term itself.
    platform::ui::connect(SpeedButton12, &QToolButton::clicked, this,
                          [this] { SpeedButton12Click(SpeedButton12); });
}

// The term is worked out at each click, not here, so it uses the field selected and the value
// typed at that moment.
void TF_FiltroGlobal::connectTerm(SpeedButton* button, std::function<QString()> term) {
    platform::ui::connect(button, &QToolButton::clicked, this,
                          [this, term = std::move(term)] { appendCriterio(term()); });
}

void TF_FiltroGlobal::buildClassificacaoPage() {
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QString());
    auto* page = new QGridLayout(TabSheet2);
    page->setContentsMargins(4, 4, 4, 4);
    page->setHorizontalSpacing(8);
    page->setVerticalSpacing(2);

    Label3 = label(QString(), TabSheet2, true);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = label(QString(), TabSheet2, true);
    Label4->setObjectName(QStringLiteral("Label4"));
    ListFieldOrder = lista("ListFieldOrder", TabSheet2, true);
    // Unsorted: the first entry is the first key of the order by.
    ListFieldOrderSelect = lista("ListFieldOrderSelect", TabSheet2, false);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    middle->addStretch(1);
    B_adiciona = new SpeedButton(QStringLiteral("B_adiciona"), QString(), TabSheet2);
    B_Remove = new SpeedButton(QStringLiteral("B_Remove"), QString(), TabSheet2);
    for (SpeedButton* b : {B_adiciona, B_Remove}) {
        b->setAutoRaise(false);
        b->setFixedSize(92, 24);
        middle->addWidget(b);
    }
    ckDesc = new QCheckBox(TabSheet2);
    ckDesc->setObjectName(QStringLiteral("ckDesc"));
    middle->addWidget(ckDesc);
    middle->addStretch(1);

    page->addWidget(Label3, 0, 0);
    page->addWidget(Label4, 0, 2);
    page->addWidget(ListFieldOrder, 1, 0);
    page->addLayout(middle, 1, 1);
    page->addWidget(ListFieldOrderSelect, 1, 2);
    page->setColumnStretch(0, 1);
    page->setColumnStretch(2, 1);

    platform::ui::connect(B_adiciona, &QToolButton::clicked, this,
                          [this] { B_adicionaClick(B_adiciona); });
    platform::ui::connect(B_Remove, &QToolButton::clicked, this,
                          [this] { B_RemoveClick(B_Remove); });
    // A double click does the same as the button next to the list. The handlers ignore their
    // sender and work on the selected item, so both ways share one path.
    platform::ui::connect(ListFieldOrder, &QListWidget::itemDoubleClicked, this,
                          [this] { B_adicionaClick(ListFieldOrder); });
    platform::ui::connect(ListFieldOrderSelect, &QListWidget::itemDoubleClicked, this,
                          [this] { B_RemoveClick(ListFieldOrderSelect); });
}

// Returns the new statement when it was accepted, or the query's present text when the dialog was
// cancelled, which the caller recognises as "no change". The criterion and the order list must be
// set before the call.
QString TF_FiltroGlobal::Filtro(Query& MainTable, bool Oculto) {
    MTable = &MainTable;
    // Taken before the dialog opens: the test run needs these values for the base statement's
    // parameters, and the caller gives the same values to the list's query.
    ParametersValues = parametrosDe(MainTable);
    ParametersCount = qint32(ParametersValues.size());

    const QStringList fields = MainTable.fieldNames();
    ListFieldWhere->clear();
    ListFieldWhere->addItems(fields);
    QStringList escolhidos;
    // The direction is cut off before comparing, so an entry "NOME desc" keeps NOME out of the
    // available fields and the same field cannot be chosen twice.
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        escolhidos << FiltroSql::orderField(ListFieldOrderSelect->item(i)->text());
    ListFieldOrder->clear();
    for (const QString& f : fields)
        if (!escolhidos.contains(f, Qt::CaseInsensitive))
            ListFieldOrder->addItem(f);

    // The criterion as it was on entry; the restore button brings this text back.
    StrWhere = criterio();
    if (Oculto) {
        // Hidden use takes the same path as the OK button, with the same checks and the same test
        // run. A failed check aborts from inside the call, so the return below is reached only
        // with a fresh ResultCommand.
        B_OKClick(this);
        return ResultCommand;
    }
    if (showModal() == ModalResult::Ok)
        return ResultCommand;
    return MainTable.sqlText();
}

QString TF_FiltroGlobal::campoSelecionado() const {
    return selecionado(ListFieldWhere);
}

// Writes a typed value as SQL text according to the class of the selected field: a quoted literal,
// a number or a date. A field of another class, or one that is not found, gets the text as typed.
// An invalid number or date shows a message and aborts, so no half-made term reaches the
// criterion.
QString TF_FiltroGlobal::formataValor(const QString& valor) const {
    const platform::db::Field* field = MTable ? MTable->findField(campoSelecionado()) : nullptr;
    const FieldClass cls = field ? field->fieldClass() : FieldClass::Unknown;
    if (cls == FieldClass::String)
        return FiltroSql::quotedLiteral(valor);
    if (cls == FieldClass::Integer || cls == FieldClass::Float) {
        // Typed as people write numbers here ("1,5", "1.234,56"), written as the SQL number.
        double numero = 0;
        if (!platform::db::Field::parseNumber(valor, &numero)) {
            Messages::show(MessageType::Error, tr("Número Inválido!\nExemplo válido : 1234,56"));
            silentAbort();
        }
        // QString::number writes a decimal point whatever the language, so "1.234,56" becomes
        // 1234.56 and "1,5" becomes 1.5. Fifteen significant digits are what a double holds
        // reliably; more would show rounding noise.
        return QString::number(numero, 'g', 15);
    }
    if (cls != FieldClass::DateTime)
        return valor;
    const QString text = valor.trimmed();
    // The configured short format is tried first. The fixed day/month/year form below is the
    // second chance and accepts single digits, so 5/3/2024 is understood as 5 March.
    QDate date = QDate::fromString(
        text, data::FormatSettings::toQtFormat(data::FormatSettings::shortDateFormat()));
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("d/M/yyyy"));
    if (!date.isValid()) {
        Messages::show(MessageType::Error, tr("Data Inválida!\nEstilo válido : DD/MM/AAAA"));
        silentAbort();
    }
    // The date is written in a fixed form with its mask, so the server's own date settings do not
    // matter: 5 March 2024 gives '05/03/2024'.
    return QStringLiteral("TO_DATE('") + date.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral("', 'DD-MM-YYYY')");
}

// Gives one comparison with a leading blank, ready to be appended: field PRECO, operator > and the
// input "1,5" give "PRECO" > 1.5, with the name in double quotes. Without a selected field or a
// value the result is empty and appendCriterio adds nothing.
QString TF_FiltroGlobal::Expressao(const QString& titulo, const QString& operador) {
    const QString valor = Messages::inputBox(titulo, QString(), QString());
    const QString campo = campoSelecionado();
    if (campo.isEmpty()) {
        Messages::show(MessageType::Error, campoNaoSelecionado());
        return {};
    }
    if (valor.isEmpty())
        return {};
    // The name is quoted because an unquoted name may be folded to another case or break on a
    // blank, and then no longer match the column.
    return u' ' + FiltroSql::quotedIdentifier(campo) + u' ' + operador.trimmed() + u' ' +
           formataValor(valor);
}

// The pattern is written as a text literal whatever the class of the field, so formataValor plays
// no part here. The field is checked before the input box opens, and a missing one is reported by
// an exception.
QString TF_FiltroGlobal::ExpressaoLike(qint32 opcao) {
    const QString campo = campoSelecionado();
    if (campo.isEmpty())
        throw std::runtime_error("Nenhum campo foi selecionado !");
    const QString titulo = opcao == 1   ? tr("Iniciado por")
                           : opcao == 2 ? tr("Contendo")
                                        : tr("Finalizado por");
    QString valor = Messages::inputBox(titulo, QString(), QString()).trimmed();
    if (valor.isEmpty())
        return {};
    // The literal is put together by hand below because the % belongs inside the quotes, so
    // apostrophes have to be doubled here. With opcao 1, d'Á becomes 'd''Á%'.
    valor.replace(QStringLiteral("'"), QStringLiteral("''"));
    const QString padrao = opcao == 1   ? u'\'' + valor + QStringLiteral("%'")
                           : opcao == 2 ? QStringLiteral("'%") + valor + QStringLiteral("%'")
                                        : QStringLiteral("'%") + valor + u'\'';
    return u' ' + FiltroSql::quotedIdentifier(campo) + QStringLiteral(" like ") + padrao;
}

void TF_FiltroGlobal::SpeedButton12Click(QObject*) {
    const QString campo = campoSelecionado();
    if (campo.isEmpty()) {
        Messages::show(MessageType::Error, campoNaoSelecionado());
        return;
    }
    const QString inicial = Messages::inputBox(tr("Valor Inicial"), {}, {});
    if (inicial.isEmpty())
        return;
    // The first value is converted before the second is asked for, so a mistyped one is reported
    // at once. The term is appended only after both values are good; leaving either empty adds
    // nothing.
    const QString de = formataValor(inicial);
    const QString final = Messages::inputBox(tr("Valor Final"), {}, {});
    if (final.isEmpty())
        return;
    const QString ate = formataValor(final);
    // BETWEEN includes both ends: 10 and 20 on a numeric field give BETWEEN 10 AND 20, which also
    // finds 10 and 20 themselves.
    appendCriterio(u' ' + FiltroSql::quotedIdentifier(campo) + QStringLiteral(" BETWEEN ") + de +
                   QStringLiteral(" AND ") + ate);
}

void TF_FiltroGlobal::appendCriterio(const QString& term) {
    // An empty term is how the builders say that there is nothing to add, for example after an
    // empty input box.
    if (term.isEmpty())
        return;
    // At the end of the text, wherever the caret is; one undo step takes it back.
    QTextCursor end(MemoWhere->document());
    end.movePosition(QTextCursor::End);
    end.insertText(term);
}

void TF_FiltroGlobal::SpeedButton1Click(QObject*) {
    MemoWhere->clear();
}

void TF_FiltroGlobal::SpeedButton2Click(QObject*) {
    // setPlainText replaces the whole text and clears the undo history, so the text dropped here
    // cannot be brought back with undo.
    MemoWhere->setPlainText(StrWhere);
}

void TF_FiltroGlobal::B_adicionaClick(QObject*) {
    const QList<QListWidgetItem*> items = ListFieldOrder->selectedItems();
    if (items.isEmpty())
        return;
    QListWidgetItem* item = items.first();
    // The direction is stored in the entry's own text: with the box checked, NOME goes over as
    // "NOME desc". orderText and orderField rely on that suffix, so its spelling must not change.
    ListFieldOrderSelect->addItem(item->text() +
                                  (ckDesc->isChecked() ? QStringLiteral(" desc") : QString()));
    // Deleting a QListWidgetItem also takes it out of its list. It comes last because the item's
    // text is still needed above.
    delete item;
}

void TF_FiltroGlobal::B_RemoveClick(QObject*) {
    const QList<QListWidgetItem*> items = ListFieldOrderSelect->selectedItems();
    if (items.isEmpty())
        return;
    QListWidgetItem* item = items.first();
    // The direction is dropped on the way back, so the list of available fields holds bare names;
    // its sorting puts the name in its place.
    ListFieldOrder->addItem(FiltroSql::orderField(item->text()));
    delete item;
}

// Wraps the base statement as a subquery and adds the condition and the order outside, so a where,
// a grouping or a union inside the base is left alone. With teste set, 1 = 0 makes the engine
// parse and check everything while returning no rows. A blank condition adds no where, except the
// one the test needs.
QString TF_FiltroGlobal::statement(const QString& condicao, bool teste,
                                   const QString& ordem) const {
    QString base = SQL_MAINTABLE;
    // A last line ending in a comment must not swallow the closing parenthesis.
    if (!base.endsWith(u'\n'))
        base += u'\n';
    QString s = QStringLiteral("SELECT * FROM ( ") + base + QStringLiteral(") X");
    // The condition must arrive in parentheses, as B_OKClick builds it. A bare "a or b and 1 = 0"
    // would bind as a or (b and 1 = 0), and the test run would bring back the rows of a.
    if (!condicao.trimmed().isEmpty())
        s += QStringLiteral(" where ") + FiltroSql::closedCondition(condicao.trimmed()) +
             (teste ? QStringLiteral(" and 1 = 0") : QString());
    else if (teste)
        s += QStringLiteral(" where 1 = 0");
    // OnCliqueTitulo looks for this exact comment to cut off the ordering, so it must match the
    // marker in TF_EntryGrid2.cpp and stand directly before the order by.
    if (!ordem.isEmpty())
        s += QStringLiteral("/* Clausula ORDER BY */") + QStringLiteral(" order by ") + ordem;
    return s;
}

// Also called by Filtro without showing the dialog, so it must not depend on the window being
// open. The order of steps matters: first the function check, then the test run, and the result
// and the modal state only when both have passed.
void TF_FiltroGlobal::B_OKClick(QObject*) {
    const QString crit = criterio();
    const bool temCriterio = !crit.trimmed().isEmpty();
    const bool temExtra = !CONDICAO_EXTRA.trimmed().isEmpty();
    // A condition may end in a "--" comment: a line break keeps the closing parenthesis.
    const QString fechaCrit = FiltroSql::closedCondition(crit);
    const QString fechaExtra = FiltroSql::closedCondition(CONDICAO_EXTRA);
    QString c;
    // Each part gets its own parentheses because the typed text may contain OR. Criterion A OR B
    // with extra condition C becomes (A OR B) AND (C); without them the extra condition would bind
    // to B alone.
    if (temCriterio && temExtra)
        c = u'(' + fechaCrit + QStringLiteral(") AND (") + fechaExtra + u')';
    else if (temCriterio)
        c = u'(' + fechaCrit + u')';
    else if (temExtra)
        c = u'(' + fechaExtra + u')';

    QStringList entradas;
    // Read from top to bottom, so the position in the list becomes the sort priority.
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        entradas << ListFieldOrderSelect->item(i)->text();
    const QString ordem = FiltroSql::orderText(entradas);

    // The two conditions are checked apart from the base statement, which is the screen's own text
    // and is not put through this check.
    confere(crit);
    confere(CONDICAO_EXTRA);
    testa(statement(c, true, ordem));
    // Built from the same condition and order as the test, so the statement that was tried differs
    // from this one only by the added 1 = 0.
    ResultCommand = statement(c, false, ordem);
    setModalResult(ModalResult::Ok);
}

void TF_FiltroGlobal::confere(const QString& condicao) {
    // A criterion reads: a function that is not one of the server's reading built-ins (a host
    // routine, a sequence, the engine's own functions) is refused before anything runs.
    try {
        platform::db::ReadOnlyCriterion::check(condicao);
    } catch (const std::exception& e) {
        Messages::show(MessageType::Error, erroFiltro() + exceptionText(e));
        silentAbort();
    }
}

void TF_FiltroGlobal::testa(const QString& teste) {
    // Looked at before the text goes to the query, over the whole statement, so a literal, quoted
    // name or comment left open in the criterion is caught here too.
    if (!FiltroSql::isSingleStatement(teste)) {
        // The criterion is a condition; a ";" would let it run statements of its own.
        Messages::show(MessageType::Error,
                       erroFiltro() + tr("O critério deve ser uma única condição, sem \";\" fora "
                                         "de textos entre aspas."));
        silentAbort();
    }
    Query1->close();
    Query1->setSqlText(teste);
    // The base statement may have parameters of its own. They need their values here as well, or
    // the test could fail for a reason that has nothing to do with the criterion.
    devolveParametros(*Query1, ParametersValues);
    try {
        // Opening is the whole test: the engine reports unknown columns, wrong types and syntax
        // errors at this point. The result is not used, so the query is closed again at once.
        Query1->open();
        Query1->close();
    } catch (const std::exception& e) {
        // Closed before the message is shown, so the next try starts from a closed query.
        Query1->close();
        Messages::show(MessageType::Error, erroFiltro() + exceptionText(e));
        silentAbort();
    }
}

QString TF_FiltroGlobal::campoNaoSelecionado() {
    return tr("Selecione um campo disponível!");
}

QString TF_FiltroGlobal::erroFiltro() {
    return tr("Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\n");
}

// Writes captions and hints only. The criterion, the field lists and the chosen order are left
// alone, so a language change while the dialog is open loses nothing the user has entered.
void TF_FiltroGlobal::retranslateUi() {
    setWindowTitle(tr("Filtro"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet1), tr("Critério de Seleção"));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet2), tr("Classificação"));
    Label1->setText(tr("Campos disponíveis"));
    GroupBox1->setTitle(tr("Operadores"));
    SpeedButton3->setHint(tr("Igual"), true);
    SpeedButton6->setHint(tr("Diferente"), true);
    SpeedButton14->setHint(tr("Menor"), true);
    SpeedButton16->setHint(tr("Maior"), true);
    SpeedButton13->setHint(tr("Menor ou Igual"), true);
    SpeedButton15->setHint(tr("Maior ou Igual"), true);
    SpeedButton7->setText(tr("Iniciado por"));
    SpeedButton11->setText(tr("Contendo"));
    SpeedButton10->setText(tr("Finalizado por"));
    SpeedButton12->setText(tr("Período"));
    SpeedButton9->setText(tr("E"));
    SpeedButton8->setText(tr("OU"));
    SpeedButton4->setHint(tr("Abre Parênteses"), true);
    SpeedButton5->setHint(tr("Fecha Parênteses"), true);
    Label2->setText(tr("Critério"));
    SpeedButton1->setText(tr("&Limpar"));
    SpeedButton2->setText(tr("&Restaurar"));
    Label3->setText(tr("Campos disponíveis"));
    Label4->setText(tr("Classificar por"));
    B_adiciona->setText(tr("&Adiciona >>"));
    B_Remove->setText(tr("<< &Remove"));
    ckDesc->setText(tr("Decrescente"));
}

void TF_FiltroGlobal::changeEvent(QEvent* event) {
    TF_Global_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void TF_FiltroGlobal::B_CancelaClick(QObject*) {
    setModalResult(ModalResult::Cancel);
}

// Takes a snapshot of name, value, type and bound state for each parameter, meant to outlast a
// change of the query's statement. The values in the braces must follow the member order of
// ParametroFiltro.
QVector<ParametroFiltro> TF_FiltroGlobal::parametrosDe(Query& query) {
    QVector<ParametroFiltro> out;
    for (int i = 0; i < query.paramCount(); ++i) {
        const platform::db::Param& p = query.param(i);
        out.append({p.value(), p.name(), p.dataType(), p.isBound()});
    }
    return out;
}

// The counterpart of parametrosDe, matched by name: a saved parameter that the new statement does
// not have is skipped, and one that was never bound stays unbound and is not set to an empty
// value.
void TF_FiltroGlobal::devolveParametros(Query& query, const QVector<ParametroFiltro>& parametros) {
    for (const ParametroFiltro& p : parametros) {
        platform::db::Param* param = query.findParam(p.name);
        if (!param || !p.bound)
            continue;
        param->setDataType(p.dataType);
        param->setValue(p.value);
    }
}

// Call it before Filtro, which leaves the fields listed here out of the available ones. An empty
// text leaves the order list empty.
void TF_FiltroGlobal::setOrdemSelecionada(const QString& commaText) {
    ListFieldOrderSelect->clear();
    ListFieldOrderSelect->addItems(FiltroSql::fromCommaText(commaText));
}

// The inverse of setOrdemSelecionada. The direction travels inside the entry, and an entry with a
// blank is quoted, so "NOME desc" followed by CIDADE is saved with the first entry between double
// quotes and the second one bare.
QString TF_FiltroGlobal::ordemSelecionada() const {
    QStringList entradas;
    for (int i = 0; i < ListFieldOrderSelect->count(); ++i)
        entradas << ListFieldOrderSelect->item(i)->text();
    return FiltroSql::commaText(entradas);
}

QString TF_FiltroGlobal::criterio() const {
    return MemoWhere->toPlainText();
}

// Set it before Filtro as well: Filtro keeps the memo's content at that moment as the text to
// restore.
void TF_FiltroGlobal::setCriterio(const QString& text) {
    MemoWhere->setPlainText(text);
}

} // namespace norva::framework
