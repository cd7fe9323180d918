#include "ReportDataSet.h"

#include "db/Field.h"

namespace platform::report {

QString ReportDataSet::text(int index) const {
    return db::Field::textOf(value(index));
}

} // namespace platform::report
