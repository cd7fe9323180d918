#pragma once

#include "platform/report/Report.h"

namespace norva::platform::report {
class ReportImage;
class ReportLabel;
class ReportShape;
class ReportSysData;
} // namespace norva::platform::report

namespace norva::framework {

// The second printed page layout: as the first, with an Arial title and a thicker footer line;
// its page prints even for an empty dataset, under the report title "Visualização".
class TF_Relatorio_Default5 : public platform::report::Report {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QObject* owner = nullptr);

    platform::report::ReportBand* QRBand2;
    platform::report::ReportImage* QRImage1;
    platform::report::ReportLabel* QRLabel1;
    platform::report::ReportShape* QRShape2;
    platform::report::ReportBand* QRBand4;
    platform::report::ReportShape* ShapeRodape;
    platform::report::ReportLabel* QRLabel4;
    platform::report::ReportLabel* QRLabel5;
    platform::report::ReportSysData* QRSysData1;
    platform::report::ReportLabel* QRLabel6;
    platform::report::ReportSysData* QRSysData2;

    void QuickRepBeforePrint(QObject* Sender);
    void QRBand2BeforePrint(QObject* Sender);
};

} // namespace norva::framework
