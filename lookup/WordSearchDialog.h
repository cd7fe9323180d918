#pragma once

#include "lookup/WordSearchSql.h"
#include "lookup/pgStyle.h"

#include "platform/ui/Form.h"

#include <QVariant>
#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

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

// What the second and fifth generations of the word-search pick list share: the query with the
// caller's statement wrapped between its markers, the search panel (column, operator, word, case
// mode), the grid whose title clicks order the rows, and confirm/cancel. Each generation lays the
// controls out and adds its own search button.
//
// The dialog is created when the module loads and used now and then: its controls are built on
// first use (ensureControls), so loading stays cheap. Until then the control pointers are null.
class WordSearchDialog : public platform::ui::Form {
    Q_OBJECT

public:
    void ensureControls();

    platform::db::Query* Query = nullptr;
    platform::dbctrls::DataSource* DataSource1 = nullptr;

    platform::ui::ToolBar* ToolBar1 = nullptr;
    platform::ui::SpeedButton* B_OK = nullptr;
    platform::ui::SpeedButton* B_Cancela = nullptr;
    platform::ui::SpeedButton* B_Tabela = nullptr;
    platform::ui::Panel* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    platform::dbctrls::DBGrid* DBGrid1 = nullptr;
    platform::ui::PopupMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    platform::ui::PopupMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

    // The predicate for an operator item and a word (apostrophes doubled inside the literal).
    QString Predicado(const QString& operador, const QString& valor) const;

    virtual void B_OKClick(QObject* Sender);
    virtual void B_CancelaClick(QObject* Sender);
    // Orders the rows by the clicked column, ascending; the last search stays in force.
    virtual void DBGrid1TitleClick(int column);

    void setVisible(bool visible) override;

protected:
    explicit WordSearchDialog(QWidget* parent);

    void changeEvent(QEvent* event) override;
    // Gives the built controls their texts in the module's language; a generation that adds
    // controls calls this first. Runs when the controls are built and on a language change.
    virtual void retranslateUi();
    // An operator item as the user reads it: the words translated, the symbols as they are.
    static QString operatorText(const QString& operador);
    // The operator chosen, as the search understands it (the item as written in the code).
    QString operadorSelecionado() const;

    // The operator items in this generation's order.
    virtual QStringList operatorItems() const = 0;
    // Places the controls; called once, when they are built.
    virtual void layoutControls() = 0;
    // This generation's search button (shown with the search panel).
    virtual QWidget* searchButton() const = 0;
    // Whether a result column gets a visible grid column.
    virtual bool columnShown(const QString& fieldName) const;
    // Gives the grid its columns for the result just opened: one per field by default.
    virtual void bindColumns();

    // The first steps of Open: the wrapped statement (plus any extra lines) opened, the search
    // panel filled in word-search mode. Throws what the database throws.
    void prepare(const QString& sql, const QStringList& extraLines, int defaultField,
                 int defaultOperator, pgStyle style);
    // The modal showing and the result: column resultField of the current row, or Null.
    QVariant runModal(int resultField);
    // Rewrites the WHERE line from the panel and reopens the query.
    void runSearch();
    void showSearchPanel(bool on);
    WordSearchSql::CaseMode caseMode() const;
    // Replaces the statement and reopens the query.
    void reopenWith(const QStringList& lines);
    // After a locate: exactly one row confirms it; two or more make the first row current and
    // end the operation silently; none does nothing.
    void applySingleMatchRule(QObject* sender);
    // The fifth generations' locate button in the tool bar, with the menu items named after it:
    // the button and F3 run `locate`, Enter in the word box runs `localizar` (locate, then the
    // grid). Starts disabled; the caller enables it while the word box holds a word.
    platform::ui::SpeedButton* addLocateButton(std::function<void(QObject*)> locate,
                                               std::function<void(QObject*)> localizar);
    // The tool bar, then the search panel as the fifth generations lay it out; the caller adds
    // what comes below.
    QVBoxLayout* layoutFifthGenerationPanel(int panelBottomMargin);

private:
    void createControls();

    // The fifth generations' locate button, once addLocateButton has made it.
    platform::ui::SpeedButton* m_locateButton = nullptr;
    void QueryAfterOpen();
};

} // namespace norva::lookup
