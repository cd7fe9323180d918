#pragma once

#include <QUuid>

namespace platform::soap {

// Identity of one service interface: its name, the contract unit declaring it and its interface
// identifier. Constants compared by address; two units may declare interfaces with one GUID.
struct InterfaceInfo {
    const char* name;
    const char* unit;
    QUuid guid;
};

} // namespace platform::soap
