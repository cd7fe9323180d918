/*
 * Builds a read-only list over the history table and fills it with one SELECT. Both constructors
 * settle the mode (one location or all deleted ones) before calling build(), which creates the
 * query, the data source and the grid and ends in retranslateUi(). The labels and the old and new
 * values are put into words by the statement itself, so retranslateUi() rewrites the SQL as well
 * as the captions, both on first build and on each language change. FormCreate then hands the
 * query and the grid to the base list, and B_PrintClick prints from that same grid.
 */
#include "delivery/TF_Local_Entrega_Historico.h"

#include "framework/report/ImpressaoRelatorio.h"
#include "framework/report/ListingSource.h"
#include "framework/report/TF_Listagem.h"
#include "platform/dataset/Param.h"
#include "platform/dataset/Query.h"
#include "platform/db/FieldClass.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportTextItem.h"

#include <QCoreApplication>

#include <QAction>
#include <QEvent>
#include <QVBoxLayout>

namespace norva::delivery {

using platform::db::Query;

namespace {

// A text of ours as an SQL literal. The texts come from the catalogues, never from a user, and
// are literals so that the export, which runs the statement again, writes the same lines.
QString literal(const QString& text) {
    QString quoted = text;
    // An apostrophe inside an SQL literal is written twice: D'Oeste becomes 'D''Oeste'. Without
    // this the text would end the literal early and break the statement.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A stored value as the screen shows it: the default flag as yes or no, a city's code with its
// name, the rest as stored.
QString valor(const QString& coluna, const QString& sim, const QString& nao) {
    // The first argument is an SQL expression such as H.VALOR_NOVO, pasted in wherever %1 stands.
    // A flag other than 0 or 1 goes through unchanged. NVL covers a code with no row in CIDADE:
    // the code then stands alone instead of the whole concatenation turning null. The
    // three-argument arg() replaces in one pass, so a percent sign in a translation is not taken
    // for a marker.
    return QStringLiteral("CASE WHEN H.COLUNA = 'LOCAL_DEFAULT' THEN CASE %1 WHEN '1' THEN %2 "
                          "WHEN '0' THEN %3 ELSE %1 END "
                          "WHEN H.COLUNA = 'CODIGO_CIDADE' THEN %1 || NVL((SELECT ' - ' || "
                          "C.DESCRICAO FROM NORVA_FIN.CIDADE C WHERE C.CODIGO = CAST(%1 AS "
                          "INTEGER)), '') ELSE %1 END")
        .arg(coluna, literal(sim), literal(nao));
}

} // namespace

TF_Local_Entrega_Historico::TF_Local_Entrega_Historico(QWidget* parent, const QVariant& sequencial,
                                                       const QString& local)
    : TF_EntryGrid2(parent)
    , m_excluidos(false)
    , m_sequencial(sequencial)
    , m_local(local) {
    // Runs in the constructor body because build() already reads the mode, the key and the name;
    // all three have to be set by then.
    build();
}

TF_Local_Entrega_Historico::TF_Local_Entrega_Historico(QWidget* parent)
    : TF_EntryGrid2(parent)
    , m_excluidos(true) {
    // The key and the name stay unset in this mode: the statement has no parameter and the caption
    // names no location.
    build();
}

// Nothing to free by hand: the query and the data source are children of this window, and the grid
// is a child of its client area.
TF_Local_Entrega_Historico::~TF_Local_Entrega_Historico() = default;

void TF_Local_Entrega_Historico::build() {
    setObjectName(QStringLiteral("F_Local_Entrega_Historico"));
    // The two extra columns of the deleted list take 200 more, 980 against 780 in total, hence the
    // wider window.
    setClientSize(m_excluidos ? 1000 : 840, 380);
    Q_Historico = new Query(this);
    Q_Historico->setObjectName(QStringLiteral("Q_Historico"));
    Q_Historico->setDatabaseName(QStringLiteral("Data_Base"));
    DS_Historico = new platform::dbctrls::DataSource(this);
    DS_Historico->setObjectName(QStringLiteral("DS_Historico"));
    DS_Historico->setDataSet(Q_Historico);
    DS_Historico->setAutoEdit(false);
    buildGrid();
    somenteLeitura();
    B_Print->setEnabled(true);
    // Has to come last, as it sets titles on the grid and the statement on the query. The query is
    // still closed here, so nothing is read from the database yet.
    retranslateUi();
}

void TF_Local_Entrega_Historico::buildGrid() {
    using platform::dbctrls::DBGridColumn;
    DBGrid1 = new platform::dbctrls::DBGrid(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_Historico);
    DBGrid1->setReadOnly(true);
    QVector<DBGridColumn> colunas;
    // Rows of many locations are mixed in this mode, so each row has to say which one it belongs
    // to.
    if (m_excluidos)
        colunas << DBGridColumn::of(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), {}, 50)
                << DBGridColumn::of(QStringLiteral("LOCAL"), {}, 150);
    // The names must match the columns and aliases that historicoSql() selects. The titles come
    // from retranslateUi() by position, so a column added, moved or dropped here needs the same
    // change there.
    colunas << DBGridColumn::of(QStringLiteral("DATA_HORA"), {}, 130)
            << DBGridColumn::of(QStringLiteral("OPERACAO"), {}, 70)
            << DBGridColumn::of(QStringLiteral("ALTERACAO"), {}, 320)
            << DBGridColumn::of(QStringLiteral("USUARIO"), {}, 70)
            << DBGridColumn::of(QStringLiteral("ESTACAO"), {}, 90)
            << DBGridColumn::of(QStringLiteral("LOGIN_BANCO"), {}, 100);
    DBGrid1->setColumns(colunas);
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1);
    bindGrid(DBGrid1);
}

void TF_Local_Entrega_Historico::somenteLeitura() {
    for (QWidget* w : {static_cast<QWidget*>(B_Novo), static_cast<QWidget*>(B_Altera),
                       static_cast<QWidget*>(B_Exclui), ToolButton5})
        w->hide();
    // Disabled as well as hidden, so that a keyboard shortcut cannot trigger them either.
    for (QAction* a : {Novo1, Altera1, Exclui1, N1, N3, Permisses1}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
}

QString TF_Local_Entrega_Historico::historicoSql() const {
    const QString sim = tr("Sim");
    const QString nao = tr("Não");
    const QString vazio = tr("(vazio)");
    const QString anterior = valor(QStringLiteral("H.VALOR_ANTERIOR"), sim, nao);
    const QString novo = valor(QStringLiteral("H.VALOR_NOVO"), sim, nao);
    // Maps the column name stored in each history row to its label. A name not listed falls to the
    // ELSE of the CASE below and is shown raw; one whose values are codes also needs a branch in
    // valor().
    const struct {
        const char* coluna;
        QString rotulo;
    } rotulos[] = {{"SEQUENCIAL_LOCAL_ENTREGA", tr("Código")},
                   {"DESCRICAO_LOCAL", tr("Local")},
                   {"ENDERECO", tr("Endereço")},
                   {"BAIRRO", tr("Bairro")},
                   {"CEP", tr("CEP")},
                   {"CODIGO_CIDADE", tr("Cidade")},
                   {"MENSAGEM", tr("Mensagem")},
                   {"LOCAL_DEFAULT", tr("Default")},
                   {"CGC", tr("CNPJ")},
                   {"INSCRICAO_ESTADUAL", tr("Inscrição Estadual")}};
    QString rotulo = QStringLiteral("CASE H.COLUNA");
    for (const auto& r : rotulos)
        rotulo +=
            QStringLiteral(" WHEN '%1' THEN %2").arg(QLatin1String(r.coluna), literal(r.rotulo));
    rotulo += QStringLiteral(" ELSE H.COLUNA END");

    // ALTERACAO joins the label to the values: a change of BAIRRO from Centro to Jardim reads
    // "Bairro: Centro → Jardim", with a null side shown as "(vazio)". An insert shows only the new
    // value, a delete only the old one. LOCAL takes the name from the delete's own row; MAX keeps
    // that subquery to a single value even if the key was deleted more than once. EVENTO and
    // ID_HISTORICO have no grid column and serve the ordering.
    QStringList sql{
        QStringLiteral("SELECT H.SEQUENCIAL_LOCAL_ENTREGA,"),
        QStringLiteral("       (SELECT MAX(D.VALOR_ANTERIOR) FROM NORVA_HIST.LOCAL_ENTREGA D"),
        QStringLiteral("         WHERE D.SEQUENCIAL_LOCAL_ENTREGA = H.SEQUENCIAL_LOCAL_ENTREGA"),
        QStringLiteral("           AND D.OPERACAO = 'E' AND D.COLUNA = 'DESCRICAO_LOCAL') LOCAL,"),
        QStringLiteral("       H.DATA_HORA,"),
        QStringLiteral("       CASE H.OPERACAO WHEN 'I' THEN %1 WHEN 'A' THEN %2 ELSE %3 END "
                       "OPERACAO,")
            .arg(literal(tr("Inclusão")), literal(tr("Alteração")), literal(tr("Exclusão"))),
        QStringLiteral("       %1 || ': ' ||").arg(rotulo),
        QStringLiteral("       CASE H.OPERACAO WHEN 'A' THEN NVL(%1, %3) || ' → ' || NVL(%2, %3)")
            .arg(anterior, novo, literal(vazio)),
        QStringLiteral("            WHEN 'I' THEN %1 ELSE %2 END ALTERACAO,").arg(novo, anterior),
        QStringLiteral("       H.USUARIO, H.ESTACAO, H.LOGIN_BANCO, H.EVENTO, H.ID_HISTORICO"),
        QStringLiteral("  FROM NORVA_HIST.LOCAL_ENTREGA H")};
    if (m_excluidos)
        sql << QStringLiteral(
                   " WHERE H.SEQUENCIAL_LOCAL_ENTREGA IN (SELECT E.SEQUENCIAL_LOCAL_ENTREGA")
            << QStringLiteral("         FROM NORVA_HIST.LOCAL_ENTREGA E WHERE E.OPERACAO = 'E')")
            << QStringLiteral(" ORDER BY H.EVENTO DESC, H.ID_HISTORICO");
    else
        sql << QStringLiteral(" WHERE H.SEQUENCIAL_LOCAL_ENTREGA = :SEQUENCIAL")
            << QStringLiteral(" ORDER BY H.EVENTO DESC, H.ID_HISTORICO");
    return sql.join(QLatin1Char('\n'));
}

void TF_Local_Entrega_Historico::retranslateUi() {
    setWindowTitle(m_excluidos ? tr("Histórico dos Locais de Entrega Excluídos")
                               : tr("Histórico do Local de Entrega %1").arg(m_local));
    QStringList titulos;
    // Same condition and order as the columns in buildGrid().
    if (m_excluidos)
        titulos << tr("Código") << tr("Local");
    titulos << tr("Data/Hora") << tr("Operação") << tr("Alteração") << tr("Usuário")
            << tr("Estação") << tr("Conta do banco");
    setColumnTitles(*DBGrid1, titulos);
    // The lines are written by the statement: a new language reads them again.
    const bool aberta = Q_Historico->active();
    Q_Historico->close();
    Q_Historico->setSqlText(historicoSql());
    // Only the single-location statement names this parameter. It is bound again after each new
    // text.
    if (!m_excluidos) {
        platform::db::Param& p = Q_Historico->paramByName(QStringLiteral("SEQUENCIAL"));
        p.setDataType(platform::db::FieldClass::Float);
        p.setValue(m_sequencial);
    }
    // When the base's copy of the statement is already filled, it has to follow the new text, or
    // it would keep the labels of the previous language.
    if (!SQL_INICIAL_Filtro.isEmpty())
        SQL_INICIAL_Filtro = Q_Historico->sqlText() + u'\n';
    if (aberta)
        Q_Historico->open();
}

void TF_Local_Entrega_Historico::changeEvent(QEvent* event) {
    TF_EntryGrid2::changeEvent(event);
    // Qt sends this event when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void TF_Local_Entrega_Historico::FormCreate(QObject* Sender) {
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Historico;
    Grid = DBGrid1; // what prints and exports
}

void TF_Local_Entrega_Historico::B_PrintClick(QObject*) {
    framework::ListingSource fonte = framework::ListingSource::fromGrid(*DBGrid1);
    framework::TF_Listagem report;
    // Landscape is set just long enough to measure the detail band; the report is back in portrait
    // before it is built.
    report.setOrientation(platform::report::Orientation::Landscape);
    const int largura = report.DetailBand1->width();
    report.setOrientation(platform::report::Orientation::Portrait);
    int total = 0;
    int colunas = 0;
    for (const framework::ListingColumn& c : std::as_const(fonte.columns))
        if (c.visible) {
            total += c.width;
            ++colunas;
        }
    // The columns stand apart by the band's spacing.
    const int cabe = largura - colunas * platform::report::ReportBand::kItemSpacing;
    // Columns shrink in proportion: with 1000 available and 1250 wanted, one of 320 becomes 256.
    // Multiplying before dividing matters in integers, and rounding down keeps the sum within the
    // page.
    if (total > cabe)
        for (framework::ListingColumn& c : fonte.columns)
            c.width = c.width * cabe / total;
    report.CriaRelatorio(fonte);
    // Follows CriaRelatorio so that the column items are on the band. Wrapping and stretching let
    // a long change run over several lines instead of being cut.
    for (platform::report::ReportItem* item : report.DetailBand1->items())
        if (auto* texto = dynamic_cast<platform::report::ReportTextItem*>(item)) {
            texto->setWordWrap(true);
            texto->setAutoStretch(true);
        }
    // The prefix is looked up in the base class's translation context, so it shares the base's
    // catalogue entry.
    report.QRLabel1->setCaption(
        QCoreApplication::translate("norva::framework::TF_EntryGrid2", "Listagem ") +
        windowTitle());
    framework::ImpressaoRelatorio::Visualiza(report, this);
}

void TF_Local_Entrega_Historico::FormShow(QObject* Sender) {
    // The base goes first so that the hiding done in build() is repeated over whatever the base
    // does to the buttons on showing.
    TF_EntryGrid2::FormShow(Sender);
    // The rights say what the user may do to locations; here nothing is ever changed.
    somenteLeitura();
}

} // namespace norva::delivery
