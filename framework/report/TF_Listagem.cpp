#include "framework/report/TF_Listagem.h"

#include "framework/report/ListingBuilder.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"

namespace norva::framework {

using namespace norva::platform::report;

TF_Listagem::TF_Listagem(QObject* owner)
    : TF_Relatorio_Default(owner) {
    setObjectName(QStringLiteral("F_Listagem"));
    QRBand2->setHeight(49);
    QRImage1->setHeight(41);
    QRLabel1->setTop(12);
    QRShape1->setEnabled(false);
    QRShape2->setEnabled(false);
    QRBand4->frame().top = true;
    // The page number keeps a place of its own, so it can move with the landscape switch.
    QRSysData2->setAlignToBand(false);
    QRSysData2->setGeometry(672, QRSysData2->top(), 42, QRSysData2->height());

    ColumnHeaderBand1 = addBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"));
    ColumnHeaderBand1->setHeight(18);
    ColumnHeaderBand1->setColor(QColor(192, 192, 192));
    DetailBand1 = addBand(BandType::Detail, QStringLiteral("DetailBand1"));
    DetailBand1->setHeight(14);
    DetailBand1->setColor(Qt::white);
    DetailBand1->setFont(reportFont(QStringLiteral("Arial"), 12));
}

void TF_Listagem::CriaRelatorio(const ListingSource& Grid) {
    ListingBuilder builder(*this, *ColumnHeaderBand1, *DetailBand1,
                           {QRLabel5, QRSysData1, QRLabel6, QRSysData2});
    if (!builder.setDataSet(Grid.dataSet))
        return;
    for (const ListingColumn& c : Grid.columns) {
        if (!c.visible)
            continue;
        builder.addColumn({c.fieldName, c.caption, c.width, c.titleAlignment, c.alignment});
    }
}

void TF_Listagem::CriaRelatorio(const platform::dbctrls::DBGrid* Grid) {
    if (Grid)
        CriaRelatorio(ListingSource::fromGrid(*Grid));
}

} // namespace norva::framework
