#pragma once

#include "platform/report/Report.h"

namespace norva::platform::db {
class Query;
}
namespace norva::platform::report {
class ReportDBText;
class ReportLabel;
class ReportSysData;
} // namespace norva::platform::report

namespace norva::framework {

// The printed list of the online accounting's inconsistencies: company and period in the header,
// one row per inconsistency with its full description, which stretches the row.
class RelatorioInconsistencia : public platform::report::Report {
    Q_OBJECT
public:
    // Reads the rows of the list's query (its data pipeline).
    explicit RelatorioInconsistencia(platform::db::Query* Q_Inconsistencia,
                                     QObject* owner = nullptr);

    platform::report::ReportBand* Cabecalho;
    platform::report::ReportLabel* lbTitulo;
    platform::report::ReportLabel* pplbEmpresa;
    platform::report::ReportLabel* pplbPeriodo;
    platform::report::ReportBand* Detalhe;
    platform::report::ReportDBText* dbDescricao;
    platform::report::ReportBand* Rodape;
    platform::report::ReportSysData* sdEmissao;
    platform::report::ReportSysData* sdPagina;
};

} // namespace norva::framework
