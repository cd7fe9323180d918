/*
 * Builds a window that lists the rows of norva_fis.inconsistencia_contabilizacao, shows how many
 * there are and prints them. One query feeds both the grid's model and the printed report. The
 * constructor builds the query, grid, footer and report, then opens the query and calls refresh,
 * which reads the rows to the end, counts them and updates the footer. FormCreate prepares the
 * company and period texts, which the report's beforePrint callback copies into its header when a
 * print starts.
 */
#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"

#include "errors/QueryTableModel.h"

#include "data/DatabaseRoutines.h"
#include "data/FormatSettings.h"
#include "framework/report/ImpressaoRelatorio.h"
#include "framework/report/RelatorioInconsistencia.h"
#include "platform/dataset/Query.h"
#include "platform/report/ReportLabel.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QVBoxLayout>

namespace norva::errors {

using namespace norva::platform::ui;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setBorderIcons(true, true, true);
    setClientSize(820, 430);

    ToolButton1 = ToolBar1->addDivider(QStringLiteral("ToolButton1"));
    B_Imprime = new SpeedButton(QStringLiteral("B_Imprime"), QString(), ToolBar1);
    B_Imprime->setNavyBold();
    ToolBar1->addControl(B_Imprime);

    // The order of these calls matters: createGrid needs the model made by createQuery, and
    // createFooter connects to the header of the grid made just before it.
    createQuery();
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createGrid(layout);
    createFooter(layout);

    Relatorio = new norva::framework::RelatorioInconsistencia(Q_Inconsistencia, this);
    Relatorio->beforePrint = [this] { RelatorioBeforePrint(Relatorio); };

    // The qualified name is required: inside a QObject subclass a bare connect would find
    // QObject::connect, not the platform's function.
    platform::ui::connect(B_Imprime, &QToolButton::clicked, this,
                          [this] { B_ImprimeClick(B_Imprime); });

    // Needs the model and FooterTotal to exist already, since it writes to both. The total it
    // shows here is still 0; refresh replaces it once the query is open.
    retranslateUi();
    // The list is opened with the form.
    Q_Inconsistencia->open();
    refresh();
}

// Shared by the grid and the footer. The size is in pixels, like the fixed heights it must fit: 20
// for a row, 22 for the footer.
QFont TF_ProcessarContabilizacaoInconsistencia::gridFont() {
    QFont font = Fonts::msSansSerif();
    font.setPixelSize(12);
    return font;
}

void TF_ProcessarContabilizacaoInconsistencia::createQuery() {
    Q_Inconsistencia = new platform::db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    // The alias descricao, cut to the first 250 characters, is what the grid's DESCRICAO column
    // shows; i.* still brings the uncut descricao_erro to the query.
    Q_Inconsistencia->setSql({QStringLiteral("select i.*,"),
                              QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                              QStringLiteral("  from norva_fis.inconsistencia_contabilizacao i"),
                              QStringLiteral("order by i.data,"),
                              QStringLiteral("         i.especie")});

    // The order of this list is the column index used elsewhere: the widths in createGrid, the
    // titles in retranslateUi and column 0 in placeFooter all depend on it. The captions stay
    // empty until retranslateUi sets them.
    DS_Inconsistencia = new QueryTableModel(Q_Inconsistencia,
                                            {{QStringLiteral("CODIGO_EMPRESA"), QString()},
                                             {QStringLiteral("DATA"), QString()},
                                             {QStringLiteral("CHAVE"), QString()},
                                             {QStringLiteral("ESPECIE"), QString()},
                                             {QStringLiteral("DOCUMENTO"), QString()},
                                             {QStringLiteral("DESCRICAO"), QString()}},
                                            this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
}

void TF_ProcessarContabilizacaoInconsistencia::createGrid(QVBoxLayout* layout) {
    cxGrid1 = new QTableView(clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The model comes before the widths below, because a header has no sections to size until it
    // has a model.
    cxGrid1->setModel(DS_Inconsistencia);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setAlternatingRowColors(true);
    cxGrid1->setWordWrap(false);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->verticalHeader()->setDefaultSectionSize(20);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->horizontalHeader()->setHighlightSections(false);
    // Five widths for six columns: they add up to 410 pixels, and the last column, the
    // description, stretches over the rest of the 820-pixel client area.
    const int widths[] = {70, 80, 80, 70, 110};
    for (int c = 0; c < 5; ++c)
        cxGrid1->setColumnWidth(c, widths[c]);
    cxGrid1->setFont(gridFont());
    layout->addWidget(cxGrid1, 1);
}

// The total under the company column, as a grid footer summary.
void TF_ProcessarContabilizacaoInconsistencia::createFooter(QVBoxLayout* layout) {
    auto* footer = new QWidget(clientArea());
    footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    footer->setFixedHeight(22);
    // Without this a plain child widget would not paint the Window colour set below.
    footer->setAutoFillBackground(true);
    QPalette fp = footer->palette();
    fp.setColor(QPalette::Window, QColor(232, 236, 246));
    footer->setPalette(fp);
    // This label is in no layout; placeFooter positions it by hand, so the header signals
    // connected below must call it whenever the columns move.
    FooterTotal = new QLabel(footer);
    FooterTotal->setObjectName(QStringLiteral("FooterTotal"));
    FooterTotal->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    QFont footerFont = gridFont();
    footerFont.setBold(true);
    FooterTotal->setFont(footerFont);
    QPalette lp = FooterTotal->palette();
    lp.setColor(QPalette::WindowText, Fonts::navy());
    FooterTotal->setPalette(lp);
    layout->addWidget(footer);
    QObject::connect(cxGrid1->horizontalHeader(), &QHeaderView::sectionResized, this,
                     [this] { placeFooter(); });
    QObject::connect(cxGrid1->horizontalHeader(), &QHeaderView::geometriesChanged, this,
                     [this] { placeFooter(); });
}

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi() {
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setHint(tr("Imprimir o relatório"), true);
    const QString titulos[] = {tr("Empresa"), tr("Data"),      tr("Chave"),
                               tr("Espécie"), tr("Documento"), tr("Descrição")};
    // Titles are matched to columns by position, so the array must keep the order of the model's
    // list.
    for (int c = 0; c < 6; ++c)
        DS_Inconsistencia->setCaption(c, titulos[c]);
    showTotal();
}

void TF_ProcessarContabilizacaoInconsistencia::changeEvent(QEvent* event) {
    TF_Single_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

// Uses Brazilian digit grouping whatever the interface language: 1234 is shown as 1.234 after the
// label.
void TF_ProcessarContabilizacaoInconsistencia::showTotal() {
    FooterTotal->setText(tr("Total:") +
                         QLocale(QLocale::Portuguese, QLocale::Brazil).toString(m_total));
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

// A query that is not active gives a total of 0. Otherwise a row counts only when its
// CODIGO_EMPRESA is not null: five rows, one without a company, give 4.
void TF_ProcessarContabilizacaoInconsistencia::refresh() {
    DS_Inconsistencia->reload();
    int total = 0;
    if (Q_Inconsistencia->active()) {
        // The whole list is read to count it; it holds one accounting error's findings.
        while (Q_Inconsistencia->fetchMore(1024) > 0) {
        }
        const int rows = Q_Inconsistencia->fetchedRowCount();
        platform::db::Field* codigo = Q_Inconsistencia->findField(QStringLiteral("CODIGO_EMPRESA"));
        // The test on codigo keeps the total at 0 when the result has no such field, instead of
        // using a null pointer.
        for (int r = 0; codigo && r < rows; ++r) {
            if (!Q_Inconsistencia->valueAt(r, codigo->index()).isNull())
                ++total;
        }
        // Reloaded a second time because the loop above may have fetched rows after the first
        // reload.
        DS_Inconsistencia->reload();
    }
    m_total = total;
    showTotal();
    placeFooter();
}

void TF_ProcessarContabilizacaoInconsistencia::placeFooter() {
    // Under the company column, as a grid footer summary.
    const int x = cxGrid1->frameWidth() + cxGrid1->columnViewportPosition(0);
    // The label never gets narrower than 66 pixels: a column shrunk to 40 counts as 70, less 4 for
    // a gap on the right, while one of 120 gives 116.
    const int w = qMax(cxGrid1->columnWidth(0), 70);
    FooterTotal->setGeometry(x, 0, w - 4, 22);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender) {
    TF_Single_Form5::FormCreate(Sender);
    sEmpresaContabil = norva::data::GetNomeEmpresa(norva::data::GetEmpresaAtual().toDouble());
    // One reading of the clock: the period of a day reads as that day twice.
    const QString hoje =
        norva::data::FormatSettings::formatDate(norva::data::GetDataServidor().date());
    // Translations must keep both markers, %1 and %2. The text is stored now, not worked out when
    // printing.
    sPeriodoContabil = tr("%1 a %2").arg(hoje, hoje);
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) {
    norva::framework::ImpressaoRelatorio::Imprime(*Relatorio, this);
}

// Runs through the callback set in the constructor and relies on FormCreate having filled both
// texts; before that they are empty.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(QObject*) {
    Relatorio->pplbEmpresa->setCaption(sEmpresaContabil);
    Relatorio->pplbPeriodo->setCaption(sPeriodoContabil);
}

} // namespace norva::errors
