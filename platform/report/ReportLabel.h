/*
 * A text item that holds a settable caption and overrides text(), the hook through which
 * ReportTextItem measures, stretches and draws it.
 */
#pragma once

#include "platform/report/ReportTextItem.h"

namespace norva::platform::report {

// A fixed text.
class ReportLabel : public ReportTextItem {
    Q_OBJECT
public:
    explicit ReportLabel(ReportBand* band);

    QString caption() const { return m_caption; }
    void setCaption(const QString& c) { m_caption = c; }

    QString text(const RenderContext& ctx) const override;

private:
    QString m_caption;
};

} // namespace norva::platform::report
