#pragma once

#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStringList>
#include <ctime>

// A data grid over a query on Data_Base, shown and painted, as a list screen holds it; and the
// cost of what a benchmark does with it.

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

// Seconds of wall clock and of this thread's processor time. Everything measured runs on this
// one thread; its processor time is what the work costs even when the machine is shared.
struct Cost {
    double wall = 0;
    double cpu = 0;
};

inline double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

template <typename F> Cost measure(F&& f) {
    QElapsedTimer t;
    t.start();
    const double cpu0 = threadCpuSeconds();
    f();
    return {double(t.nsecsElapsed()) / 1e9, threadCpuSeconds() - cpu0};
}
