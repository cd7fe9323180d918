#include "Remotable.h"

namespace platform::soap {

constinit const TypeInfo Remotable::staticTypeInfo{"Remotable", "", TypeKind::Class};

Remotable::~Remotable() = default;

void Remotable::writeMembers(XmlSerializer&) const {}

} // namespace platform::soap
