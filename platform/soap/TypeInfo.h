#pragma once

namespace norva::platform::soap {

class Remotable;
struct TypeInfo;

// One member of a class as the class declares it: what a schema of the class is written from.
struct MemberInfo {
    const char* name;     // the wire element name
    const TypeInfo* type; // simple type, enumeration, list or class
    unsigned flags;       // the member's flag word (0: required)
};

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
    const char* xsName = nullptr;        // simple types: XML Schema name ("string", "int")
    const MemberInfo* members = nullptr; // classes: own members in declaration order
    int memberCount = 0;
};

} // namespace norva::platform::soap
