/*
 * Lists the delivery locations in a grid, hands new, changed and deleted rows to a modal-style
 * detail screen that works on the same query, and imports locations from a file. A post made from
 * the detail screen fires the query's events here, which may ask about the default and may refuse
 * the row. A Yes to that question waits in m_trocaDefault until the before-apply hook of
 * UpdateSQL1 consumes it. The import does not use this query to write: it checks the file, asks
 * its questions, writes, and then reopens the list. FormCreate has to run before the buttons are
 * used, because it sets MainTable and creates the detail screen.
 */
#include "delivery/TF_Local_Entrega.h"

#include "data/DatabaseRoutines.h"
#include "delivery/ImportaLocalEntrega.h"
#include "delivery/RegrasLocalEntrega.h"
#include "delivery/TF_Local_Entrega_Detalhe.h"
#include "delivery/TF_Local_Entrega_Historico.h"

#include "framework/import/ImportError.h"
#include "framework/import/ImportFileDialog.h"
#include "framework/import/ImportMappingDialog.h"
#include "framework/import/ImportProgressDialog.h"
#include "framework/import/ImportReader.h"
#include "framework/import/ImportRefusalDialog.h"

#include "platform/dataset/DataSetState.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/UpdateSql.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PopupMenu.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QLocale>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

namespace norva::delivery {

using platform::db::DataSetState;
using platform::db::Query;
using platform::ui::MessageButtons;
using platform::ui::MessageResult;
using platform::ui::Messages;

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

} // namespace

// The order of the build calls matters: the grid is given the data source that buildQueries
// creates, and retranslateUi dereferences both DBGrid1 and Excluidos1, so it can only come after
// buildGrid and buildExcluidos.
TF_Local_Entrega::TF_Local_Entrega(QWidget* parent)
    : TF_EntryGrid2(parent) {
    setObjectName(QStringLiteral("F_Local_Entrega"));
    setClientSize(700, height());
    buildQueries();
    buildGrid();
    buildExcluidos();
    B_Print->setEnabled(true);
    setImportavel(true);
    retranslateUi();
    platform::ui::connect(B_Novo, &QAbstractButton::clicked, this, [this] { B_NovoClick(B_Novo); });
}

TF_Local_Entrega::~TF_Local_Entrega() = default;

// Wires the save from end to end: the query's events fill in and check a row, and UpdateSQL1
// writes it with the statements shared with the import. Q_Update stands apart because it changes a
// different row from the one being saved.
void TF_Local_Entrega::buildQueries() {
    Q_Local_Entrega = new Query(this);
    Q_Local_Entrega->setObjectName(QStringLiteral("Q_Local_Entrega"));
    Q_Local_Entrega->setDatabaseName(kDataBase);
    Q_Local_Entrega->setSql({QStringLiteral("SELECT * FROM NORVA_MAT.V_LOCAL_ENTREGA")});
    Q_Local_Entrega->setCachedUpdates(true);
    Q_Local_Entrega->setAfterOpen([this](Query& q) { Q_Local_EntregaAfterOpen(q); });
    Q_Local_Entrega->setAfterInsert([this](Query& q) { Q_Local_EntregaAfterInsert(q); });
    Q_Local_Entrega->setBeforePost([this](Query& q) { Q_Local_EntregaBeforePost(q); });

    UpdateSQL1 = new platform::db::UpdateSql(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    UpdateSQL1->setInsertSql(RegrasLocalEntrega::insertSql());
    UpdateSQL1->setModifySql(RegrasLocalEntrega::modifySql());
    UpdateSQL1->setDeleteSql(RegrasLocalEntrega::deleteSql());
    Q_Local_Entrega->setUpdateObject(UpdateSQL1);
    // The hook hangs on the update object rather than on the post, so the other location loses its
    // default only when a save really starts writing.
    UpdateSQL1->setBeforeApply([this] { tiraDefaultAnterior(*Q_Local_Entrega); });

    Q_Update = new Query(this);
    Q_Update->setObjectName(QStringLiteral("Q_Update"));
    Q_Update->setDatabaseName(kDataBase);
    Q_Update->setSql(RegrasLocalEntrega::tiraDefaultSql());
    Q_Update->paramByName(QStringLiteral("local")).setDataType(platform::db::FieldClass::Float);

    DS_Local_Entrega = new platform::dbctrls::DataSource(this);
    DS_Local_Entrega->setObjectName(QStringLiteral("DS_Local_Entrega"));
    DS_Local_Entrega->setDataSet(Q_Local_Entrega);
    DS_Local_Entrega->setAutoEdit(false); // typing in the grid never starts an edit
}

void TF_Local_Entrega::buildGrid() {
    using platform::dbctrls::DBGridColumn;
    DBGrid1 = new platform::dbctrls::DBGrid(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_Local_Entrega);
    // The order of these columns is a contract: retranslateUi assigns its four titles by position,
    // so a column added or moved here needs the same change there.
    DBGrid1->setColumns({DBGridColumn::of(QStringLiteral("DESCRICAO_LOCAL")),
                         DBGridColumn::of(QStringLiteral("CIDADE")),
                         DBGridColumn::of(QStringLiteral("CEP"), {}, 73),
                         DBGridColumn::of(QStringLiteral("SN_DEFAULT"), {}, 44)});
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1);
    bindGrid(DBGrid1);
    // What exports, from the start: the print handler sets it again only before its listing.
    Grid = DBGrid1;
}

void TF_Local_Entrega::buildExcluidos() {
    N4 = PopupMenu1->addSeparator();
    N4->setObjectName(QStringLiteral("N4"));
    // Ctrl+H, as the history on the detail screen.
    Excluidos1 = PopupMenu1->addItem(QStringLiteral("Excluidos1"), QString(),
                                     {QKeySequence(Qt::CTRL | Qt::Key_H)});
    platform::ui::connect(Excluidos1, &QAction::triggered, this,
                          [this] { Excluidos1Click(Excluidos1); });
}

void TF_Local_Entrega::retranslateUi() {
    setWindowTitle(tr("Locais de Entrega"));
    Excluidos1->setText(tr("Histórico dos excluídos..."));
    setColumnTitles(*DBGrid1, {tr("Local"), tr("Cidade"), tr("Cep"), tr("Default")});
}

// Retitles the window, the menu item and the grid when the language changes at run time; the
// import takes its field titles from the grid, so they follow too.
void TF_Local_Entrega::changeEvent(QEvent* event) {
    TF_EntryGrid2::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

// The detail screen shares DS_Local_Entrega, so its fields show the row the grid stands on. If its
// creation throws, m_detalhe stays null and detalheCriado reports it at each later use.
void TF_Local_Entrega::FormCreate(QObject* Sender) {
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Local_Entrega;
    m_detalhe = platform::ui::createForm<TF_Local_Entrega_Detalhe>(this, DS_Local_Entrega);
}

// The pointer is cleared before the form is destroyed, so code reached during the destruction
// finds null through detalhe() instead of a form half gone.
void TF_Local_Entrega::FormDestroy(QObject* Sender) {
    TF_EntryGrid2::FormDestroy(Sender);
    if (TF_Local_Entrega_Detalhe* d = m_detalhe) {
        m_detalhe = nullptr;
        platform::ui::destroyForm(d);
    }
}

TF_Local_Entrega_Detalhe& TF_Local_Entrega::detalheCriado() const {
    // Its creation failed with the screen (and was reported then): every button that needs it
    // says so again instead of acting on nothing.
    if (!m_detalhe)
        throw std::runtime_error(
            tr("A tela de detalhes do local de entrega não pôde ser criada. Feche a lista e abra-a "
               "novamente; se o problema continuar, chame o suporte.")
                .toStdString());
    return *m_detalhe;
}

// Runs an action that may insert a row and undoes the insert when the action fails before the
// detail screen is visible. Once the screen is showing, the row belongs to the user and is left
// alone. The detail screen is fetched before the try, so a missing one throws before any row
// exists.
template <typename F> void TF_Local_Entrega::semLinhaOrfa(F&& call) {
    TF_Local_Entrega_Detalhe& detalhe = detalheCriado();
    try {
        call(detalhe);
    } catch (...) {
        // The row was inserted but its after-insert event failed (a missing sequence): nothing
        // was shown, so nothing may stay behind in the list.
        if (MainTable && MainTable->state() == DataSetState::Insert && !detalhe.isVisible())
            MainTable->cancel();
        // The failure still has to reach the caller's error handling; the cancel above only tidies
        // the list.
        throw;
    }
}

void TF_Local_Entrega::B_NovoClick(QObject*) {
    semLinhaOrfa([this](TF_Local_Entrega_Detalhe& d) { d.NovoRegistro(MainTable); });
}

void TF_Local_Entrega::B_AlteraClick(QObject* Sender) {
    TF_EntryGrid2::B_AlteraClick(Sender);
    // On an empty list the change starts a new row (as the dataset does), with the same risk.
    semLinhaOrfa([this](TF_Local_Entrega_Detalhe& d) { d.AlteraRegistro(MainTable); });
}

// Needs no semLinhaOrfa, since a delete does not insert a row; a missing detail screen still
// throws from detalheCriado.
void TF_Local_Entrega::B_ExcluiClick(QObject* Sender) {
    TF_EntryGrid2::B_ExcluiClick(Sender);
    detalheCriado().ExcluiRegistro(MainTable);
}

void TF_Local_Entrega::B_PrintClick(QObject* Sender) {
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick(Sender);
}

void TF_Local_Entrega::Excluidos1Click(QObject*) {
    auto* historico = platform::ui::createForm<TF_Local_Entrega_Historico>(this);
    // Ties the form's life to this scope, so it is destroyed even if showModal throws.
    struct Destroi {
        TF_Local_Entrega_Historico* form;
        ~Destroi() { platform::ui::destroyForm(form); }
    } destroi{historico};
    historico->showModal();
}

// The import goes through fixed stages: choose the file, map its columns, check every line, ask
// what has to be asked, then write. Each return before the call to importa leaves the database as
// it was, because nothing has been written by then. Only ImportError is caught here; other
// exceptions go on to the caller.
void TF_Local_Entrega::B_ImportaClick(QObject* Sender) {
    TF_EntryGrid2::B_ImportaClick(Sender);
    if (NO_Insert)
        return;
    const std::optional<QString> caminho = framework::ImportFileDialog::choose(this);
    if (!caminho)
        return;
    // Counts in the messages are written the Brazilian way, for example 1.234 for 1234.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    try {
        std::unique_ptr<framework::ImportReader> arquivo = framework::ImportReader::open(*caminho);
        if (arquivo->titles().isEmpty()) {
            Messages::information(tr("O arquivo está vazio: não há o que importar."));
            return;
        }
        QStringList titulos;
        for (const auto& coluna : DBGrid1->columns())
            titulos << coluna.title;
        const QVector<framework::ImportField> campos = ImportaLocalEntrega::campos(titulos);
        // The preview reads from the same reader that the importer receives below, so that reader
        // has already moved past these rows when the check begins. A file shorter than the preview
        // simply ends the loop early.
        QVector<framework::ImportRow> previa;
        framework::ImportRow linha;
        while (previa.size() < framework::ImportMappingDialog::kPreviewRows && arquivo->next(linha))
            previa << linha;
        framework::ImportMappingDialog mapeamento(
            this, QFileInfo(*caminho).fileName(), arquivo->format(), campos, arquivo->titles(),
            previa, framework::matchImportColumns(campos, arquivo->titles()),
            {ImportaLocalEntrega::Descricao});
        if (mapeamento.exec() != QDialog::Accepted)
            return;

        // Works on the reader by reference, so arquivo must outlive it; being declared earlier in
        // the same block, it does.
        ImportaLocalEntrega importa(*arquivo, mapeamento.map());
        ImportaLocalEntrega::Verificacao verificacao;
        {
            // The inner block closes the progress window before the next message or dialog
            // appears. The callback holds this window by reference, so after the block it must not
            // run again; the import below installs a new one before it starts.
            framework::ImportProgressDialog progresso(this,
                                                      tr("Conferindo as linhas do arquivo..."));
            importa.setProgresso(
                [&progresso](double p, qint64 n) { return progresso.advance(p, n); });
            verificacao = importa.verifica();
        }
        if (verificacao.cancelada)
            return;
        if (verificacao.linhas == 0) {
            Messages::information(tr("O arquivo não tem linhas para importar."));
            return;
        }
        bool soAsBoas = false;
        // Refusals found in the check leave two ways out: give up, or accept the dialog and import
        // only the good lines. With 120 lines read and 117 good, the text reports 3 refused, the
        // difference between the two counts.
        if (!verificacao.recusas.isEmpty()) {
            framework::ImportRefusalDialog recusas(
                this,
                tr("%1 linha(s) lida(s): %2 boa(s), %3 recusada(s). Corrija o arquivo e importe "
                   "outra vez, ou importe só as linhas boas.")
                    .arg(br.toString(verificacao.linhas), br.toString(verificacao.boas),
                         br.toString(verificacao.linhas - verificacao.boas)),
                verificacao.recusas, verificacao.boas, arquivo.get());
            if (recusas.exec() != QDialog::Accepted)
                return;
            soAsBoas = true;
        }
        // Asked once for the whole file, before anything is written.
        bool tiraOutroDefault = false;
        // Without another default in the way no question is asked and the flag stays false.
        if (verificacao.outroDefault)
            tiraOutroDefault = Messages::confirm(RegrasLocalEntrega::perguntaDefault(
                                                     verificacao.outroDefault->descricao),
                                                 MessageButtons::YesNo) != MessageResult::No;

        ImportaLocalEntrega::Resultado resultado;
        {
            framework::ImportProgressDialog progresso(this,
                                                      tr("Importando os locais de entrega..."));
            importa.setProgresso(
                [&progresso](double p, qint64 n) { return progresso.advance(p, n); });
            resultado = importa.importa(soAsBoas, tiraOutroDefault);
        }
        if (resultado.cancelada) {
            Messages::information(tr("Importação cancelada: nada foi gravado."));
            return;
        }
        // Every line passed the check when soAsBoas is false, so a refusal at this point means
        // something changed between the two passes. The zero tells the dialog there are no good
        // lines to offer. When the user chose only the good lines, refusals are expected and the
        // import counts as done.
        if (!soAsBoas && !resultado.recusas.isEmpty()) {
            framework::ImportRefusalDialog recusas(
                this, tr("O arquivo ou o cadastro mudou durante a importação. Nada foi gravado."),
                resultado.recusas, 0, arquivo.get());
            recusas.exec();
            return;
        }
        // Reopening is skipped when no row was imported, which keeps the user's current position
        // in the list.
        if (resultado.importadas > 0)
            reabreEm(resultado.primeiraChave);
        Messages::information(
            tr("%1 local(is) de entrega importado(s).").arg(br.toString(resultado.importadas)));
    } catch (const framework::ImportError& e) {
        Messages::error(e.message());
    }
}

// Rereads the list and leaves the cursor on the row with this key. moveTo both moves the cursor
// and ends the loop by returning false past the last row, so a match can return at once. If the
// key is not found, the cursor goes to the first row.
void TF_Local_Entrega::reabreEm(double chave) {
    if (!MainTable)
        return;
    MainTable->close();
    MainTable->open();
    const int coluna = MainTable->fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).index();
    for (int row = 0; MainTable->moveTo(row); ++row)
        if (MainTable->valueAt(row, coluna).toDouble() == chave)
            return;
    MainTable->first();
}

// Runs at each opening, so the mask is also put back when the detail screen or an import closes
// and reopens the query.
void TF_Local_Entrega::Q_Local_EntregaAfterOpen(Query& DataSet) {
    DataSet.fieldByName(QStringLiteral("CEP")).setEditMask(RegrasLocalEntrega::kMascaraCep);
}

// The key is taken at insert, not at save, because confirmaDefault needs it before the post to
// leave the row itself out of the search. A row given up later leaves its number unused. The flag
// starts at 0 so the check box has a definite unchecked value.
void TF_Local_Entrega::Q_Local_EntregaAfterInsert(Query& DataSet) {
    DataSet.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"))
        .setAsFloat(norva::data::GetProximoSequencial(RegrasLocalEntrega::kSequencia));
    DataSet.fieldByName(QStringLiteral("LOCAL_DEFAULT")).setAsInteger(0);
}

// Settles the default first and the state check second. The flag is copied before confirmaDefault
// runs, since a No sets it to 0 and a refusal by verificaUf has to undo that. Clearing
// m_trocaDefault at the start keeps an earlier post's answer from being applied to this one.
void TF_Local_Entrega::Q_Local_EntregaBeforePost(Query& DataSet) {
    platform::db::Field& padrao = DataSet.fieldByName(QStringLiteral("LOCAL_DEFAULT"));
    const QVariant comoDigitado = padrao.value();
    m_trocaDefault.reset();
    if (padrao.asInteger() == 1)
        confirmaDefault(DataSet);
    try {
        verificaUf(DataSet);
    } catch (...) {
        // A refused post keeps the row as the user left it, the default flag included, so the
        // next save asks again instead of quietly saving it as not the default.
        padrao.setValue(comoDigitado);
        m_trocaDefault.reset();
        throw;
    }
}

// Turns the user's answer into either a changed flag or a pending swap. If row 12 is marked
// default while row 7 holds it, Yes records novo 12 and anterior 7, and nothing is written yet. No
// sets the flag of row 12 to 0 and lets the post go on, so the row is still saved, only not as the
// default.
void TF_Local_Entrega::confirmaDefault(Query& DataSet) {
    const auto outro = RegrasLocalEntrega::outroDefault(
        DataSet.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asFloat());
    if (!outro)
        return;
    if (Messages::confirm(RegrasLocalEntrega::perguntaDefault(outro->descricao),
                          MessageButtons::YesNo) == MessageResult::No) {
        DataSet.fieldByName(QStringLiteral("LOCAL_DEFAULT")).setAsInteger(0);
        return;
    }
    m_trocaDefault =
        TrocaDefault{DataSet.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asFloat(),
                     outro->sequencial};
}

void TF_Local_Entrega::tiraDefaultAnterior(Query& DataSet) {
    // Taking the answer out before testing it makes it good for one use: whether or not it
    // matches, the next apply starts without it.
    const std::optional<TrocaDefault> troca = std::exchange(m_trocaDefault, std::nullopt);
    // Only for the save that asked: an answer left from a save that never reached its
    // transaction (the database was busy, the user then gave the row up) changes nothing.
    if (!troca || DataSet.isEmpty() ||
        DataSet.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asFloat() != troca->novo ||
        DataSet.fieldByName(QStringLiteral("LOCAL_DEFAULT")).asInteger() != 1)
        return;
    // With the swap from 7 to 12, the parameter is 7, the location that loses the default; row 12
    // gets its own flag from the update statement of the save.
    Q_Update->paramByName(QStringLiteral("local")).setValue(troca->anterior);
    Q_Update->execSql();
}

// Shows the refusal first and then aborts. The abort carries no message of its own, so the user
// sees one error, and its exception stops the post and reaches the catch in
// Q_Local_EntregaBeforePost, which restores the flag.
void TF_Local_Entrega::verificaUf(Query& DataSet) {
    const auto diferente = RegrasLocalEntrega().ufDiferente(
        DataSet.fieldByName(QStringLiteral("CODIGO_CIDADE")).value(),
        DataSet.fieldByName(QStringLiteral("CEP")).value());
    if (!diferente)
        return;
    Messages::error(*diferente);
    platform::ui::silentAbort();
}

} // namespace norva::delivery
