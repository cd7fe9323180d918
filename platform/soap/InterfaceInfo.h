#pragma once

#include <QUuid>

namespace norva::platform::soap {

struct TypeInfo;

// One parameter of an operation as the interface declares it.
struct ParamInfo {
    const char* name;
    const TypeInfo* type; // simple type, enumeration, list or class
};

// One operation in slot order: its parameters and result type (null: none).
struct OperationInfo {
    const char* name;
    const ParamInfo* params;
    int paramCount;
    const TypeInfo* result;
};

// Identity of one service interface: its name, the contract unit declaring it and its interface
// identifier. Constants compared by address; two units may declare interfaces with one GUID.
struct InterfaceInfo {
    const char* name;
    const char* unit;
    QUuid guid;
    const OperationInfo* operations = nullptr;
    int operationCount = 0;
};

} // namespace norva::platform::soap
