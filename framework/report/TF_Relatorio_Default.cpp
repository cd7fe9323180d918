#include "framework/report/TF_Relatorio_Default.h"

#include "data/FormatSettings.h"
#include "framework/report/Logotipo.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"

namespace norva::framework {

using namespace norva::platform::report;

TF_Relatorio_Default::TF_Relatorio_Default(QObject* owner)
    : Report(owner) {
    setObjectName(QStringLiteral("F_Relatorio_Default"));
    setPrintIfEmpty(false);
    setFirstPageHeader(true);
    setLastPageFooter(true);
    setFont(reportFont(QStringLiteral("Arial"), 13));
    const int w = bandWidth();

    QRBand2 = addBand(BandType::PageHeader, QStringLiteral("QRBand2"));
    QRBand2->setHeight(56);
    QRImage1 = QRBand2->addImage(QStringLiteral("QRImage1"));
    QRImage1->setGeometry(0, 4, 146, 47);
    QRImage1->setStretch(true);
    QRLabel1 = QRBand2->addLabel(QStringLiteral("QRLabel1"));
    QRLabel1->setCaption(tr("Título do Relatório"));
    QRLabel1->setFont(reportFont(QStringLiteral("Tahoma"), 19));
    QRLabel1->setAutoSize(true);
    QRLabel1->setAlignment(Qt::AlignRight);
    QRLabel1->setAlignToBand(true);
    QRLabel1->setGeometry(w - 200, 14, 200, 24);
    QRShape1 = QRBand2->addShape(QStringLiteral("QRShape1"));
    QRShape1->setGeometry(0, 52, w, 4);

    QRBand4 = addBand(BandType::PageFooter, QStringLiteral("QRBand4"));
    QRBand4->setHeight(34);
    QRShape2 = QRBand4->addShape(QStringLiteral("QRShape2"));
    QRShape2->setGeometry(0, 0, w, 3);
    QRLabel4 = QRBand4->addLabel(QStringLiteral("QRLabel4"));
    QRLabel4->setCaption(QStringLiteral("NORVA - Sistemas Corporativos"));
    QRLabel4->setGeometry(4, 9, 220, 17);
    QRLabel5 = QRBand4->addLabel(QStringLiteral("QRLabel5"));
    QRLabel5->setCaption(tr("Emissão:"));
    QRLabel5->setGeometry(380, 9, 56, 17);
    QRSysData1 = QRBand4->addSysData(QStringLiteral("QRSysData1"));
    QRSysData1->setData(ReportSysData::Data::DateTime);
    QRSysData1->setGeometry(438, 9, 140, 17);
    QRLabel6 = QRBand4->addLabel(QStringLiteral("QRLabel6"));
    QRLabel6->setCaption(tr("Página:"));
    QRLabel6->setGeometry(622, 9, 48, 17);
    QRSysData2 = QRBand4->addSysData(QStringLiteral("QRSysData2"));
    QRSysData2->setData(ReportSysData::Data::PageNumber);
    QRSysData2->setAlignment(Qt::AlignRight);
    QRSysData2->setAlignToBand(true);
    QRSysData2->setGeometry(w - 40, 9, 40, 17);

    beforePrint = [this] { F_Relatorio_DefaultBeforePrint(this); };
}

QString TF_Relatorio_Default::documentTitle() const {
    const QString own = Report::documentTitle();
    return own.isEmpty() ? QRLabel1->caption() : own;
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(QObject*) {
    QRSysData1->setDateFormat(
        norva::data::FormatSettings::toQtFormat(norva::data::FormatSettings::shortDateFormat()));
    CarregaLogotipo(QRImage1);
}

} // namespace norva::framework
