#include "platform/report/ReportDataSet.h"

#include "platform/dataset/Field.h"

namespace norva::platform::report {

QString ReportDataSet::text(int index) const {
    return db::Field::formatted(value(index));
}

} // namespace norva::platform::report
