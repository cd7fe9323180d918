#pragma once

#include "platform/soap/InterfaceInfo.h"
#include "platform/soap/PendingIndexLock.h"
#include "platform/soap/UnitCountTable.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <span>
#include <vector>

namespace norva::platform::soap {

// Options an interface can be registered with; without DocumentStyle it is rpc/encoded.
enum InvokeOption : unsigned { NoOptions = 0, DocumentStyle = 1 };

// Registry of service interfaces: namespace, encoding, SOAP action, binding options and the
// wire options of operations and parameters. Writers and readers may run on different
// threads; every call takes the registry's own lock.
//
// Registration runs while the module loads, before anything looks an interface up: a
// registration only appends to a list, and the lookup indexes are brought up to date from that
// list by the first query after a change. Texts are kept as given, without copying, so callers
// may pass QString::fromRawData over constants that outlive the registration (or clear() first).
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
        Counts& operator+=(const Counts& o) {
            interfaces += o.interfaces;
            soapActions += o.soapActions;
            options += o.options;
            methods += o.methods;
            params += o.params;
            return *this;
        }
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
    // Registration calls in a row under one lock (PendingIndexLock::Batch): the same calls, and
    // the registry itself must not be called on this thread while the batch lives.
    class Batch {
    public:
        explicit Batch(InvokableRegistry& registry)
            : m_registry(registry)
            , m_lock(registry.m_locks) {}
        void RegisterInterface(const InterfaceInfo& intf, const QString& nameSpace,
                               const QString& encoding, const QString& documentation = QString(),
                               const QString& externalName = QString()) {
            m_registry.addInterface(intf, nameSpace, encoding, documentation, externalName);
        }
        void RegisterDefaultSOAPAction(const InterfaceInfo& intf, const QString& pattern) {
            m_registry.addSoapAction(intf, pattern);
        }
        void RegisterInvokeOptions(const InterfaceInfo& intf, unsigned options) {
            m_registry.addInvokeOptions(intf, options);
        }
        void RegisterMethodInfo(const InterfaceInfo& intf, const QString& method,
                                const QString& externalName, const QString& returnOptions,
                                std::uint32_t returnFlags) {
            m_registry.addMethodInfo(intf, method, externalName, returnOptions, returnFlags);
        }
        void RegisterParamInfo(const InterfaceInfo& intf, const QString& method,
                               const QString& param, const QString& externalParam,
                               const QString& options, std::uint32_t flags) {
            m_registry.addParamInfo(intf, method, param, externalParam, options, flags);
        }

    private:
        InvokableRegistry& m_registry;
        PendingIndexLock::Batch m_lock;
    };
    // Room for this many more registration calls: a unit knows its size.
    void reserve(std::size_t calls);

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
    // Drops everything the given units registered, the units told by the address of the name
    // text their InterfaceInfo constants point at: a library unloading takes its own
    // registrations away and leaves the other libraries' in force, same-named units included.
    void unregisterUnits(std::span<const char* const> units);
    void clear();

private:
    struct Registered {
        InterfaceEntry entry;
        std::vector<MethodEntry> methods;
        QHash<QString, std::size_t> methodIndex;
    };
    enum class CallKind : unsigned char { Interface, SoapAction, Options, Method, Param };
    // One registration call as made; the texts' meaning depends on the kind.
    struct Call {
        CallKind kind;
        const InterfaceInfo* intf;
        std::uint32_t value; // options or flags
        QString a, b, c, d;
    };
    // Append one call; append lock held.
    void addInterface(const InterfaceInfo& intf, const QString& nameSpace, const QString& encoding,
                      const QString& documentation, const QString& externalName);
    void addSoapAction(const InterfaceInfo& intf, const QString& pattern);
    void addInvokeOptions(const InterfaceInfo& intf, unsigned options);
    void addMethodInfo(const InterfaceInfo& intf, const QString& method,
                       const QString& externalName, const QString& returnOptions,
                       std::uint32_t returnFlags);
    void addParamInfo(const InterfaceInfo& intf, const QString& method, const QString& param,
                      const QString& externalParam, const QString& options, std::uint32_t flags);
    // Brings the indexes up to date with the pending calls; exclusive lock held.
    void index() const;
    void indexInterface(Call& call) const;
    void indexSoapAction(Call& call) const;
    void indexOptions(const Call& call) const;
    void indexMethod(Call& call) const;
    void indexParam(Call& call) const;
    // Holds a shared lock on the registry with the indexes up to date.
    std::shared_lock<std::shared_mutex> readLock() const;
    Registered* find(const InterfaceInfo& intf) const;
    static MethodEntry& methodFor(Registered& r, const QString& method);

    mutable PendingIndexLock m_locks;
    mutable std::vector<Call> m_pending; // calls not yet in the indexes, in call order
    // Indexes over the calls that took effect (index lock).
    mutable std::vector<std::unique_ptr<Registered>> m_interfaces;
    mutable QHash<const InterfaceInfo*, Registered*> m_byInfo;
    mutable QHash<QUuid, const InterfaceInfo*> m_byGuid;
    mutable UnitCountTable<Counts> m_counts;
};

// The process-wide interface registry.
InvokableRegistry& InvRegistry();

} // namespace norva::platform::soap
