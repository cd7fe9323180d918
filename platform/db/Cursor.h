#pragma once

#include "platform/db/FieldClass.h"
#include "platform/db/RowSink.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace norva::platform::db {

// A forward-only result being read from the engine. Rows are pulled one at a time so that a
// statement with a million rows costs nothing until its rows are asked for.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // The declared class of the column; Unknown for an expression, which the caller then guesses
    // from the values it reads.
    virtual FieldClass columnClass(int column) const = 0;
    // The column's declared size as Field::size() holds it: characters for text ("VARCHAR2(60)"
    // gives 60), digits before the decimal point for a number; 0 when the engine does not tell.
    virtual int columnSize(int column) const {
        (void)column;
        return 0;
    }
    // Reads the next row into `row` (resized to columnCount()); false at the end.
    virtual bool fetch(QVector<QVariant>& row) = 0;
    // Reads the next row into `sink`; false at the end. The values are those fetch() gives. An
    // engine that can write its own values without making variants first does so; any other
    // reads the row as variants.
    virtual bool fetchInto(RowSink& sink);
};

} // namespace norva::platform::db
