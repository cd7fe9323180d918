/*
 * Supplies the contract base class's shared defaults: its type constant, destructor and empty
 * member walk.
 */
#include "platform/soap/Remotable.h"

namespace norva::platform::soap {

constinit const TypeInfo Remotable::staticTypeInfo{"Remotable", "", TypeKind::Class};

Remotable::~Remotable() = default;

void Remotable::writeMembers(XmlSerializer&) const {}

} // namespace norva::platform::soap
