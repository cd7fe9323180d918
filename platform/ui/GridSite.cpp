/*
 * Tells whether a widget belongs to a marked site, using a dynamic property as the mark.
 */
#include "platform/ui/GridSite.h"

#include <QAbstractScrollArea>
#include <QVariant>
#include <QWidget>

namespace norva::platform::ui {

namespace {
constexpr const char* kProperty = "norvaGridSite";
}

void GridSite::mark(QWidget* site) {
    site->setProperty(kProperty, true);
}

bool GridSite::contains(const QWidget* widget) {
    // The viewport is a child of the scroll area, so the upward walk below would miss it.
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(widget)) {
        if (area->viewport() && area->viewport()->property(kProperty).toBool())
            return true;
    }
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->property(kProperty).toBool())
            return true;
    }
    return false;
}

} // namespace norva::platform::ui
