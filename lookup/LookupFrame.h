#pragma once

#include <QString>
#include <functional>

class QAction;
class QObject;
class QVBoxLayout;

namespace norva::platform::db {
class Query;
}
namespace norva::platform::dbctrls {
class DataSource;
class DBGrid;
} // namespace norva::platform::dbctrls
namespace norva::platform::ui {
class Form;
class PopupMenu;
class SpeedButton;
class ToolBar;
} // namespace norva::platform::ui

namespace norva::lookup {

// What every pick list is made of, whatever its generation: the query on the module's alias with
// its data source (there from construction, since callers write the statement before Open), the
// tool bar with confirm and cancel, the read-only row grid and the grid's menu. Each dialog keeps
// its own members under the names callers and tests use, and gives the captions in its language
// step; this only builds the controls alike.
class LookupFrame {
public:
    struct DataSet {
        platform::db::Query* query;
        platform::dbctrls::DataSource* source;
    };
    static DataSet createDataSet(platform::ui::Form& form, std::function<void()> afterOpen);

    struct Buttons {
        platform::ui::ToolBar* toolBar;
        platform::ui::SpeedButton* ok;
        platform::ui::SpeedButton* cancela;
        // Present for the callers that look for it, never shown.
        platform::ui::SpeedButton* tabela;
    };
    // Confirm and cancel run `confirm`/`cancel` with the button as sender.
    static Buttons createToolBar(platform::ui::Form& form, std::function<void(QObject*)> confirm,
                                 std::function<void(QObject*)> cancel);

    // Rows are picked, never edited; a double click confirms.
    static platform::dbctrls::DBGrid* createGrid(platform::ui::Form& form,
                                                 platform::dbctrls::DataSource* source,
                                                 std::function<void(int)> titleClick,
                                                 std::function<void(QObject*)> confirm);

    struct GridMenu {
        platform::ui::PopupMenu* menu;
        QAction* pesquisar;
        QAction* ok;
        QAction* cancela;
    };
    // F3 searches, Enter confirms and Esc cancels while the grid has the focus. Searching is the
    // dialog's own business; confirm and cancel run with the menu item as sender.
    static GridMenu createGridMenu(platform::ui::Form& form, platform::dbctrls::DBGrid* grid,
                                   std::function<void(QObject*)> confirm,
                                   std::function<void(QObject*)> cancel);

    // The captions of the tool bar and the grid menu in the module's current language; each
    // dialog calls it from its language step.
    static void retranslate(const Buttons& buttons, const GridMenu& menu);

    // The dialog's column: tool bar on top; the caller adds the panel and the grid below it.
    static QVBoxLayout* stackUnderToolBar(platform::ui::Form& form, platform::ui::ToolBar* toolBar);
};

} // namespace norva::lookup
