#pragma once

#include "platform/dbctrls/DBGridColumn.h"

#include <QColor>
#include <QTableView>
#include <functional>

namespace norva::platform::db {
class Field;
class Query;
} // namespace norva::platform::db

namespace norva::platform::dbctrls {

class DataSource;
class DataSetTableModel;
class GridFooter;

// A data grid: the rows of its data source's dataset in columns (field, title, width, visibility,
// alignment), read lazily as the user scrolls. The grid's current row is the dataset's current
// row both ways. Title clicks, double clicks and keys go to handlers that the screens set; each
// handler runs inside the control guard. Ctrl+End goes to the last row of the result, reading
// it to its end; the other keys move over the rows read so far. Optional: a check-box column, a
// footer with a row count, and a hook that chooses the colours of each cell before it is drawn.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    using ColumnHandler = std::function<void(int column)>;
    using SenderHandler = std::function<void(QObject* sender)>;
    using KeyDownHandler = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers)>;
    using KeyPressHandler = std::function<void(QObject* sender, QChar& key)>;
    struct CellStyle {
        bool selected;
        QColor text;
        QColor background;
    };
    using DrawCellHandler = std::function<void(int row, int column, CellStyle& style)>;

    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    db::Query* dataSet() const;
    DataSetTableModel* tableModel() const { return m_model; }

    // Columns. Until columns are given, the grid shows one column per field of the dataset.
    const QVector<DBGridColumn>& columns() const;
    int columnCount() const { return int(columns().size()); }
    const DBGridColumn& column(int i) const { return columns().at(i); }
    void setColumns(const QVector<DBGridColumn>& columns);
    int addColumn(const DBGridColumn& column);
    void setColumn(int i, const DBGridColumn& column);
    int findColumn(const QString& nameOrField) const;
    db::Field* columnField(int i) const;
    QString cellText(int row, int column) const;

    void setReadOnly(bool on);
    bool readOnly() const;
    void setRowSelect(bool on);

    // The column of the current cell.
    int selectedIndex() const;
    void setSelectedIndex(int column);
    db::Field* selectedField() const;

    void setOnTitleClick(ColumnHandler h) { m_onTitleClick = std::move(h); }
    void setOnDblClick(SenderHandler h) { m_onDblClick = std::move(h); }
    void setOnKeyDown(KeyDownHandler h) { m_onKeyDown = std::move(h); }
    void setOnKeyPress(KeyPressHandler h) { m_onKeyPress = std::move(h); }
    void setOnDrawCell(DrawCellHandler h) { m_onDrawCell = std::move(h); }
    const DrawCellHandler& drawCellHandler() const { return m_onDrawCell; }

    // Footer: a line under the rows; a column's summary is the number of rows, written with
    // a format such as "Total:,0" (text, then the number; ",0" groups the thousands).
    void setFooterVisible(bool on);
    bool footerVisible() const;
    void setFooterSummary(int column, const QString& format);
    QString footerText(int column) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Ctrl+End: the dataset's last row, read to the real end of the result.
    bool goToLast();
    void applyColumnLayout();
    void dataSetReset();
    void followDataSet();
    int defaultWidth(int column) const;

    DataSetTableModel* m_model;
    GridFooter* m_footer;
    bool m_defaultColumns = true;
    bool m_following = false;
    ColumnHandler m_onTitleClick;
    SenderHandler m_onDblClick;
    KeyDownHandler m_onKeyDown;
    KeyPressHandler m_onKeyPress;
    DrawCellHandler m_onDrawCell;
};

} // namespace norva::platform::dbctrls
