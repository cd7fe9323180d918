#pragma once

#include <QString>
#include <Qt>

namespace norva::platform::dbctrls {

// One column of a data grid. An alignment left empty follows the field: numbers to the right,
// everything else to the left.
struct DBGridColumn {
    QString fieldName;
    QString title;  // empty: the field's name
    int width = -1; // pixels; -1: from the field's size and the title
    bool visible = true;
    Qt::Alignment alignment = {};
    Qt::Alignment titleAlignment = {};
    bool readOnly = false;
    // A check-box column shows the field as a box: checked when it holds checkedValue.
    bool checkBox = false;
    QString checkedValue = QStringLiteral("1");
    QString uncheckedValue = QStringLiteral("0");
    QString name; // the column's own name, for code that finds it

    static DBGridColumn of(const QString& field, const QString& title = {}, int width = -1) {
        DBGridColumn c;
        c.fieldName = field;
        c.title = title;
        c.width = width;
        return c;
    }
};

} // namespace norva::platform::dbctrls
