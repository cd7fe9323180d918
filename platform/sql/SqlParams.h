#pragma once

#include <QString>
#include <QStringList>

namespace norva::platform::db {

// The parameters of a statement, `:name` or `:1`, in order of first appearance, each name once
// (compared without regard to case; the first spelling is kept). Markers inside string literals,
// quoted identifiers and both comment forms are not parameters, nor is `::` or `:=`.
QStringList parseParamNames(const QString& sql);

} // namespace norva::platform::db
