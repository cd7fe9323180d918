/*
 * Keeps the current row of a table view and the current record of a dataset the same. Moves made
 * in the view go through currentChanged() to the query; moves made elsewhere arrive in
 * followDataSet(), which sets m_following so that they are not sent back. A model reset drops the
 * view's current cell, so the paths that replace the columns or reopen the dataset lay out the
 * columns again and end in followDataSet(). Screen handlers and dataset moves run inside
 * ControlGuard.
 */
#include "platform/dbctrls/DBGrid.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dbctrls/ControlGuard.h"
#include "platform/dbctrls/DBGridDelegate.h"
#include "platform/dbctrls/DataSetTableModel.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/dbctrls/GridFooter.h"
#include "platform/ui/WaitCursor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace norva::platform::dbctrls {

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new DataSetTableModel(this))
    , m_footer(new GridFooter(this)) {
    // Hidden explicitly, because Qt would otherwise show this child together with the grid;
    // footerVisible() relies on the same flag.
    m_footer->hide();
    setModel(m_model);
    setItemDelegate(new DBGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Double clicks are not an edit trigger, so they reach the double-click handler without
    // opening an editor.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Every row has this one height, which lets updateGeometries() work out the rows shown by a
    // plain division.
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setMinimumWidth(14);
    rows->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_onTitleClick)
            ControlGuard::run(this, [&] { m_onTitleClick(column); });
    });
    // New widths or positions only need the footer drawn again, while a changed number of rows,
    // below, also makes its summaries out of date.
    auto repaintFooter = [this] { m_footer->update(); };
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_footer, repaintFooter);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, m_footer, repaintFooter);
    auto recount = [this] { m_footer->invalidate(); };
    connect(m_model, &QAbstractItemModel::rowsInserted, m_footer, recount);
    connect(m_model, &QAbstractItemModel::rowsRemoved, m_footer, recount);
    connect(m_model, &QAbstractItemModel::modelReset, m_footer, recount);
    connect(m_model, &DataSetTableModel::dataSetReset, this, &DBGrid::dataSetReset);
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSource(DataSource* source) {
    // Without this, setting the same source twice would connect currentChanged twice.
    if (DataSource* old = m_model->dataSource())
        disconnect(old, nullptr, this, nullptr);
    // A different source makes the model emit dataSetReset() during this call, so default columns
    // are already rebuilt when the record is followed below.
    m_model->setDataSource(source);
    if (source)
        connect(source, &DataSource::currentChanged, this, &DBGrid::followDataSet);
    followDataSet();
}

DataSource* DBGrid::dataSource() const {
    return m_model->dataSource();
}

db::Query* DBGrid::dataSet() const {
    return m_model->dataSet();
}

const QVector<DBGridColumn>& DBGrid::columns() const {
    return m_model->columns();
}

void DBGrid::setColumns(const QVector<DBGridColumn>& columns) {
    // From here on the columns belong to the caller, and dataSetReset() no longer replaces them
    // with one per field.
    m_defaultColumns = false;
    m_model->setColumns(columns);
    // Widths and hiding apply to header sections, which exist only once the model has the new
    // columns.
    applyColumnLayout();
    followDataSet();
}

// The first column added replaces the default ones instead of joining them: on a grid showing five
// default columns it returns index 0, and the next call returns 1.
int DBGrid::addColumn(const DBGridColumn& column) {
    QVector<DBGridColumn> all = m_defaultColumns ? QVector<DBGridColumn>() : columns();
    all.append(column);
    setColumns(all);
    return int(all.size()) - 1;
}

// An index out of range is ignored. A valid one goes through setColumns(), so default columns
// become fixed ones as well.
void DBGrid::setColumn(int i, const DBGridColumn& column) {
    QVector<DBGridColumn> all = columns();
    if (i < 0 || i >= all.size())
        return;
    all[i] = column;
    setColumns(all);
}

// Takes the first column whose own name or field name matches, ignoring case, so an earlier
// column's field name wins over a later column's own name. Gives -1 when nothing matches.
int DBGrid::findColumn(const QString& nameOrField) const {
    const QVector<DBGridColumn>& all = columns();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).name.compare(nameOrField, Qt::CaseInsensitive) == 0 ||
            all.at(i).fieldName.compare(nameOrField, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

db::Field* DBGrid::columnField(int i) const {
    return m_model->columnField(i);
}

QString DBGrid::cellText(int row, int column) const {
    return m_model->cellText(row, column);
}

void DBGrid::setReadOnly(bool on) {
    m_model->setReadOnly(on);
}

bool DBGrid::readOnly() const {
    return m_model->readOnly();
}

void DBGrid::setRowSelect(bool on) {
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

int DBGrid::selectedIndex() const {
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

// Keeps the current row, or takes row 0 when there is no current cell; without rows nothing
// happens.
void DBGrid::setSelectedIndex(int column) {
    if (column < 0 || column >= columnCount())
        return;
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (row < m_model->rowCount())
        setCurrentIndex(m_model->index(row, column));
}

// With no current cell the index is -1, for which the model gives nullptr.
db::Field* DBGrid::selectedField() const {
    return columnField(selectedIndex());
}

void DBGrid::setFooterVisible(bool on) {
    m_footer->setVisible(on);
    updateGeometries();
}

// Asks for the explicit hidden flag, not isVisible(), which would be false for a footer that is
// switched on in a grid not shown yet.
bool DBGrid::footerVisible() const {
    return !m_footer->isHidden();
}

void DBGrid::setFooterSummary(int column, const QString& format) {
    m_footer->setSummary(column, format);
}

QString DBGrid::footerText(int column) const {
    return m_footer->text(column);
}

// Room for the title or for a number of average characters, whichever is wider, plus 12 pixels. A
// string field of size 60 counts as 40 characters, so with 7-pixel characters it gets 292 pixels
// unless the title needs more. Fields that are not strings, or have no size, count as 10
// characters.
int DBGrid::defaultWidth(int column) const {
    const DBGridColumn& c = columns().at(column);
    const QString title = c.title.isEmpty() ? c.fieldName : c.title;
    const QFontMetrics fm = fontMetrics();
    int chars = 10;
    if (const db::Field* f = columnField(column);
        f && f->fieldClass() == db::FieldClass::String && f->size() > 0)
        chars = qMin(f->size(), 40);
    const int width = qMax(fm.horizontalAdvance(title), fm.averageCharWidth() * chars) + 12;
    return c.checkBox ? qMax(24, fm.horizontalAdvance(title) + 12) : width;
}

// A width of 0 is taken as given; only negative widths are computed.
void DBGrid::applyColumnLayout() {
    const QVector<DBGridColumn>& all = columns();
    for (int i = 0; i < all.size(); ++i) {
        setColumnHidden(i, !all.at(i).visible);
        setColumnWidth(i, all.at(i).width >= 0 ? all.at(i).width : defaultWidth(i));
    }
}

// Default columns are rebuilt only while the dataset is open, so closing it leaves the last ones
// standing.
void DBGrid::dataSetReset() {
    db::Query* q = dataSet();
    if (m_defaultColumns && q && q->active()) {
        QVector<DBGridColumn> all;
        for (const QString& name : q->fieldNames()) {
            DBGridColumn c;
            c.fieldName = name;
            all.append(c);
        }
        // Goes straight to the model, because the grid's own setColumns() would end the
        // default-column mode.
        m_model->setColumns(all);
    }
    applyColumnLayout();
    followDataSet();
}

// Does nothing while the dataset has no current record or its record is not among the model's rows
// yet. The current column is kept, moving right past hidden ones, since a hidden cell would leave
// the user without a visible current cell.
void DBGrid::followDataSet() {
    const db::Query* q = dataSet();
    if (!q || !q->active() || q->recNo() < 0 || q->recNo() >= m_model->rowCount())
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    while (column < columnCount() && isColumnHidden(column))
        ++column;
    if (column >= columnCount())
        return;
    if (currentIndex().row() == q->recNo() && currentIndex().column() == column)
        return;
    // Makes the currentChanged() call that follows return before it moves the dataset.
    m_following = true;
    setCurrentIndex(m_model->index(q->recNo(), column));
    m_following = false;
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // A move within the same row concerns the view alone.
    if (m_following || !current.isValid() || current.row() == previous.row())
        return;
    db::Query* q = dataSet();
    if (!q || !q->active() || q->recNo() == current.row())
        return;
    // When the dataset cannot leave its record, the view goes back to it. This is queued because
    // the view is still in the middle of changing its current cell.
    if (!ControlGuard::run(this, [&] { q->moveTo(current.row()); }))
        QMetaObject::invokeMethod(this, &DBGrid::followDataSet, Qt::QueuedConnection);
}

// The key-down handler comes first, then the key-press handler, then Ctrl+End, then the view. A
// handler can swallow the key by setting it to 0 or to a null character; another value changes
// nothing, as the event is passed on as it came.
void DBGrid::keyPressEvent(QKeyEvent* event) {
    if (m_onKeyDown) {
        int key = event->key();
        ControlGuard::run(this, [&] { m_onKeyDown(this, key, event->modifiers()); });
        if (key == 0) {
            event->accept();
            return;
        }
    }
    if (m_onKeyPress && !event->text().isEmpty()) {
        QChar key = event->text().at(0);
        ControlGuard::run(this, [&] { m_onKeyPress(this, key); });
        if (key.isNull()) {
            event->accept();
            return;
        }
    }
    // In an open cell editor Ctrl+End keeps its usual meaning.
    if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier) &&
        state() != EditingState && goToLast()) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool DBGrid::goToLast() {
    db::Query* q = dataSet();
    if (!q || !q->active())
        return false;
    // The view only knows the rows read so far; the last row of the result may be a million
    // rows further, so the dataset reads to its end and the grid follows it there.
    ControlGuard::run(this, [q] {
        ui::WaitCursor wait;
        q->last();
    });
    // True even when the read failed, so the view does not handle the key a second time.
    return true;
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    // A double click on the empty area beside or below the cells does not count.
    if (m_onDblClick && indexAt(event->position().toPoint()).isValid())
        ControlGuard::run(this, [this] { m_onDblClick(this); });
}

void DBGrid::updateGeometries() {
    QTableView::updateGeometries();
    const int footerHeight = footerVisible() ? fontMetrics().height() + 8 : 0;
    const QMargins m = viewportMargins();
    // The footer lies in the bottom margin, outside the viewport; the other margins stay as the
    // base class set them.
    if (m.bottom() != footerHeight)
        setViewportMargins(m.left(), m.top(), m.right(), footerHeight);
    if (footerHeight > 0) {
        const QRect vp = viewport()->geometry();
        // QRect::bottom() is the last line inside the rectangle, so the footer starts one below
        // it.
        m_footer->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), footerHeight);
        m_footer->raise();
    }
    // The first read of a query fills what the grid shows, no more.
    const int rowHeight = verticalHeader()->defaultSectionSize();
    // Rounds up to count a partly visible row: a viewport 205 pixels high with 20-pixel rows gives
    // 11. A hidden grid reports 0.
    m_model->setRowsShown(
        isVisible() && rowHeight > 0 ? (viewport()->height() + rowHeight - 1) / rowHeight : 0);
}

// The footer is not part of the viewport and does not scroll with it, so a sideways scroll has to
// redraw it under the moved columns.
void DBGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0)
        m_footer->update();
}

} // namespace norva::platform::dbctrls
