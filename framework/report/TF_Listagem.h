#pragma once

#include "framework/report/ListingSource.h"
#include "framework/report/TF_Relatorio_Default.h"

namespace norva::framework {

// A plain listing of what a data grid shows, on the first page layout: one bold title per visible
// column on a silver band and one field per column on the detail band.
class TF_Listagem : public TF_Relatorio_Default {
    Q_OBJECT
public:
    explicit TF_Listagem(QObject* owner = nullptr);

    platform::report::ReportBand* ColumnHeaderBand1;
    platform::report::ReportBand* DetailBand1;

    // Builds the listing from the grid's visible columns, with each column's own alignments.
    void CriaRelatorio(const ListingSource& Grid);
    void CriaRelatorio(const platform::dbctrls::DBGrid* Grid);
};

} // namespace norva::framework
