#include "platform/ui/MessageResponder.h"

namespace platform::ui {

MessageResponder::~MessageResponder() = default;

} // namespace platform::ui
