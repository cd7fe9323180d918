/*
 * Runs a list screen around one query: it builds the tool bar and the pop-up menu, switches them
 * by the user's rights, and rewrites the query's statement when the list is filtered or ordered. A
 * connected menu item re-emits its button's click, so both end in the same virtual handler.
 * FormShow keeps a copy of the statement; the filter dialog builds its result from that copy,
 * while a title click edits the statement the query holds at that moment. Both rewrites go through
 * trocaSql, which puts the old statement back when the new one fails to open. The saved criterion,
 * order and extra condition are updated here only after a successful open, so they follow the rows
 * on view.
 */
#include "framework/lists/TF_EntryGrid2.h"

#include "framework/UserRights.h"
#include "framework/export/ExportCommand.h"
#include "framework/lists/FiltroSql.h"
#include "framework/lists/TF_FiltroGlobal.h"
#include "framework/report/ImpressaoRelatorio.h"
#include "framework/report/ListingSource.h"
#include "framework/report/TF_Listagem.h"
#include "framework/report/TF_Listagem5.h"
#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/report/ReportLabel.h"
#include "platform/sql/SqlError.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QEvent>
#include <memory>

namespace norva::framework {

using platform::db::Query;
using platform::dbctrls::DBGrid;
using namespace norva::platform::ui;

namespace {

// TF_FiltroGlobal::statement writes this same text in front of its own order by. The two must stay
// identical, or a title click would no longer find the dialog's ordering and would wrap the
// statement instead of replacing its last part.
const QString kMarcaOrdem = QStringLiteral("/* Clausula ORDER BY */");
// The trailing comments belong to the text that OnCliqueTitulo searches for to learn the present
// direction, so the search and the written statement must keep sharing these constants.
const QString kAsc = QStringLiteral(" ASC /* ORDER ASC */");
const QString kDesc = QStringLiteral(" DESC /* ORDER DESC */");

// Lets a unique_ptr end a form through destroyForm instead of a plain delete, also when an
// exception leaves filtra halfway.
struct DestroiForm {
    void operator()(Form* form) const { destroyForm(form); }
};

} // namespace

// The bars and the menu are built before retranslateUi, which writes into every button and into
// the menu items. The rights are not known yet, so the change button first gets its normal caption
// and FormShow corrects it.
TF_EntryGrid2::TF_EntryGrid2(QWidget* parent)
    : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_EntryGrid2"));
    setWindowTitle(QStringLiteral("F_EntryGrid2"));
    // A list is read at any size: the grid takes what the window gives it.
    setBorderStyle(BorderStyle::Sizeable);
    setBorderIcons(true, true, true);
    setKeyPreview(true);
    buildToolBar();
    buildPopupMenu();
    retranslateUi();
    setClientSize(630, 341);
}

TF_EntryGrid2::~TF_EntryGrid2() = default;

void TF_EntryGrid2::buildToolBar() {
    // Buttons start without a caption; retranslateUi fills it in, so a language change needs no
    // rebuild.
    const auto button = [this](const char* name) {
        auto* b = new SpeedButton(QString::fromLatin1(name), QString(), ToolBar1);
        b->setFixedSize(67, 26);
        b->setNavyBold();
        ToolBar1->addControl(b);
        return b;
    };
    B_Novo = button("B_Novo");
    B_Altera = button("B_Altera");
    B_Exclui = button("B_Exclui");
    ToolButton5 = ToolBar1->addDivider(QStringLiteral("ToolButton5"));
    B_Filtro = button("B_Filtro");
    B_Print = button("B_Print");
    B_Print->setEnabled(false);
    B_Exporta = button("B_Exporta");
    B_Importa = button("B_Importa");
    // Hidden here together with its menu item; setImportavel shows the pair, and FormShow decides
    // whether the insert right enables them.
    B_Importa->setVisible(false);
    ToolButton6 = ToolBar1->addDivider(QStringLiteral("ToolButton6"));
    B_Sair = button("B_Sair");

    // The lambdas call virtual handlers, so an override in a derived screen is reached even though
    // the connection is made in the base constructor.
    platform::ui::connect(B_Altera, &QToolButton::clicked, this,
                          [this] { B_AlteraClick(B_Altera); });
    platform::ui::connect(B_Exclui, &QToolButton::clicked, this,
                          [this] { B_ExcluiClick(B_Exclui); });
    platform::ui::connect(B_Filtro, &QToolButton::clicked, this,
                          [this] { B_FiltroClick(B_Filtro); });
    platform::ui::connect(B_Print, &QToolButton::clicked, this, [this] { B_PrintClick(B_Print); });
    platform::ui::connect(B_Exporta, &QToolButton::clicked, this,
                          [this] { B_ExportaClick(B_Exporta); });
    platform::ui::connect(B_Importa, &QToolButton::clicked, this,
                          [this] { B_ImportaClick(B_Importa); });
    platform::ui::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
}

void TF_EntryGrid2::buildPopupMenu() {
    PopupMenu1 = new PopupMenu(QStringLiteral("PopupMenu1"), this);
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QString(), {QKeySequence(Qt::Key_Insert)});
    // Qt tells the main Enter key (Key_Return) from the keypad one (Key_Enter), so both are listed
    // for Alt+Enter to work on either.
    Altera1 = PopupMenu1->addItem(
        QStringLiteral("Altera1"), QString(),
        {QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    Exclui1 = PopupMenu1->addItem(QStringLiteral("Exclui1"), QString(),
                                  {QKeySequence(Qt::CTRL | Qt::Key_Delete)});
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Filtro1 = PopupMenu1->addItem(QStringLiteral("Filtro1"), QString(),
                                  {QKeySequence(Qt::CTRL | Qt::Key_F)});
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QString(),
                                   {QKeySequence(Qt::CTRL | Qt::Key_P)});
    Exporta1 = PopupMenu1->addItem(QStringLiteral("Exporta1"), QString());
    Importa1 = PopupMenu1->addItem(QStringLiteral("Importa1"), QString());
    Importa1->setVisible(false);
    N2 = PopupMenu1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QString(),
                                {QKeySequence(Qt::ALT | Qt::Key_F4)});
    N3 = PopupMenu1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    Permisses1 = PopupMenu1->addItem(QStringLiteral("Permisses1"), QString());
    setPopupMenu(PopupMenu1);

    platform::ui::connect(Novo1, &QAction::triggered, this, [this] { Novo1Click(Novo1); });
    platform::ui::connect(Altera1, &QAction::triggered, this, [this] { Altera1Click(Altera1); });
    platform::ui::connect(Exclui1, &QAction::triggered, this, [this] { Exclui1Click(Exclui1); });
    platform::ui::connect(Filtro1, &QAction::triggered, this, [this] { Filtro1Click(Filtro1); });
    platform::ui::connect(Imprime1, &QAction::triggered, this, [this] { Imprime1Click(Imprime1); });
    platform::ui::connect(Exporta1, &QAction::triggered, this, [this] { Exporta1Click(Exporta1); });
    platform::ui::connect(Importa1, &QAction::triggered, this, [this] { Importa1Click(Importa1); });
    platform::ui::connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
}

void TF_EntryGrid2::retranslateUi() {
    const auto texts = [](SpeedButton* b, const QString& caption, const QString& hint) {
        b->setText(caption);
        b->setHint(hint, true);
    };
    texts(B_Novo, tr("&Novo"), tr("Cria um novo registro"));
    texts(B_Altera, tr("&Altera"), tr("Altera o registro corrente"));
    texts(B_Exclui, tr("&Exclui"), tr("Exclui o registro corrente"));
    texts(B_Filtro, tr("&Filtro"), tr("Filtra os dados"));
    texts(B_Print, tr("&Imprime"), tr("Imprime relatório de conferência"));
    texts(B_Exporta, tr("E&xporta"), tr("Exporta os dados da lista"));
    texts(B_Importa, tr("I&mporta"), tr("Importa registros de uma planilha (CSV ou XLSX)"));
    texts(B_Sair, tr("&Sair"), tr("Fechar a tela"));
    Novo1->setText(tr("&Novo"));
    Exclui1->setText(tr("&Exclui"));
    Filtro1->setText(tr("&Filtro"));
    Imprime1->setText(tr("&Imprime"));
    Exporta1->setText(tr("Exportar..."));
    Importa1->setText(tr("Importar..."));
    Sair1->setText(tr("&Sair"));
    Permisses1->setText(tr("Permissões"));
    retranslateAltera();
}

// Depends on NO_Update, so it has to run again after each readRights; FormShow does that. The
// button stays enabled without the update right, because the record may still be viewed.
void TF_EntryGrid2::retranslateAltera() {
    // A user who may not change sees the change button as a view button.
    const QString altera = NO_Update ? tr("&Visualiza") : tr("&Altera");
    B_Altera->setText(altera);
    Altera1->setText(altera);
}

void TF_EntryGrid2::changeEvent(QEvent* event) {
    TF_Global_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

// Both callbacks go through virtual methods, so a derived screen changes the behaviour by
// overriding them and does not have to bind the grid again.
void TF_EntryGrid2::bindGrid(DBGrid* grid) {
    grid->setOnDblClick([this](QObject* sender) { B_AlteraClick(sender); });
    grid->setOnTitleClick([this, grid](int column) { OnCliqueTitulo(*grid, column); });
}

// Works on a copy of the columns and hands it back only when a title differs. The shorter of the
// two lists sets the limit: with five columns and three titles, the last two columns keep the
// titles they have.
void TF_EntryGrid2::setColumnTitles(DBGrid& grid, const QStringList& titles) {
    QVector<platform::dbctrls::DBGridColumn> columns = grid.columns();
    bool changed = false;
    for (int i = 0; i < columns.size() && i < titles.size(); ++i) {
        if (columns[i].title == titles.at(i))
            continue;
        columns[i].title = titles.at(i);
        changed = true;
    }
    if (changed)
        grid.setColumns(columns);
}

// Needed only when the query to filter is not MainTable. Call it before the first show, since
// FormShow copies the statement of whichever query is set by then. The parameter hides the type
// name Query inside this method.
void TF_EntryGrid2::SetMaintableFiltro(Query* Query) {
    MainTableFiltro = Query;
}

// --- Events ---

void TF_EntryGrid2::FormCreate(QObject*) {}

void TF_EntryGrid2::FormShow(QObject*) {
    if (!MainTableFiltro)
        SetMaintableFiltro(MainTable);
    // The line break keeps a "--" comment on the last line from swallowing the parenthesis that
    // later closes this text, for example in AtualizaValueFields, which adds " )" right after it.
    if (MainTableFiltro)
        SQL_INICIAL_Filtro = MainTableFiltro->sqlText() + u'\n';
    Application::processMessages();
    // The rights must be read before the lines below, which turn them into button states and into
    // the change button's caption.
    readRights();
    B_Novo->setEnabled(!NO_Insert);
    B_Exclui->setEnabled(!NO_Delete);
    B_Importa->setEnabled(!NO_Insert);
    retranslateAltera();
    // The menu items copy the buttons' state because their handlers emit the click without looking
    // at the button; an item left enabled would get round a missing right.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Importa1->setEnabled(B_Importa->isEnabled());
    // Opened last, after the statement was copied and the buttons were set. A screen that assigned
    // no main query still shows, just without rows.
    if (MainTable)
        MainTable->open();
}

void TF_EntryGrid2::readRights() {
    const UserRights rights = UserRights::read(this);
    NO_Insert = rights.noInsert;
    NO_Update = rights.noUpdate;
    NO_Delete = rights.noDelete;
}

void TF_EntryGrid2::FormDestroy(QObject*) {
    // MainTable is a QPointer, so it reads as null if the query was already destroyed, and nothing
    // is closed then.
    if (MainTable)
        MainTable->close();
}

// Enter (character 13) moves on to the next control. Key is a reference, so setting it to 0 tells
// the caller that the key was used up; other characters pass through unchanged.
void TF_EntryGrid2::FormKeyPress(QObject*, QChar& Key) {
    if (Key != QChar(13))
        return;
    Key = QChar(0);
    selectNext();
}

// This and the three methods below pass the form's events on to the virtual Form... handlers with
// the screen itself as sender; a derived screen overrides those handlers.
void TF_EntryGrid2::doCreate() {
    FormCreate(this);
}

void TF_EntryGrid2::doShow() {
    FormShow(this);
}

void TF_EntryGrid2::doDestroy() {
    FormDestroy(this);
}

void TF_EntryGrid2::doKeyPress(QChar& key) {
    FormKeyPress(this, key);
}

// --- Buttons and menu ---

void TF_EntryGrid2::B_AlteraClick(QObject*) {}

void TF_EntryGrid2::B_ExcluiClick(QObject*) {}

// Every row of the list as filtered and ordered now, in the grid's columns, to a CSV or XLSX file;
// nothing on a screen without a grid, as with printing.
void TF_EntryGrid2::B_ExportaClick(QObject*) {
    // Read at the moment of the click, so the export follows the source set now. A source without
    // a dataset means that no grid was assigned.
    const ListingSource fonte = fonteDaLista();
    if (fonte.dataSet)
        ExportCommand::run(this, fonte, windowTitle());
}

void TF_EntryGrid2::B_ImportaClick(QObject*) {}

void TF_EntryGrid2::setImportavel(bool on) {
    B_Importa->setVisible(on);
    Importa1->setVisible(on);
}

void TF_EntryGrid2::B_SairClick(QObject*) {
    close();
}

// A menu item performs the button's click, whatever state the button is in: the item's own
// enabled state is what guards it.
void TF_EntryGrid2::Novo1Click(QObject*) {
    // Emits the signal directly, since click() does nothing on a disabled button. Whatever a
    // derived screen connects to B_Novo therefore also serves this item and its Insert shortcut.
    Q_EMIT B_Novo->clicked(false);
}

void TF_EntryGrid2::Altera1Click(QObject*) {
    Q_EMIT B_Altera->clicked(false);
}

void TF_EntryGrid2::Exclui1Click(QObject*) {
    Q_EMIT B_Exclui->clicked(false);
}

void TF_EntryGrid2::Filtro1Click(QObject*) {
    Q_EMIT B_Filtro->clicked(false);
}

void TF_EntryGrid2::Imprime1Click(QObject*) {
    Q_EMIT B_Print->clicked(false);
}

void TF_EntryGrid2::Exporta1Click(QObject*) {
    Q_EMIT B_Exporta->clicked(false);
}

void TF_EntryGrid2::Importa1Click(QObject*) {
    Q_EMIT B_Importa->clicked(false);
}

void TF_EntryGrid2::Sair1Click(QObject*) {
    Q_EMIT B_Sair->clicked(false);
}

// --- Filter ---

void TF_EntryGrid2::B_FiltroClick(QObject*) {
    filtra(nullptr);
}

// The pointer handed to filtra carries two facts: the extra condition, and that the dialog must
// stay hidden. An empty Condicao is still a pointer, so it clears the extra condition kept from
// before.
void TF_EntryGrid2::AplicaFiltro(const QString& Condicao) {
    filtra(&Condicao);
}

// With a null condicao the dialog is shown and the saved extra condition is used again; otherwise
// the given one takes its place and the dialog works unseen. Each call starts from
// SQL_INICIAL_Filtro, so filters replace one another and do not nest.
void TF_EntryGrid2::filtra(const QString* condicao) {
    if (!MainTableFiltro)
        SetMaintableFiltro(MainTable);
    if (!MainTableFiltro) {
        Messages::information(tr("Esta tela não tem uma lista para filtrar."));
        return;
    }
    Query& query = *MainTableFiltro;
    // Filtering by program before the first show: the statement as it is is the unfiltered one.
    if (SQL_INICIAL_Filtro.isEmpty())
        SQL_INICIAL_Filtro = query.sqlText() + u'\n';
    // Kept for the comparison below, which tells whether there is anything to reopen.
    const QString antes = query.sqlText();

    std::unique_ptr<TF_FiltroGlobal, DestroiForm> dialogo(createForm<TF_FiltroGlobal>());
    // The statement, criterion, extra condition and order must all be in the dialog before Filtro
    // runs, because Filtro reads them at once to fill its lists and, when hidden, to build the
    // result.
    dialogo->SQL_MAINTABLE = SQL_INICIAL_Filtro;
    dialogo->setCriterio(ULTIMO_CRITERIO_Filtro);
    dialogo->CONDICAO_EXTRA = condicao ? *condicao : ULTIMA_CONDICAO_EXTRA;
    dialogo->setOrdemSelecionada(ULTIMO_ORDER_BY_Filtro);
    const QString nova = dialogo->Filtro(query, condicao != nullptr);
    // The results are taken out before reset(), because the criterion and the order live in the
    // dialog's controls and go away with it.
    const QVector<ParametroFiltro> parametros = dialogo->ParametersValues;
    const QString criterio = dialogo->criterio();
    const QString ordem = dialogo->ordemSelecionada();
    const QString extra = dialogo->CONDICAO_EXTRA;
    dialogo.reset();

    // A cancelled dialog returns the query's own text, so a cancel ends here: no reopen, and the
    // saved state stays.
    if (nova.toLower() == antes.toLower())
        return;
    WaitCursor ampulheta;
    // If this throws, the assignments below are skipped, so the next dialog opens with the
    // criterion and order of the rows still on view.
    trocaSql(query, nova, parametros);
    // The saved state follows the statement the list shows.
    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = ordem;
    // Only a condition given by program is stored; on the button's path the dialog merely received
    // the one already saved.
    if (condicao)
        ULTIMA_CONDICAO_EXTRA = extra;
}

void TF_EntryGrid2::trocaSql(Query& query, const QString& sql,
                             const QVector<ParametroFiltro>& parametros) {
    // Statement, parameter values and open state are taken before the first change; the catch
    // block needs all three to bring the list back.
    const QStringList antes = query.sql();
    const QVector<ParametroFiltro> valoresAntes = TF_FiltroGlobal::parametrosDe(query);
    const bool aberta = query.active();
    // From now on the statement carries the user's criterion or ordering: every reopen of the
    // list reads only.
    query.setReadOnly(true);
    query.setSqlText(sql);
    // Values go back by parameter name, so a statement that wraps the old one still gets them
    // wherever its parameters now stand.
    TF_FiltroGlobal::devolveParametros(query, parametros);
    try {
        query.open();
    } catch (...) {
        // The list keeps showing what it showed; the caller reports the error.
        query.setSql(antes);
        TF_FiltroGlobal::devolveParametros(query, valoresAntes);
        // A query that was closed before stays closed; only a list that was showing rows is opened
        // again.
        if (aberta) {
            try {
                // A failure of this second open is dropped on purpose: the throw below must report
                // why the new statement was refused, not why the old one could not come back.
                query.open();
            } catch (...) {
            }
        }
        throw;
    }
}

// --- Ordering by a column title ---

void TF_EntryGrid2::OnCliqueTitulo(DBGrid& Grid, int Column) {
    WaitCursor ampulheta;
    // The column number is checked against the grid before use, and a column without a field
    // leaves the pointer null; both cases end in the message below.
    platform::db::Field* field =
        Column >= 0 && Column < Grid.columnCount() ? Grid.columnField(Column) : nullptr;
    Query* query = field ? field->dataSet() : nullptr;
    if (!query) {
        Messages::information(
            tr("Esta coluna não pode ser ordenada: ela não mostra um campo da consulta."));
        return;
    }
    const QString nome = field->fieldName();
    const QString termo = QStringLiteral("ORDER BY ") + FiltroSql::quotedIdentifier(nome);
    QString sql = query->sqlText();
    // The marker counts only as the comment it is: a criterion's literal may hold its text.
    const qsizetype marca = FiltroSql::markerAt(sql, kMarcaOrdem);
    // A first click on NOME finds no marker and writes ORDER BY "NOME" ASC with its comment. The
    // second click finds exactly that text after the marker and writes DESC, the third finds no
    // ASC text and goes back to ASC. Clicking another column starts at ASC, because the column
    // name is part of the search.
    const QString direcao =
        marca >= 0 && QStringView(sql).mid(marca).contains(termo + kAsc) ? kDesc : kAsc;
    // With a marker, everything from it on is the old ordering and is cut off. Without one, the
    // statement is wrapped as a subquery, so an ORDER BY or a UNION of its own cannot clash with
    // the new clause.
    if (marca >= 0)
        sql.truncate(marca);
    else
        sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral("\n) X");
    QStringList linhas = sql.split(u'\n');
    // After an earlier title click the cut text ends in a line break, which split() turns into an
    // empty last line; dropping it keeps blank lines from piling up with each click.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    linhas << kMarcaOrdem << termo + direcao;
    trocaSql(*query, linhas.join(u'\n'), TF_FiltroGlobal::parametrosDe(*query));

    // The query may belong to another list screen than the one that got the click. The order is
    // saved on the screen that filters this query: first the query's parent, then this screen,
    // otherwise nowhere.
    auto* dono = qobject_cast<TF_EntryGrid2*>(query->parent());
    if (!dono || dono->MainTableFiltro != query)
        dono = MainTableFiltro == query ? this : nullptr;
    // Stored as a quoted name because the dialog reads this field as comma text, where a lone
    // "NOME" in quotes comes back as the bare name.
    if (dono)
        dono->ULTIMO_ORDER_BY_Filtro = FiltroSql::quotedIdentifier(nome);
}

// --- Printing ---

void TF_EntryGrid2::B_PrintClick(QObject*) {
    const QString titulo = tr("Listagem ") + windowTitle();
    // Grid has its own report class. In the other branch Grid is null, so fonteDaLista picks
    // between the two remaining views; with no source set, nothing is printed.
    if (Grid) {
        TF_Listagem report;
        report.CriaRelatorio(Grid.data());
        report.QRLabel1->setCaption(titulo);
        ImpressaoRelatorio::Visualiza(report, this);
    } else if (cxGridTV || cxGridBandTV) {
        TF_Listagem5 report;
        report.CriaRelatorio(fonteDaLista());
        report.QRLabel1->setCaption(titulo);
        ImpressaoRelatorio::Visualiza(report, this);
    }
}

ListingSource TF_EntryGrid2::fonteDaLista() const {
    if (Grid)
        return ListingSource::fromGrid(*Grid);
    if (cxGridTV)
        return ListingSource::fromGridView(*cxGridTV, ListingSource::Kind::TableView);
    if (cxGridBandTV)
        return ListingSource::fromGridView(*cxGridBandTV, ListingSource::Kind::BandedTableView);
    return {};
}

// --- Row refresh ---

void TF_EntryGrid2::AtualizaValueFields(const QString& pChaveUnica) {
    if (!MainTable)
        return;
    Query& main = *MainTable;
    // The fresh values are posted into the row below. Cached updates keep that post in memory;
    // without them it would go to the database as a real change.
    if (!main.cachedUpdates())
        throw platform::db::SqlError(QStringLiteral(
            "A releitura do registro exige atualizações em cache na consulta da lista."));
    // commitUpdates at the end forgets what is pending in the cache, so changes the user has not
    // saved yet would be lost with it.
    if (main.updatesPending() || main.editing())
        throw platform::db::SqlError(
            QStringLiteral("Há alterações não gravadas nesta lista: grave-as ou cancele-as antes "
                           "de ler o registro outra vez."));
    Query fresh;
    fresh.setDatabaseName(QStringLiteral("Data_Base"));
    // The base statement may hold a filter's criterion.
    fresh.setReadOnly(true);
    fresh.setSql({QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro + QStringLiteral(" )"),
                  QStringLiteral(" WHERE ") + pChaveUnica + QStringLiteral(" = :pChaveUnica")});
    // The key parameter is found by name and takes its type and value from the current row. The
    // others are copied by position: the base statement comes first in the new text, so its
    // parameters come before the key.
    for (int i = 0; i < fresh.paramCount(); ++i) {
        platform::db::Param& p = fresh.param(i);
        if (p.name().compare(QStringLiteral("pChaveUnica"), Qt::CaseInsensitive) == 0) {
            const platform::db::Field& key = main.fieldByName(pChaveUnica);
            p.setDataType(key.fieldClass());
            p.setValue(key.value());
        } else if (i < main.paramCount()) {
            p.setDataType(main.param(i).dataType());
            p.setValue(main.param(i).value());
        }
    }
    fresh.open();
    // The row no longer exists in the database, or no longer fits the base statement; the list
    // keeps it as it is.
    if (fresh.isEmpty())
        return;
    // The fresh values go into the row and the cache forgets them at once: the grid shows what
    // the database holds and nothing is left to write back.
    // Re-reading is no save: the screen's checks before a post stay out of it.
    const Query::Handler beforePost = main.beforePostHandler();
    main.setBeforePost({});
    main.edit();
    try {
        // Fields are matched by position, and the smaller count is the limit: with 12 fields in
        // the list and 10 in the fresh row, the first 10 are copied.
        const int n = qMin(main.fieldCount(), fresh.fieldCount());
        for (int i = 0; i < n; ++i)
            main.setFieldValue(i, fresh.field(i).value());
        main.post();
    } catch (...) {
        // The half-filled row is given up first, then the screen's own handler is put back, so
        // later saves are checked again even after a failed refresh.
        main.cancel();
        main.setBeforePost(beforePost);
        throw;
    }
    main.setBeforePost(beforePost);
    main.commitUpdates();
}

} // namespace norva::framework
