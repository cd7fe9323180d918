/*
 * Collects registrations of service interfaces and answers lookups on them. Register calls, single
 * or through a Batch, only append a Call to m_pending; the first query after that makes readLock()
 * run index(), which replays the calls in order into the interface, address and GUID indexes and
 * the counts. Queries then read under a shared lock and return copies or constant addresses, so no
 * result refers to the registry's own storage. Removal works on both the pending list and the
 * indexes under the exclusive lock.
 */
#include "platform/soap/InvokableRegistry.h"

#include "platform/soap/UnitFilter.h"

#include <algorithm>
#include <mutex>

namespace norva::platform::soap {

// A function-local static is built on first use, so code running during static initialisation can
// register whatever the order of the translation units.
InvokableRegistry& InvRegistry() {
    static InvokableRegistry registry;
    return registry;
}

void InvokableRegistry::RegisterInterface(const InterfaceInfo& intf, const QString& nameSpace,
                                          const QString& encoding, const QString& documentation,
                                          const QString& externalName) {
    // The lambda captures the arguments by reference and therefore relies on append() running it
    // before it returns.
    m_locks.append([&] { addInterface(intf, nameSpace, encoding, documentation, externalName); });
}

void InvokableRegistry::RegisterDefaultSOAPAction(const InterfaceInfo& intf,
                                                  const QString& pattern) {
    m_locks.append([&] { addSoapAction(intf, pattern); });
}

void InvokableRegistry::RegisterInvokeOptions(const InterfaceInfo& intf, unsigned options) {
    m_locks.append([&] { addInvokeOptions(intf, options); });
}

void InvokableRegistry::RegisterMethodInfo(const InterfaceInfo& intf, const QString& method,
                                           const QString& externalName,
                                           const QString& returnOptions,
                                           std::uint32_t returnFlags) {
    m_locks.append([&] { addMethodInfo(intf, method, externalName, returnOptions, returnFlags); });
}

void InvokableRegistry::RegisterParamInfo(const InterfaceInfo& intf, const QString& method,
                                          const QString& param, const QString& externalParam,
                                          const QString& options, std::uint32_t flags) {
    m_locks.append([&] { addParamInfo(intf, method, param, externalParam, options, flags); });
}

// Stores the texts by position: a is the namespace, b the encoding, c the documentation and d the
// external name. indexInterface() reads them back in this order, so both must change together. The
// address of intf is kept, so the constant must live as long as its registration.
void InvokableRegistry::addInterface(const InterfaceInfo& intf, const QString& nameSpace,
                                     const QString& encoding, const QString& documentation,
                                     const QString& externalName) {
    m_pending.emplace_back(CallKind::Interface, &intf, 0, nameSpace, encoding, documentation,
                           externalName);
}

void InvokableRegistry::addSoapAction(const InterfaceInfo& intf, const QString& pattern) {
    m_pending.emplace_back(CallKind::SoapAction, &intf, 0, pattern, QString(), QString(),
                           QString());
}

void InvokableRegistry::addInvokeOptions(const InterfaceInfo& intf, unsigned options) {
    m_pending.emplace_back(CallKind::Options, &intf, options, QString(), QString(), QString(),
                           QString());
}

// Here a is the operation, b its external name and c the return options; the value field carries
// the flags.
void InvokableRegistry::addMethodInfo(const InterfaceInfo& intf, const QString& method,
                                      const QString& externalName, const QString& returnOptions,
                                      std::uint32_t returnFlags) {
    m_pending.emplace_back(CallKind::Method, &intf, returnFlags, method, externalName,
                           returnOptions, QString());
}

// Here a is the operation, b the parameter, c its external name and d its options. The operation
// sits in a just as in addMethodInfo().
void InvokableRegistry::addParamInfo(const InterfaceInfo& intf, const QString& method,
                                     const QString& param, const QString& externalParam,
                                     const QString& options, std::uint32_t flags) {
    m_pending.emplace_back(CallKind::Param, &intf, flags, method, param, externalParam, options);
}

// With 900 calls pending, a capacity of 1000 and 200 more announced, 1100 does not fit and the
// capacity becomes max(1100, 2000) = 2000.
void InvokableRegistry::reserve(std::size_t calls) {
    m_locks.withAppendLock([&] {
        // Grow at least geometrically: a reserve per unit must not copy the list once per unit.
        if (m_pending.size() + calls > m_pending.capacity())
            m_pending.reserve(std::max(m_pending.size() + calls, 2 * m_pending.capacity()));
    });
}

// Looks up by the address of the constant, not by name or GUID, and returns null for an
// unregistered interface. The caller must hold a lock with the indexes current.
InvokableRegistry::Registered* InvokableRegistry::find(const InterfaceInfo& intf) const {
    return m_byInfo.value(&intf, nullptr);
}

// Moves the texts out of the call, which is acceptable because index() discards the pending list
// afterwards. A repeated registration changes nothing and is not counted.
void InvokableRegistry::indexInterface(Call& call) const {
    const InterfaceInfo& intf = *call.intf;
    if (find(intf))
        return; // the first registration stays in force
    auto r = std::make_unique<Registered>();
    r->entry.info = &intf;
    r->entry.nameSpace = std::move(call.a);
    r->entry.encoding = std::move(call.b);
    r->entry.documentation = std::move(call.c);
    r->entry.externalName = std::move(call.d);
    // The raw pointer stays valid when r moves into m_interfaces, since only the owner moves and
    // not the object on the heap.
    m_byInfo.insert(&intf, r.get());
    // Interfaces may share a GUID: the first one answers for it, while the others remain reachable
    // by address.
    if (!m_byGuid.contains(intf.guid))
        m_byGuid.insert(intf.guid, &intf);
    m_interfaces.push_back(std::move(r));
    ++m_counts[intf.unit].interfaces;
}

// The interface must have been registered earlier in the call order. Otherwise the action is
// dropped for good, as the pending list is not replayed. The first pattern wins.
void InvokableRegistry::indexSoapAction(Call& call) const {
    Registered* r = find(*call.intf);
    if (!r || r->entry.hasSoapAction)
        return;
    r->entry.soapActionPattern = std::move(call.a);
    r->entry.hasSoapAction = true;
    ++m_counts[call.intf->unit].soapActions;
}

void InvokableRegistry::indexOptions(const Call& call) const {
    Registered* r = find(*call.intf);
    if (!r)
        return;
    // Options accumulate over repeated calls: 0 followed by 1 gives 1, and a later 0 does not
    // clear it. Each of these calls is counted.
    r->entry.options |= call.value;
    ++m_counts[call.intf->unit].options;
}

// Finds or creates the entry of an operation. The index holds positions rather than pointers
// because the vector may reallocate as it grows; for the same reason the returned reference holds
// only until the next operation is added.
InvokableRegistry::MethodEntry& InvokableRegistry::methodFor(Registered& r, const QString& method) {
    const auto it = r.methodIndex.constFind(method);
    if (it != r.methodIndex.constEnd())
        return r.methods[it.value()];
    r.methodIndex.insert(method, r.methods.size());
    // The entry starts as unregistered, so a parameter may arrive before its operation.
    r.methods.push_back(MethodEntry{method, QString(), QString(), 0, false, {}});
    return r.methods.back();
}

void InvokableRegistry::indexMethod(Call& call) const {
    Registered* r = find(*call.intf);
    if (!r)
        return;
    MethodEntry& m = methodFor(*r, call.a);
    // An entry created by a parameter call is still unregistered and gets filled in here, keeping
    // its parameters; a second registration of the operation is ignored.
    if (m.registered)
        return;
    m.externalName = std::move(call.b);
    m.returnOptions = std::move(call.c);
    m.returnFlags = call.value;
    m.registered = true;
    ++m_counts[call.intf->unit].methods;
}

void InvokableRegistry::indexParam(Call& call) const {
    Registered* r = find(*call.intf);
    if (!r)
        return;
    MethodEntry& m = methodFor(*r, call.a);
    // The first entry for a parameter name wins, and a duplicate is neither stored nor counted.
    for (const ParamEntry& p : m.params) {
        if (p.name == call.b)
            return;
    }
    m.params.push_back(
        ParamEntry{std::move(call.b), std::move(call.c), std::move(call.d), call.value});
    ++m_counts[call.intf->unit].params;
}

// Replays the calls in the order they were made, which the handlers depend on: a call about an
// interface takes effect only after the interface itself, and among duplicates the earliest wins.
void InvokableRegistry::index() const {
    for (Call& call : m_pending) {
        switch (call.kind) {
        case CallKind::Interface:
            indexInterface(call);
            break;
        case CallKind::SoapAction:
            indexSoapAction(call);
            break;
        case CallKind::Options:
            indexOptions(call);
            break;
        case CallKind::Method:
            indexMethod(call);
            break;
        case CallKind::Param:
            indexParam(call);
            break;
        }
    }
    m_pending.clear();
}

// Every query goes through here. The returned lock must be held while the indexes are read, so
// callers keep it in a local until they have copied their result.
std::shared_lock<std::shared_mutex> InvokableRegistry::readLock() const {
    return m_locks.read([this] { index(); });
}

const InterfaceInfo* InvokableRegistry::interfaceByGuid(const QUuid& guid) const {
    const auto lock = readLock();
    return m_byGuid.value(guid, nullptr);
}

std::optional<InvokableRegistry::InterfaceEntry>
InvokableRegistry::entry(const InterfaceInfo& intf) const {
    const auto lock = readLock();
    const Registered* r = find(intf);
    if (!r)
        return std::nullopt;
    // Returns a copy, so it remains usable after the lock is released and after the interface is
    // unregistered.
    return r->entry;
}

QString InvokableRegistry::soapAction(const InterfaceInfo& intf, const QString& operation) const {
    const auto lock = readLock();
    const Registered* r = find(intf);
    if (!r)
        return QString();
    // Works on a copy, leaving the stored pattern untouched: "urn:Stock#%operationName%" with
    // "GetItem" gives "urn:Stock#GetItem". An interface without a registered action yields an
    // empty string.
    QString action = r->entry.soapActionPattern;
    return action.replace(QStringLiteral("%operationName%"), operation);
}

std::optional<InvokableRegistry::MethodEntry>
InvokableRegistry::method(const InterfaceInfo& intf, const QString& operation) const {
    const auto lock = readLock();
    const Registered* r = find(intf);
    if (!r)
        return std::nullopt;
    const auto it = r->methodIndex.constFind(operation);
    if (it == r->methodIndex.constEnd())
        return std::nullopt;
    // The entry may have registered set to false when only parameter calls named the operation.
    return r->methods[it.value()];
}

std::vector<InvokableRegistry::MethodEntry>
InvokableRegistry::methods(const InterfaceInfo& intf) const {
    const auto lock = readLock();
    const Registered* r = find(intf);
    return r ? r->methods : std::vector<MethodEntry>();
}

std::vector<const InterfaceInfo*> InvokableRegistry::interfaces() const {
    const auto lock = readLock();
    std::vector<const InterfaceInfo*> result;
    result.reserve(m_interfaces.size());
    for (const auto& r : m_interfaces)
        result.push_back(r->entry.info);
    return result;
}

InvokableRegistry::Counts InvokableRegistry::counts(const QString& unit) const {
    const auto lock = readLock();
    return m_counts.value(unit);
}

InvokableRegistry::Counts InvokableRegistry::counts() const {
    const auto lock = readLock();
    Counts sum;
    for (const auto& [unit, c] : m_counts)
        sum += c;
    return sum;
}

// Pending and indexed registrations are removed in one exclusive section, so no query sees the
// units half gone. A call's unit is read from its interface, so an interface and the pending calls
// about it go together.
void InvokableRegistry::unregisterUnits(std::span<const char* const> units) {
    UnitFilter filter(units);
    const auto owned = [&](const char* unit) { return filter.contains(unit); };
    m_locks.exclusive([&] {
        // Calls nothing has looked up yet are only pending: they simply go, unindexed.
        std::erase_if(m_pending, [&](const Call& c) { return owned(c.intf->unit); });
        const auto before = m_interfaces.size();
        std::erase_if(m_interfaces, [&](const auto& r) { return owned(r->entry.info->unit); });
        // Erasing destroyed Registered objects that m_byInfo still points to, so both hashes are
        // rebuilt. The GUIDs need it as well: if units A and B share one and A registered first,
        // removing A makes B's interface answer for it.
        if (m_interfaces.size() != before) {
            // The identifiers and interfaces answer as if the units had never registered.
            m_byInfo.clear();
            m_byGuid.clear();
            for (const auto& r : m_interfaces) {
                const InterfaceInfo* intf = r->entry.info;
                m_byInfo.insert(intf, r.get());
                if (!m_byGuid.contains(intf->guid))
                    m_byGuid.insert(intf->guid, intf);
            }
        }
        m_counts.eraseIf(owned);
        // Reports whether calls of the remaining units still wait to be indexed.
        return !m_pending.empty();
    });
}

void InvokableRegistry::clear() {
    m_locks.exclusive([this] {
        // Release the memory too: a module unloads after this.
        m_pending = {};
        // The hashes hold plain pointers into m_interfaces, so they are emptied before the objects
        // are destroyed.
        m_byInfo = {};
        m_byGuid = {};
        m_counts.clear();
        m_interfaces.clear();
        m_interfaces.shrink_to_fit();
        // Nothing is left to index, in contrast to unregisterUnits(), where other units' calls may
        // remain.
        return false;
    });
}

} // namespace norva::platform::soap
