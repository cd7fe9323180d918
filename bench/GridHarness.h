#pragma once

#include "bench/BenchTimer.h"

#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>

// A data grid over a query on Data_Base, shown and painted, as a list screen holds it.

struct OpenGrid {
    explicit OpenGrid(const QStringList& sql) {
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql(sql);
        source.setDataSet(&q);
        grid.setDataSource(&source);
        grid.resize(800, 600);
        grid.show();
        q.open();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        grid.viewport()->repaint();
    }
    // Ctrl+End to the last row painted.
    void pressCtrlEnd() {
        grid.setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(&grid, &press);
        QApplication::processEvents();
        grid.viewport()->repaint();
    }
    norva::platform::db::Query q;
    norva::platform::dbctrls::DataSource source;
    norva::platform::dbctrls::DBGrid grid;
};
