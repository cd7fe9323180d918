#pragma once

#include "platform/db/Cursor.h"
#include "platform/sql/SqlError.h"

#include <QVector>

namespace norva::testsupport {

// A cursor made of a list, for the layers above the engines tested on their own: `rows` rows of
// one integer column (value = row number), then an engine error when `failAt` >= 0 is reached.
// `destroyed`, when given, turns true when the cursor goes.
class ListCursor : public platform::db::Cursor {
public:
    explicit ListCursor(int rows, int failAt = -1, bool* destroyed = nullptr)
        : m_rows(rows)
        , m_failAt(failAt)
        , m_destroyed(destroyed) {}
    ~ListCursor() override {
        if (m_destroyed)
            *m_destroyed = true;
    }
    ListCursor(const ListCursor&) = delete;
    ListCursor& operator=(const ListCursor&) = delete;

    int columnCount() const override { return 1; }
    QString columnName(int) const override { return QStringLiteral("N"); }
    platform::db::FieldClass columnClass(int) const override {
        return platform::db::FieldClass::Integer;
    }
    bool fetch(QVector<QVariant>& row) override {
        if (m_next == m_failAt)
            throw platform::db::SqlError(QStringLiteral("conexão perdida"),
                                         QStringLiteral("08006"));
        if (m_next >= m_rows)
            return false;
        row.resize(1);
        row[0] = m_next++;
        return true;
    }

private:
    int m_rows;
    int m_failAt;
    int m_next = 0;
    bool* m_destroyed;
};

} // namespace norva::testsupport
