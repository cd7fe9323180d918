#pragma once

#include "platform/db/FieldClass.h"

#include <QString>
#include <QVector>

namespace norva::platform::db {
class Query;
}
namespace norva::platform::dbctrls {
class DBGrid;
}

namespace norva::framework {

// One column of a grid as a listing sees it.
struct ListingColumn {
    QString fieldName;
    QString caption;
    // In screen pixels, as the grid shows it.
    int width = 64;
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    Qt::Alignment alignment = Qt::AlignLeft;
    // The class of the column's field; Unknown when the column has no field.
    platform::db::FieldClass fieldClass = platform::db::FieldClass::Unknown;
    bool visible = true;
};

// What a listing is built from: the dataset behind a grid and the grid's columns in their order.
// The kind says which grid it is, because each prints its columns by its own rules.
struct ListingSource {
    enum class Kind { DataGrid, TableView, BandedTableView };

    Kind kind = Kind::DataGrid;
    platform::db::Query* dataSet = nullptr;
    QVector<ListingColumn> columns;

    // A data grid's dataset and columns as the grid shows them: widths on the screen, the
    // alignment each column's cells have.
    static ListingSource fromGrid(const platform::dbctrls::DBGrid& grid);
    // The same grid seen as one of the grid suite's table views (`kind` TableView or
    // BandedTableView): its columns print by that view's rules.
    static ListingSource fromGridView(const platform::dbctrls::DBGrid& grid, Kind kind);
};

} // namespace norva::framework
