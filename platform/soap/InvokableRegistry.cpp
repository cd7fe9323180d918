#include "InvokableRegistry.h"

#include <mutex>

namespace platform::soap {

InvokableRegistry& InvRegistry() {
    static InvokableRegistry registry;
    return registry;
}

InvokableRegistry::Registered* InvokableRegistry::find(const InterfaceInfo& intf) {
    return m_byInfo.value(&intf, nullptr);
}

const InvokableRegistry::Registered* InvokableRegistry::find(const InterfaceInfo& intf) const {
    return m_byInfo.value(&intf, nullptr);
}

void InvokableRegistry::count(const InterfaceInfo& intf, int Counts::*field) {
    ++(m_counts[QString::fromUtf8(intf.unit)].*field);
}

void InvokableRegistry::RegisterInterface(const InterfaceInfo& intf, const QString& nameSpace,
                                          const QString& encoding, const QString& documentation,
                                          const QString& externalName) {
    std::unique_lock lock(m_lock);
    if (find(intf))
        return; // the first registration stays in force
    auto r = std::make_unique<Registered>();
    r->entry.info = &intf;
    r->entry.nameSpace = nameSpace;
    r->entry.encoding = encoding;
    r->entry.documentation = documentation;
    r->entry.externalName = externalName;
    m_byInfo.insert(&intf, r.get());
    if (!m_byGuid.contains(intf.guid))
        m_byGuid.insert(intf.guid, &intf);
    m_interfaces.push_back(std::move(r));
    count(intf, &Counts::interfaces);
}

void InvokableRegistry::RegisterDefaultSOAPAction(const InterfaceInfo& intf,
                                                  const QString& pattern) {
    std::unique_lock lock(m_lock);
    Registered* r = find(intf);
    if (!r || r->entry.hasSoapAction)
        return;
    r->entry.soapActionPattern = pattern;
    r->entry.hasSoapAction = true;
    count(intf, &Counts::soapActions);
}

void InvokableRegistry::RegisterInvokeOptions(const InterfaceInfo& intf, unsigned options) {
    std::unique_lock lock(m_lock);
    Registered* r = find(intf);
    if (!r)
        return;
    r->entry.options |= options;
    count(intf, &Counts::options);
}

InvokableRegistry::MethodEntry& InvokableRegistry::methodFor(Registered& r, const QString& method) {
    const auto it = r.methodIndex.constFind(method);
    if (it != r.methodIndex.constEnd())
        return r.methods[it.value()];
    r.methodIndex.insert(method, r.methods.size());
    r.methods.push_back(MethodEntry{method, QString(), QString(), 0, false, {}});
    return r.methods.back();
}

void InvokableRegistry::RegisterMethodInfo(const InterfaceInfo& intf, const QString& method,
                                           const QString& externalName,
                                           const QString& returnOptions,
                                           std::uint32_t returnFlags) {
    std::unique_lock lock(m_lock);
    Registered* r = find(intf);
    if (!r)
        return;
    MethodEntry& m = methodFor(*r, method);
    if (m.registered)
        return;
    m.externalName = externalName;
    m.returnOptions = returnOptions;
    m.returnFlags = returnFlags;
    m.registered = true;
    count(intf, &Counts::methods);
}

void InvokableRegistry::RegisterParamInfo(const InterfaceInfo& intf, const QString& method,
                                          const QString& param, const QString& externalParam,
                                          const QString& options, std::uint32_t flags) {
    std::unique_lock lock(m_lock);
    Registered* r = find(intf);
    if (!r)
        return;
    MethodEntry& m = methodFor(*r, method);
    for (const ParamEntry& p : m.params) {
        if (p.name == param)
            return;
    }
    m.params.push_back(ParamEntry{param, externalParam, options, flags});
    count(intf, &Counts::params);
}

const InterfaceInfo* InvokableRegistry::interfaceByGuid(const QUuid& guid) const {
    std::shared_lock lock(m_lock);
    return m_byGuid.value(guid, nullptr);
}

std::optional<InvokableRegistry::InterfaceEntry>
InvokableRegistry::entry(const InterfaceInfo& intf) const {
    std::shared_lock lock(m_lock);
    const Registered* r = find(intf);
    if (!r)
        return std::nullopt;
    return r->entry;
}

QString InvokableRegistry::soapAction(const InterfaceInfo& intf, const QString& operation) const {
    std::shared_lock lock(m_lock);
    const Registered* r = find(intf);
    if (!r)
        return QString();
    QString action = r->entry.soapActionPattern;
    return action.replace(QStringLiteral("%operationName%"), operation);
}

std::optional<InvokableRegistry::MethodEntry>
InvokableRegistry::method(const InterfaceInfo& intf, const QString& operation) const {
    std::shared_lock lock(m_lock);
    const Registered* r = find(intf);
    if (!r)
        return std::nullopt;
    const auto it = r->methodIndex.constFind(operation);
    if (it == r->methodIndex.constEnd())
        return std::nullopt;
    return r->methods[it.value()];
}

std::vector<InvokableRegistry::MethodEntry>
InvokableRegistry::methods(const InterfaceInfo& intf) const {
    std::shared_lock lock(m_lock);
    const Registered* r = find(intf);
    return r ? r->methods : std::vector<MethodEntry>();
}

std::vector<const InterfaceInfo*> InvokableRegistry::interfaces() const {
    std::shared_lock lock(m_lock);
    std::vector<const InterfaceInfo*> result;
    result.reserve(m_interfaces.size());
    for (const auto& r : m_interfaces)
        result.push_back(r->entry.info);
    return result;
}

InvokableRegistry::Counts InvokableRegistry::counts(const QString& unit) const {
    std::shared_lock lock(m_lock);
    return m_counts.value(unit);
}

InvokableRegistry::Counts InvokableRegistry::counts() const {
    std::shared_lock lock(m_lock);
    Counts sum;
    for (const Counts& c : m_counts) {
        sum.interfaces += c.interfaces;
        sum.soapActions += c.soapActions;
        sum.options += c.options;
        sum.methods += c.methods;
        sum.params += c.params;
    }
    return sum;
}

void InvokableRegistry::clear() {
    std::unique_lock lock(m_lock);
    m_byInfo.clear();
    m_byGuid.clear();
    m_counts.clear();
    m_interfaces.clear();
}

} // namespace platform::soap
