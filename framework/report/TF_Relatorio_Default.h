#pragma once

#include "platform/report/Report.h"

namespace norva::platform::report {
class ReportImage;
class ReportLabel;
class ReportShape;
class ReportSysData;
} // namespace norva::platform::report

namespace norva::framework {

// The first printed page layout: the company logo and a title at the top, a fixed footer with
// the emission date and the page number. Prints nothing for an empty dataset.
class TF_Relatorio_Default : public platform::report::Report {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default(QObject* owner = nullptr);

    platform::report::ReportBand* QRBand2;
    platform::report::ReportImage* QRImage1;
    platform::report::ReportLabel* QRLabel1;
    platform::report::ReportShape* QRShape1;
    platform::report::ReportBand* QRBand4;
    platform::report::ReportShape* QRShape2;
    platform::report::ReportLabel* QRLabel4;
    platform::report::ReportLabel* QRLabel5;
    platform::report::ReportSysData* QRSysData1;
    platform::report::ReportLabel* QRLabel6;
    platform::report::ReportSysData* QRSysData2;

    // The title the caller gives the listing.
    QString documentTitle() const override;

    void F_Relatorio_DefaultBeforePrint(QObject* Sender);
};

} // namespace norva::framework
