/*
 * Defines the virtual destructor out of line, giving the class's vtable one home.
 */
#include "platform/soap/Invokable.h"

namespace norva::platform::soap {

Invokable::~Invokable() = default;

} // namespace norva::platform::soap
