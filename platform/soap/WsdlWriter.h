#pragma once

#include "platform/soap/InterfaceInfo.h"
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableClassRegistry.h"

#include <QString>

namespace norva::platform::soap {

// Publishes a registered interface as a WSDL 1.1 document with SOAP 1.1 binding and the XML
// Schema of its types, from the registries alone: namespaces, wire names, binding style, SOAP
// actions and parameter options from the interface registry, types and member options from the
// type registry, operation signatures and members from the registered identities. The schema
// holds every type the interface's unit registered and every type its operations reach.
// Endpoint addresses are not part of a contract, so the document has no service element.
class WsdlWriter {
public:
    explicit WsdlWriter(const InvokableRegistry& interfaces = InvRegistry(),
                        const RemotableClassRegistry& types = RemClassRegistry());

    // Empty when the interface is not registered.
    QString wsdl(const InterfaceInfo& intf) const;

private:
    const InvokableRegistry& m_interfaces;
    const RemotableClassRegistry& m_types;
};

} // namespace norva::platform::soap
