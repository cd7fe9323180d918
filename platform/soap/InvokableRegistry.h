#pragma once

#include "InterfaceInfo.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <vector>

namespace platform::soap {

// Options an interface can be registered with; without DocumentStyle it is rpc/encoded.
enum InvokeOption : unsigned { NoOptions = 0, DocumentStyle = 1 };

// Registry of service interfaces: namespace, encoding, SOAP action, binding options and the
// wire options of operations and parameters. Writers and readers may run on different
// threads; every call takes the registry's own lock.
class InvokableRegistry {
public:
    struct InterfaceEntry {
        const InterfaceInfo* info = nullptr;
        QString nameSpace;
        QString encoding;
        QString documentation;
        QString externalName;
        QString soapActionPattern;
        bool hasSoapAction = false;
        unsigned options = NoOptions;
    };
    struct ParamEntry {
        QString name;
        QString externalName;
        QString options;
        std::uint32_t flags = 0;
    };
    struct MethodEntry {
        QString name;
        QString externalName;
        QString returnOptions;
        std::uint32_t returnFlags = 0;
        bool registered = false; // false: only parameter entries named the operation
        std::vector<ParamEntry> params;
    };
    // Registration calls a unit made, by kind; what the load-time figures count.
    struct Counts {
        int interfaces = 0;
        int soapActions = 0;
        int options = 0;
        int methods = 0;
        int params = 0;
        int total() const { return interfaces + soapActions + options + methods + params; }
    };

    void RegisterInterface(const InterfaceInfo& intf, const QString& nameSpace,
                           const QString& encoding, const QString& documentation = QString(),
                           const QString& externalName = QString());
    void RegisterDefaultSOAPAction(const InterfaceInfo& intf, const QString& pattern);
    void RegisterInvokeOptions(const InterfaceInfo& intf, unsigned options);
    void RegisterMethodInfo(const InterfaceInfo& intf, const QString& method,
                            const QString& externalName, const QString& returnOptions,
                            std::uint32_t returnFlags);
    void RegisterParamInfo(const InterfaceInfo& intf, const QString& method, const QString& param,
                           const QString& externalParam, const QString& options,
                           std::uint32_t flags);

    // The first registered interface with this identifier.
    const InterfaceInfo* interfaceByGuid(const QUuid& guid) const;
    std::optional<InterfaceEntry> entry(const InterfaceInfo& intf) const;
    // SOAPAction header of one operation: the pattern with %operationName% replaced.
    QString soapAction(const InterfaceInfo& intf, const QString& operation) const;
    std::optional<MethodEntry> method(const InterfaceInfo& intf, const QString& operation) const;
    // Operations with entries, in registration order.
    std::vector<MethodEntry> methods(const InterfaceInfo& intf) const;
    std::vector<const InterfaceInfo*> interfaces() const;

    Counts counts(const QString& unit) const;
    Counts counts() const;
    void clear();

private:
    struct Registered {
        InterfaceEntry entry;
        std::vector<MethodEntry> methods;
        QHash<QString, std::size_t> methodIndex;
    };
    Registered* find(const InterfaceInfo& intf);
    const Registered* find(const InterfaceInfo& intf) const;
    MethodEntry& methodFor(Registered& r, const QString& method);
    void count(const InterfaceInfo& intf, int Counts::*field);

    mutable std::shared_mutex m_lock;
    std::vector<std::unique_ptr<Registered>> m_interfaces;
    QHash<const InterfaceInfo*, Registered*> m_byInfo;
    QHash<QUuid, const InterfaceInfo*> m_byGuid;
    QHash<QString, Counts> m_counts;
};

// The process-wide interface registry.
InvokableRegistry& InvRegistry();

} // namespace platform::soap
