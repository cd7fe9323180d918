#pragma once

#include "framework/report/ListingSource.h"
#include "framework/report/TF_Relatorio_Default5.h"

namespace norva::framework {

// A plain listing on the second page layout, built from a data grid or from either grid-suite
// table view; the alignment of each column follows the class of its field.
class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Listagem5(QObject* owner = nullptr);

    platform::report::ReportBand* DetailBand1;
    platform::report::ReportBand* ColumnHeaderBand1;

    // A data grid or a table view prints all its columns, hidden ones included; a banded table
    // view only its visible ones.
    void CriaRelatorio(const ListingSource& Grid);
    void CriaRelatorio(const platform::dbctrls::DBGrid* Grid);

    // Right-justified field classes: numbers for a data grid; numbers, texts and dates for the
    // grid suite's views.
    static Qt::Alignment alignmentFor(ListingSource::Kind kind, platform::db::FieldClass cls);
};

} // namespace norva::framework
