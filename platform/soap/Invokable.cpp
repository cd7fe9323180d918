#include "Invokable.h"

namespace platform::soap {

Invokable::~Invokable() = default;

} // namespace platform::soap
