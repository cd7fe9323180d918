/*
 * Defines the interface's destructor out of line; its other methods are pure virtual.
 */
#include "platform/ui/MessageResponder.h"

namespace norva::platform::ui {

MessageResponder::~MessageResponder() = default;

} // namespace norva::platform::ui
