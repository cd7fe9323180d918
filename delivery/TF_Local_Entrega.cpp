#include "delivery/TF_Local_Entrega.h"

#include "data/DatabaseRoutines.h"
#include "delivery/TF_Local_Entrega_Detalhe.h"
#include "delivery/TF_Local_Entrega_Historico.h"

#include "platform/db/DataSetState.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PopupMenu.h"

#include <QAction>
#include <QEvent>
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

// The ten columns the screen writes, in the order of the update statements.
const QStringList& colunas() {
    static const QStringList list{QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"),
                                  QStringLiteral("DESCRICAO_LOCAL"),
                                  QStringLiteral("ENDERECO"),
                                  QStringLiteral("BAIRRO"),
                                  QStringLiteral("CEP"),
                                  QStringLiteral("CODIGO_CIDADE"),
                                  QStringLiteral("MENSAGEM"),
                                  QStringLiteral("LOCAL_DEFAULT"),
                                  QStringLiteral("CGC"),
                                  QStringLiteral("INSCRICAO_ESTADUAL")};
    return list;
}

QStringList insertSql() {
    QStringList nomes, valores;
    for (const QString& c : colunas()) {
        nomes << c;
        valores << QLatin1Char(':') + c;
    }
    return {QStringLiteral("insert into NORVA_MAT.LOCAL_ENTREGA"),
            QStringLiteral("  (") + nomes.join(QStringLiteral(", ")) + QLatin1Char(')'),
            QStringLiteral("values"),
            QStringLiteral("  (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')')};
}

QStringList modifySql() {
    QStringList sql{QStringLiteral("update NORVA_MAT.LOCAL_ENTREGA"), QStringLiteral("set")};
    for (qsizetype i = 0; i < colunas().size(); ++i)
        sql << QStringLiteral("  %1 = :%1%2")
                   .arg(colunas().at(i),
                        i + 1 < colunas().size() ? QStringLiteral(",") : QString());
    sql << QStringLiteral("where")
        << QStringLiteral("  SEQUENCIAL_LOCAL_ENTREGA = :OLD_SEQUENCIAL_LOCAL_ENTREGA");
    return sql;
}

QStringList deleteSql() {
    return {QStringLiteral("delete from NORVA_MAT.LOCAL_ENTREGA"), QStringLiteral("where"),
            QStringLiteral("  SEQUENCIAL_LOCAL_ENTREGA = :OLD_SEQUENCIAL_LOCAL_ENTREGA")};
}

// The first row's "uf", or empty when there is none.
QString primeiraUf(const QStringList& sql, const QString& param, const QVariant& value,
                   platform::db::FieldClass type) {
    Query q;
    q.setDatabaseName(kDataBase);
    q.setSql(sql);
    platform::db::Param& p = q.paramByName(param);
    p.setDataType(type);
    p.setValue(value);
    q.open();
    const QString uf = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("uf")).asString();
    q.close();
    return uf;
}

} // namespace

TF_Local_Entrega::TF_Local_Entrega(QWidget* parent)
    : TF_EntryGrid2(parent) {
    setObjectName(QStringLiteral("F_Local_Entrega"));
    setClientSize(700, height());
    buildQueries();
    buildGrid();
    buildExcluidos();
    B_Print->setEnabled(true);
    retranslateUi();
    platform::ui::connect(B_Novo, &QAbstractButton::clicked, this, [this] { B_NovoClick(B_Novo); });
}

TF_Local_Entrega::~TF_Local_Entrega() = default;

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
    UpdateSQL1->setInsertSql(insertSql());
    UpdateSQL1->setModifySql(modifySql());
    UpdateSQL1->setDeleteSql(deleteSql());
    Q_Local_Entrega->setUpdateObject(UpdateSQL1);
    UpdateSQL1->setBeforeApply([this] { tiraDefaultAnterior(*Q_Local_Entrega); });

    Q_Update = new Query(this);
    Q_Update->setObjectName(QStringLiteral("Q_Update"));
    Q_Update->setDatabaseName(kDataBase);
    Q_Update->setSql({QStringLiteral("UPDATE NORVA_MAT.LOCAL_ENTREGA"),
                      QStringLiteral("SET LOCAL_DEFAULT=0 WHERE SEQUENCIAL_LOCAL_ENTREGA=:local")});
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
    DBGrid1->setColumns({DBGridColumn::of(QStringLiteral("DESCRICAO_LOCAL")),
                         DBGridColumn::of(QStringLiteral("CIDADE")),
                         DBGridColumn::of(QStringLiteral("CEP"), {}, 73),
                         DBGridColumn::of(QStringLiteral("SN_DEFAULT"), {}, 44)});
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1);
    bindGrid(DBGrid1);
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

void TF_Local_Entrega::changeEvent(QEvent* event) {
    TF_EntryGrid2::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void TF_Local_Entrega::FormCreate(QObject* Sender) {
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Local_Entrega;
    m_detalhe = platform::ui::createForm<TF_Local_Entrega_Detalhe>(this, DS_Local_Entrega);
}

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

template <typename F> void TF_Local_Entrega::semLinhaOrfa(F&& call) {
    TF_Local_Entrega_Detalhe& detalhe = detalheCriado();
    try {
        call(detalhe);
    } catch (...) {
        // The row was inserted but its after-insert event failed (a missing sequence): nothing
        // was shown, so nothing may stay behind in the list.
        if (MainTable && MainTable->state() == DataSetState::Insert && !detalhe.isVisible())
            MainTable->cancel();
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
    struct Destroi {
        TF_Local_Entrega_Historico* form;
        ~Destroi() { platform::ui::destroyForm(form); }
    } destroi{historico};
    historico->showModal();
}

void TF_Local_Entrega::Q_Local_EntregaAfterOpen(Query& DataSet) {
    DataSet.fieldByName(QStringLiteral("CEP")).setEditMask(QStringLiteral("00000\\-000;1;_"));
}

void TF_Local_Entrega::Q_Local_EntregaAfterInsert(Query& DataSet) {
    DataSet.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"))
        .setAsFloat(
            norva::data::GetProximoSequencial(QStringLiteral("NORVA_MAT.SQ_LOCAL_ENTREGA")));
    DataSet.fieldByName(QStringLiteral("LOCAL_DEFAULT")).setAsInteger(0);
}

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

void TF_Local_Entrega::confirmaDefault(Query& DataSet) {
    Query outro;
    outro.setDatabaseName(kDataBase);
    outro.setSql(
        {QStringLiteral("SELECT * FROM NORVA_MAT.Local_Entrega"),
         QStringLiteral("WHERE Local_Default=1 AND SEQUENCIAL_LOCAL_ENTREGA <> :sequencial")});
    platform::db::Param& sequencial = outro.paramByName(QStringLiteral("sequencial"));
    sequencial.setDataType(platform::db::FieldClass::Float);
    sequencial.setValue(DataSet.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asFloat());
    outro.open();
    if (outro.isEmpty())
        return;
    const QString descricao = outro.fieldByName(QStringLiteral("DESCRICAO_LOCAL")).asString();
    const double anterior = outro.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asFloat();
    // Closed before asking: an open statement keeps a read snapshot of the database for as long
    // as the question stays on the screen.
    outro.close();
    const QString pergunta =
        tr("Local %1, é o Default.").arg(descricao) + QChar(13) + tr("Deseja alterar ?");
    if (Messages::confirm(pergunta, MessageButtons::YesNo) == MessageResult::No) {
        DataSet.fieldByName(QStringLiteral("LOCAL_DEFAULT")).setAsInteger(0);
        return;
    }
    m_trocaDefault = TrocaDefault{
        DataSet.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asFloat(), anterior};
}

void TF_Local_Entrega::tiraDefaultAnterior(Query& DataSet) {
    const std::optional<TrocaDefault> troca = std::exchange(m_trocaDefault, std::nullopt);
    // Only for the save that asked: an answer left from a save that never reached its
    // transaction (the database was busy, the user then gave the row up) changes nothing.
    if (!troca || DataSet.isEmpty() ||
        DataSet.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asFloat() != troca->novo ||
        DataSet.fieldByName(QStringLiteral("LOCAL_DEFAULT")).asInteger() != 1)
        return;
    Q_Update->paramByName(QStringLiteral("local")).setValue(troca->anterior);
    Q_Update->execSql();
}

void TF_Local_Entrega::verificaUf(Query& DataSet) {
    const platform::db::Field& cep = DataSet.fieldByName(QStringLiteral("CEP"));
    if (cep.isNull())
        return;
    using platform::db::FieldClass;
    const QString ufCidade = primeiraUf(
        {QStringLiteral("select uf                   "),
         QStringLiteral("  from norva_fin.cidade     "),
         QStringLiteral(" where id_cidade  = :codigo_cidade")},
        QStringLiteral("codigo_cidade"),
        DataSet.fieldByName(QStringLiteral("CODIGO_CIDADE")).asFloat(), FieldClass::Float);
    const QString ufCep =
        primeiraUf({QStringLiteral("select ci.uf                           "),
                    QStringLiteral("  from norva_fin.cep cep               "),
                    QStringLiteral("      ,norva_fin.cidade ci             "),
                    QStringLiteral(" where cep.codigo_cidade = ci.id_cidade"),
                    QStringLiteral("   and cep.cep  = :codigo_cep          ")},
                   QStringLiteral("codigo_cep"), cep.asString(), FieldClass::String);
    if (ufCidade == ufCep)
        return;
    Messages::error(tr("UF da Cidade [%1] Diferente da UF do CEP [%2] ! Favor Verificar. ")
                        .arg(ufCidade, ufCep));
    platform::ui::silentAbort();
}

} // namespace norva::delivery
