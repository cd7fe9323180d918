/*
 * Describes the built-in XML Schema types as constants that other type descriptions point to, so
 * that a member, parameter or list item can name its simple type. The WSDL writer puts "xs:"
 * before the xsName to form a type reference, so each xsName must be spelled as in XML Schema.
 */
#pragma once

#include "platform/soap/TypeInfo.h"

namespace norva::platform::soap {

// XML Schema simple types of members, parameters and list items; their xsName is also the
// default item element of a list of them.
struct XSSimpleTypes {
    static constexpr TypeInfo string{"string", "", TypeKind::Simple, nullptr, nullptr, nullptr,
                                     nullptr,  0,  "string"};
    static constexpr TypeInfo int32{
        "int", "", TypeKind::Simple, nullptr, nullptr, nullptr, nullptr, 0, "int"};
    static constexpr TypeInfo int16{"short", "", TypeKind::Simple, nullptr, nullptr, nullptr,
                                    nullptr, 0,  "short"};
    // The constant cannot be called double, a C++ keyword; the text that reaches the wire is still
    // "double".
    static constexpr TypeInfo doubleType{"double", "", TypeKind::Simple, nullptr, nullptr, nullptr,
                                         nullptr,  0,  "double"};
    static constexpr TypeInfo boolean{"boolean", "", TypeKind::Simple, nullptr, nullptr, nullptr,
                                      nullptr,   0,  "boolean"};
    static constexpr TypeInfo int64{
        "long", "", TypeKind::Simple, nullptr, nullptr, nullptr, nullptr, 0, "long"};
    static constexpr TypeInfo anyType{"anyType", "", TypeKind::Simple, nullptr, nullptr, nullptr,
                                      nullptr,   0,  "anyType"};
    // As a list item this one is special: the WSDL writer turns a list of it into base64Binary
    // instead of repeated elements.
    static constexpr TypeInfo unsignedByte{"unsignedByte", "",      TypeKind::Simple,
                                           nullptr,        nullptr, nullptr,
                                           nullptr,        0,       "unsignedByte"};
    static constexpr TypeInfo decimal{"decimal", "", TypeKind::Simple, nullptr, nullptr, nullptr,
                                      nullptr,   0,  "decimal"};
    static constexpr TypeInfo dateTime{"dateTime", "", TypeKind::Simple, nullptr, nullptr, nullptr,
                                       nullptr,    0,  "dateTime"};
};

} // namespace norva::platform::soap
