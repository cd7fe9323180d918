#pragma once

#include <QHash>
#include <QWidget>

namespace norva::platform::dbctrls {

class DBGrid;

// The footer line of a grid: per column, an optional row count, kept under its column as the
// columns are resized or scrolled.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(DBGrid* grid);

    void setSummary(int column, const QString& format);
    QString text(int column) const;
    void invalidate();

    // "Total:,0" with 1234 gives "Total:1.234".
    static QString formatCount(const QString& format, qint64 count);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DBGrid* m_grid;
    QHash<int, QString> m_formats;
    mutable qint64 m_count = -1;
};

} // namespace norva::platform::dbctrls
