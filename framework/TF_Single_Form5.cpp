#include "framework/TF_Single_Form5.h"

#include "platform/ui/Application.h"
#include "platform/ui/GridSite.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace norva::framework {

using namespace platform::ui;

TF_Single_Form5::TF_Single_Form5(QWidget* parent)
    : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    setBorderStyle(BorderStyle::Sizeable);
    setBorderIcons(true, true, false);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setKeyPreview(true);

    B_Sair = new SpeedButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), ToolBar1);
    B_Sair->setFixedSize(65, 26);
    B_Sair->setHint(QStringLiteral("Fechar a tela"), true);
    B_Sair->setNavyBold();
    ToolBar1->addControl(B_Sair);

    PopupMenu3 = new PopupMenu(QStringLiteral("PopupMenu3"), this);
    Sair1 = PopupMenu3->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                                {QKeySequence(Qt::Key_Escape)});
    setPopupMenu(PopupMenu3);

    platform::ui::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    platform::ui::connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
}

void TF_Single_Form5::B_SairClick(QObject*) {
    close();
}

void TF_Single_Form5::Sair1Click(QObject*) {
    // A click by code, like the user's, whatever state the button is in.
    Q_EMIT B_Sair->clicked(false);
}

void TF_Single_Form5::FormCreate(QObject*) {
    Application::processMessages();
}

void TF_Single_Form5::FormShow(QObject*) {}

void TF_Single_Form5::FormDestroy(QObject*) {}

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key) {
    if (Key != QChar(13))
        return;
    QWidget* focused = activeControl();
    if (focused && GridSite::contains(focused))
        return;
    if (qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused))
        return;
    if (QTableView* grid = dataGridOf(focused)) {
        // Enter walks the columns of the current row and wraps to the first; the key goes on.
        QAbstractItemModel* model = grid->model();
        if (!model || model->rowCount() == 0 || model->columnCount() == 0)
            return;
        const QModelIndex current = grid->currentIndex();
        const int row = current.isValid() ? current.row() : 0;
        const int column = current.isValid() ? current.column() : 0;
        const int next = column < model->columnCount() - 1 ? column + 1 : 0;
        grid->setCurrentIndex(model->index(row, next));
        return;
    }
    Key = QChar(0);
    selectNext();
}

QTableView* TF_Single_Form5::dataGridOf(QWidget* control) {
    // A cell editor sits inside the grid's viewport and belongs to the grid.
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* grid = qobject_cast<QTableView*>(w))
            return grid;
    }
    return nullptr;
}

void TF_Single_Form5::doCreate() {
    FormCreate(this);
}

void TF_Single_Form5::doShow() {
    FormShow(this);
}

void TF_Single_Form5::doDestroy() {
    FormDestroy(this);
}

void TF_Single_Form5::doKeyPress(QChar& key) {
    FormKeyPress(this, key);
}

} // namespace norva::framework
