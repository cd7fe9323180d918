#pragma once

#include <QStyledItemDelegate>

namespace norva::platform::dbctrls {

class DBGrid;

// Draws the grid's cells, letting the grid's draw-cell handler choose the colours first.
class DBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DBGridDelegate(DBGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    DBGrid* m_grid;
};

} // namespace norva::platform::dbctrls
