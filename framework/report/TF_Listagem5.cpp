#include "framework/report/TF_Listagem5.h"

#include "framework/report/ListingBuilder.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"

namespace norva::framework {

using namespace norva::platform::report;
using platform::db::FieldClass;

TF_Listagem5::TF_Listagem5(QObject* owner)
    : TF_Relatorio_Default5(owner) {
    setObjectName(QStringLiteral("F_Listagem5"));
    QRBand2->setHeight(66);
    QRLabel1->setTop(40);
    QRImage1->setGeometry(QRImage1->left(), 2, QRImage1->width(), 61);
    QRShape2->setEnabled(false);
    ShapeRodape->setEnabled(false);
    QRBand4->frame().top = true;

    DetailBand1 = addBand(BandType::Detail, QStringLiteral("DetailBand1"));
    DetailBand1->setHeight(17);
    DetailBand1->setColor(Qt::white);
    ColumnHeaderBand1 = addBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"));
    ColumnHeaderBand1->setHeight(20);
    ColumnHeaderBand1->setColor(QColor(192, 192, 192));
}

Qt::Alignment TF_Listagem5::alignmentFor(ListingSource::Kind kind, FieldClass cls) {
    bool right = cls == FieldClass::Integer || cls == FieldClass::Float;
    if (kind != ListingSource::Kind::DataGrid)
        right = right || cls == FieldClass::String || cls == FieldClass::DateTime;
    return right ? Qt::AlignRight : Qt::AlignLeft;
}

void TF_Listagem5::CriaRelatorio(const ListingSource& Grid) {
    ListingBuilder builder(*this, *ColumnHeaderBand1, *DetailBand1,
                           {QRLabel5, QRSysData1, QRLabel6, QRSysData2});
    if (!builder.setDataSet(Grid.dataSet))
        return;
    const bool visibleOnly = Grid.kind == ListingSource::Kind::BandedTableView;
    for (const ListingColumn& c : Grid.columns) {
        if (visibleOnly && !c.visible)
            continue;
        const Qt::Alignment a = alignmentFor(Grid.kind, c.fieldClass);
        builder.addColumn({c.fieldName, c.caption, c.width, a, a});
    }
}

void TF_Listagem5::CriaRelatorio(const platform::dbctrls::DBGrid* Grid) {
    if (Grid)
        CriaRelatorio(ListingSource::fromGrid(*Grid));
}

} // namespace norva::framework
