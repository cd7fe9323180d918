/*
 * Paints a cell in colours that the grid's handler may change. Each paint asks the grid for its
 * handler, so a newly set one works from the next paint; without one the standard drawing is used.
 */
#include "platform/dbctrls/DBGridDelegate.h"

#include "platform/dbctrls/ControlGuard.h"
#include "platform/dbctrls/DBGrid.h"

#include <QPainter>

namespace norva::platform::dbctrls {

DBGridDelegate::DBGridDelegate(DBGrid* grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid) {}

void DBGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const DBGrid::DrawCellHandler& handler = m_grid->drawCellHandler();
    if (!handler) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt(option);
    const bool selected = opt.state & QStyle::State_Selected;
    // Starts from the colours the cell would have anyway, so a handler changes only what it wants.
    // Its `selected` field just informs the handler and is not read back.
    DBGrid::CellStyle style{
        selected, opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text),
        selected ? opt.palette.color(QPalette::Highlight) : opt.palette.color(QPalette::Base)};
    ControlGuard::run(m_grid, [&] { handler(index.row(), index.column(), style); });
    // The handler's colours win over the style's selection colours.
    painter->fillRect(opt.rect, style.background);
    // With the state cleared, the style does not lay its highlight over the fill above.
    opt.state &= ~QStyle::State_Selected;
    opt.backgroundBrush = style.background;
    opt.palette.setColor(QPalette::Text, style.text);
    opt.palette.setColor(QPalette::Base, style.background);
    QStyledItemDelegate::paint(painter, opt, index);
}

} // namespace norva::platform::dbctrls
