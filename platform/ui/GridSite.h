#pragma once

class QWidget;

namespace norva::platform::ui {

// Marks the widget on which the grid suite's views handle their own keys (Enter included), so
// that forms leave those keys alone.
class GridSite {
public:
    static void mark(QWidget* site);
    // True for a marked widget, a widget inside one (a cell editor), or a scroll area whose
    // viewport is marked.
    static bool contains(const QWidget* widget);
};

} // namespace norva::platform::ui
