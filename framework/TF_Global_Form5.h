#pragma once

#include "platform/ui/Bevel.h"
#include "platform/ui/Form.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ToolBar.h"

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

private:
    QWidget* m_clientArea;
};

} // namespace norva::framework
