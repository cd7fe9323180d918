/*
 * Builds the common frame of the screens: a fixed-height tool-bar strip stacked over a client area
 * that takes the remaining height. The rest is for derived key handlers, which hand enterAsTab the
 * typed key by reference. It asks dataGridOf whether the focus sits inside a data grid, and then
 * either moves the grid's current cell or clears the key and advances the focus.
 */
#include "framework/TF_Global_Form5.h"

#include "platform/dbctrls/DBGrid.h"
#include "platform/ui/Fonts.h"

#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace norva::framework {

using namespace norva::platform::ui;

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : Form(parent) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    // The designed caption; a derived screen sets its own (and keeps it in the module's language).
    setWindowTitle(tr("<Inserir um Título>"));
    setPosition(Position::ScreenCenter);
    setColor(Fonts::buttonFace());
    setFont(Fonts::msSansSerif());
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_ToolBar = new Panel(QStringLiteral("Panel_ToolBar"), this);
    // The 37 pixels hold the 5 of the top panel and the 30 of the tool bar; the stretch at the end
    // takes the 2 left over.
    Panel_ToolBar->setFixedHeight(37);
    auto* strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    Panel_TopToolBar = new Panel(QStringLiteral("Panel_TopToolBar"), Panel_ToolBar);
    Panel_TopToolBar->setFixedHeight(5);
    strip->addWidget(Panel_TopToolBar);

    ToolBar1 = new ToolBar(QStringLiteral("ToolBar1"), Panel_ToolBar, QSize(70, 26));
    ToolBar1->setFixedHeight(30);
    strip->addWidget(ToolBar1);
    strip->addStretch(1);

    Panel_Separator_1 = new Panel(QStringLiteral("Panel_Separator_1"), ToolBar1);
    Panel_Separator_1->setFixedSize(1, 26);
    ToolBar1->addControl(Panel_Separator_1);

    Bevel_Panel = new Bevel(QStringLiteral("Bevel_Panel"), Panel_ToolBar, 3);

    layout->addWidget(Panel_ToolBar);
    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("ClientArea"));
    layout->addWidget(m_clientArea, 1);

    setBorderStyle(BorderStyle::Single);
    setClientSize(398, 210);
}

void TF_Global_Form5::enterAsTab(QChar& key) {
    if (key != QChar(13))
        return;
    QWidget* focused = activeControl();
    if (qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused))
        return;
    if (platform::dbctrls::DBGrid* grid = dataGridOf(focused)) {
        // The key goes on to the grid, which may close its cell editor with it.
        QAbstractItemModel* model = grid->model();
        // Without rows or columns there is no cell to move to, and the key stays as it came.
        if (!model || model->rowCount() == 0 || model->columnCount() == 0)
            return;
        const QModelIndex current = grid->currentIndex();
        const int row = current.isValid() ? current.row() : 0;
        const int column = current.isValid() ? current.column() : 0;
        // With 4 columns, column 1 goes to 2 and column 3 goes back to 0, in the same row. Without
        // a current cell, row 0 and column 0 stand in, so the first Enter lands on column 1.
        const int next = column < model->columnCount() - 1 ? column + 1 : 0;
        grid->setCurrentIndex(model->index(row, next));
        return;
    }
    key = QChar(0);
    selectNext();
}

// The walk starts at the control itself, so a focused grid finds itself, and it ends at the
// window. A null control gives null.
platform::dbctrls::DBGrid* TF_Global_Form5::dataGridOf(QWidget* control) {
    // Only the module's own data grid: other table views (the grid suite's, for one) are plain
    // controls here.
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* grid = qobject_cast<platform::dbctrls::DBGrid*>(w))
            return grid;
    }
    return nullptr;
}

} // namespace norva::framework
