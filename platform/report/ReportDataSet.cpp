#include "platform/report/ReportDataSet.h"

#include "platform/db/Field.h"

namespace norva::platform::report {

QString ReportDataSet::text(int index) const {
    return db::Field::textOf(value(index));
}

} // namespace norva::platform::report
