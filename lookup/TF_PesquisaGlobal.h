#pragma once

#include "platform/ui/Form.h"

#include <QVariant>
#include <QVector>

class QAction;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace norva::platform::db {
class Query;
}
namespace norva::platform::dbctrls {
class DataSource;
class DBGrid;
} // namespace norva::platform::dbctrls
namespace norva::platform::ui {
class Panel;
class PopupMenu;
class SpeedButton;
class ToolBar;
} // namespace norva::platform::ui

namespace norva::lookup {

// The first-generation pick list: the caller writes a statement into Query (with a WordSearch
// parameter when WordSearch is set), sets ResultField and calls Open, which returns the chosen
// row's column ResultField (1-based) or Null on cancel; GetResults gives the other columns of the
// last confirmed row. Title clicks order the rows through OrdenarGrid.
//
// Created when the module loads; the controls are built on first use (ensureControls).
class TF_PesquisaGlobal : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    void ensureControls();

    int ResultField = 0;
    bool WordSearch = false;

    platform::db::Query* Query = nullptr;
    platform::dbctrls::DataSource* DataSource1 = nullptr;

    platform::ui::ToolBar* ToolBar1 = nullptr;
    platform::ui::SpeedButton* B_OK = nullptr;
    platform::ui::SpeedButton* B_Cancela = nullptr;
    platform::ui::SpeedButton* B_Tabela = nullptr;
    platform::ui::Panel* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QLineEdit* Word_Search = nullptr;
    platform::ui::SpeedButton* B_Pesquisa = nullptr;
    platform::dbctrls::DBGrid* DBGrid1 = nullptr;
    platform::ui::PopupMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    platform::ui::PopupMenu* PopupMenu2 = nullptr;
    QAction* Pesquisar2 = nullptr;

    QVariant Open();
    // Column `index` (1-based) of the last confirmed row; Null outside the row's columns.
    QVariant GetResults(int index) const;

    virtual void B_OKClick(QObject* Sender);
    virtual void B_CancelaClick(QObject* Sender);
    virtual void B_PesquisaClick(QObject* Sender);
    virtual void Pesquisar2Click(QObject* Sender);
    virtual void DBGrid1TitleClick(int column);
    virtual void FormShow(QObject* Sender);

    void setVisible(bool visible) override;

protected:
    void doShow() override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void createControls();
    void layoutControls();
    void QueryAfterOpen();
    // The LIKE pattern of the selected mode for the word in the box.
    QString pattern() const;

    QVector<QVariant> Results;
};

} // namespace norva::lookup
