#include "framework/report/RelatorioInconsistencia.h"

#include "data/FormatSettings.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"

namespace norva::framework {

using namespace norva::platform::report;

namespace {

// The titles are translated with the report's own texts (its tr() context).
struct Coluna {
    const char* campo;
    const char* titulo;
    int left;
    int width;
    Qt::Alignment alignment;
};

// Description last: it takes the rest of the line and wraps.
constexpr Coluna kColunas[] = {
    {"CODIGO_EMPRESA", QT_TRANSLATE_NOOP("norva::framework::RelatorioInconsistencia", "Empresa"), 0,
     52, Qt::AlignRight},
    {"DATA", QT_TRANSLATE_NOOP("norva::framework::RelatorioInconsistencia", "Data"), 60, 70,
     Qt::AlignLeft},
    {"CHAVE", QT_TRANSLATE_NOOP("norva::framework::RelatorioInconsistencia", "Chave"), 134, 60,
     Qt::AlignRight},
    {"ESPECIE", QT_TRANSLATE_NOOP("norva::framework::RelatorioInconsistencia", "Espécie"), 202, 56,
     Qt::AlignLeft},
    {"DOCUMENTO", QT_TRANSLATE_NOOP("norva::framework::RelatorioInconsistencia", "Documento"), 262,
     90, Qt::AlignLeft},
    {"DESCRICAO_ERRO", QT_TRANSLATE_NOOP("norva::framework::RelatorioInconsistencia", "Descrição"),
     358, 360, Qt::AlignLeft},
};

ReportLabel* label(ReportBand* band, const QString& text, int x, int y, int w, int h,
                   bool bold = false) {
    ReportLabel* l = band->addLabel();
    l->setCaption(text);
    l->setGeometry(x, y, w, h);
    if (bold)
        l->setFont(reportFont(QStringLiteral("Arial"), 12, true));
    return l;
}

} // namespace

RelatorioInconsistencia::RelatorioInconsistencia(platform::db::Query* Q_Inconsistencia,
                                                 QObject* owner)
    : Report(owner) {
    setObjectName(QStringLiteral("Relatorio"));
    setDocumentTitle(tr("Relação Inconsistências Contabilização"));
    setPrintIfEmpty(true);
    setFont(reportFont(QStringLiteral("Arial"), 12));
    setQuery(Q_Inconsistencia);
    const int w = bandWidth();

    Cabecalho = addBand(BandType::PageHeader, QStringLiteral("Cabecalho"));
    Cabecalho->setHeight(96);
    lbTitulo = label(Cabecalho, tr("Relação Inconsistências Contabilização"), 0, 2, w, 24);
    lbTitulo->setFont(reportFont(QStringLiteral("Arial"), 18, true));
    lbTitulo->setAlignment(Qt::AlignRight);
    lbTitulo->setAlignToBand(true);
    label(Cabecalho, tr("Empresa:"), 0, 34, 60, 16, true);
    pplbEmpresa = label(Cabecalho, QStringLiteral("-"), 64, 34, 420, 16);
    pplbEmpresa->setObjectName(QStringLiteral("pplbEmpresa"));
    label(Cabecalho, tr("Período:"), 0, 52, 60, 16, true);
    pplbPeriodo = label(Cabecalho, QStringLiteral("-"), 64, 52, 420, 16);
    pplbPeriodo->setObjectName(QStringLiteral("pplbPeriodo"));
    ReportShape* regua = Cabecalho->addShape();
    regua->setGeometry(0, 70, w, 3);
    for (const Coluna& c : kColunas) {
        ReportLabel* t = label(Cabecalho, tr(c.titulo), c.left, 74, c.width, 16, true);
        t->setAlignment(c.alignment);
    }
    ReportShape* regua2 = Cabecalho->addShape();
    regua2->setGeometry(0, 91, w, 3);

    Detalhe = addBand(BandType::Detail, QStringLiteral("Detalhe"));
    Detalhe->setHeight(17);
    for (const Coluna& c : kColunas) {
        ReportDBText* f = Detalhe->addDBText(QString::fromLatin1(c.campo));
        f->setDataField(QString::fromLatin1(c.campo));
        f->setGeometry(c.left, 1, c.width, 15);
        f->setAlignment(c.alignment);
        dbDescricao = f;
    }
    dbDescricao->setWordWrap(true);
    dbDescricao->setAutoStretch(true);

    Rodape = addBand(BandType::PageFooter, QStringLiteral("Rodape"));
    Rodape->setHeight(26);
    Rodape->frame().top = true;
    label(Rodape, QStringLiteral("Norva - Sistemas Corporativos - RB"), 0, 6, 260, 16);
    label(Rodape, tr("Emissão:"), 400, 6, 54, 16);
    sdEmissao = Rodape->addSysData(QStringLiteral("sdEmissao"));
    sdEmissao->setGeometry(456, 6, 140, 16);
    sdEmissao->setDateFormat(
        norva::data::FormatSettings::toQtFormat(norva::data::FormatSettings::shortDateFormat()));
    label(Rodape, tr("Pag.:"), 630, 6, 36, 16);
    sdPagina = Rodape->addSysData(QStringLiteral("sdPagina"));
    sdPagina->setData(ReportSysData::Data::PageNumber);
    sdPagina->setAlignment(Qt::AlignRight);
    sdPagina->setAlignToBand(true);
    sdPagina->setGeometry(w - 48, 6, 48, 16);
}

} // namespace norva::framework
