#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace norva::platform::db {

// One statement as an engine runs it: its text in the engine's dialect, the values bound to its
// markers in order, and the markers' names for an engine that binds by name (empty otherwise).
struct EngineStatement {
    QString sql;
    QList<QVariant> values;
    QStringList names;
};

} // namespace norva::platform::db
