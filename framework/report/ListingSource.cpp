#include "framework/report/ListingSource.h"

#include "platform/dataset/Field.h"
#include "platform/dbctrls/DBGrid.h"

namespace norva::framework {

namespace {

// A grid's default column width, for a hidden column that never had one of its own.
constexpr int kLarguraPadrao = 64;

} // namespace

ListingSource ListingSource::fromGrid(const platform::dbctrls::DBGrid& grid) {
    ListingSource s;
    s.kind = Kind::DataGrid;
    s.dataSet = grid.dataSet();
    for (int i = 0; i < grid.columnCount(); ++i) {
        const platform::dbctrls::DBGridColumn& c = grid.column(i);
        ListingColumn col;
        col.fieldName = c.fieldName;
        col.caption = c.title.isEmpty() ? c.fieldName : c.title;
        col.visible = c.visible;
        if (!grid.isColumnHidden(i))
            col.width = grid.columnWidth(i);
        else
            col.width = c.width >= 0 ? c.width : kLarguraPadrao;
        col.titleAlignment = c.titleAlignment & Qt::AlignHorizontal_Mask;
        if (!col.titleAlignment)
            col.titleAlignment = Qt::AlignLeft;
        if (const platform::db::Field* f = grid.columnField(i))
            col.fieldClass = f->fieldClass();
        // Without an alignment of its own a column follows its field, as the grid draws it.
        col.alignment = c.alignment & Qt::AlignHorizontal_Mask;
        if (!col.alignment)
            col.alignment = col.fieldClass == platform::db::FieldClass::Integer ||
                                    col.fieldClass == platform::db::FieldClass::Float
                                ? Qt::AlignRight
                                : Qt::AlignLeft;
        s.columns.append(col);
    }
    return s;
}

ListingSource ListingSource::fromGridView(const platform::dbctrls::DBGrid& grid, Kind kind) {
    ListingSource s = fromGrid(grid);
    s.kind = kind;
    return s;
}

} // namespace norva::framework
