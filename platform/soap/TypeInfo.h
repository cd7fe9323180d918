#pragma once

namespace platform::soap {

class Remotable;

// What a registered type is. Lists, enumerations and aliases are registered as XML types;
// classes are serialised member by member.
enum class TypeKind { Class, List, Enumeration, Alias, Simple };

// Identity and shape of one contract type. Instances are constants (constant-initialised, no
// start-up code) and are compared by address: two units that carry the same wire type still
// have distinct TypeInfo objects.
struct TypeInfo {
    const char* name; // the type's own name
    const char* unit; // contract unit that declares it ("" for the run time's own types)
    TypeKind kind;
    const TypeInfo* base = nullptr;          // classes: base class (null: the remotable base)
    const TypeInfo* item = nullptr;          // lists: element type
    Remotable* (*create)() = nullptr;        // classes: a new empty instance
    const char* const* valueNames = nullptr; // enumerations: value names in ordinal order
    int valueCount = 0;
    const char* xsName = nullptr; // simple types: XML Schema name ("string", "int")
};

} // namespace platform::soap
