#pragma once

#include "platform/soap/TypeInfo.h"

#include <memory>
#include <vector>

namespace norva::platform::soap {

class XmlSerializer;

// Base of every data-contract class and of the XML Schema value holders. The serialiser walks
// an object member by member through writeMembers, which each generated class overrides.
class Remotable {
public:
    Remotable() = default;
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;
    virtual ~Remotable();

    static const TypeInfo staticTypeInfo;
    virtual const TypeInfo& typeInfo() const { return staticTypeInfo; }
    virtual void writeMembers(XmlSerializer& writer) const;
};

// Releases a list of owned objects the way contract objects do: every element in order, each
// slot emptied before its object is destroyed, then the list's own storage.
template <class T> void releaseList(std::vector<std::unique_ptr<T>>& list) {
    for (auto& element : list)
        element.reset();
    std::vector<std::unique_ptr<T>>().swap(list);
}

} // namespace norva::platform::soap
