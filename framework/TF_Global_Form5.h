#pragma once

#include "platform/ui/Bevel.h"
#include "platform/ui/Form.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ToolBar.h"

namespace norva::platform::dbctrls {
class DBGrid;
}

namespace norva::framework {

// The frame every screen of this family shares: a white tool-bar strip across the top, and
// below it the client area where derived screens put their controls.
class TF_Global_Form5 : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QWidget* clientArea() const { return m_clientArea; }

    platform::ui::Panel* Panel_ToolBar;
    platform::ui::Bevel* Bevel_Panel;
    platform::ui::Panel* Panel_TopToolBar;
    platform::ui::ToolBar* ToolBar1;
    platform::ui::Panel* Panel_Separator_1;

protected:
    // Enter (character 13) as Tab: the key is swallowed and the focus moves to the next control,
    // except in a memo (a line break) and in the module's data grid, where it walks the columns
    // of the current row, wrapping to the first. Other keys are left alone.
    void enterAsTab(QChar& key);
    // The module's data grid that holds the control (a cell editor belongs to its grid).
    static platform::dbctrls::DBGrid* dataGridOf(QWidget* control);

private:
    QWidget* m_clientArea;
};

} // namespace norva::framework
