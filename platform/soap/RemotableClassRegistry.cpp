#include "RemotableClassRegistry.h"

#include <mutex>

namespace platform::soap {

RemotableClassRegistry& RemClassRegistry() {
    static RemotableClassRegistry registry;
    return registry;
}

static QString wireKey(const QString& nameSpace, const QString& wireName) {
    return nameSpace + u'\n' + wireName;
}

void RemotableClassRegistry::add(TypeEntry entry) {
    std::unique_lock lock(m_lock);
    // The same type under the same name is a repeat: the first registration stays in force.
    const auto first = m_byType.constFind(entry.type);
    if (first != m_byType.constEnd()) {
        for (std::size_t i = first.value(); i < m_entries.size(); ++i) {
            const TypeEntry& e = m_entries[i];
            if (e.type == entry.type && e.name == entry.name && e.nameSpace == entry.nameSpace)
                return;
        }
    }
    const std::size_t index = m_entries.size();
    const QString key = wireKey(entry.nameSpace, entry.wireName());
    if (!m_byWireName.contains(key))
        m_byWireName.insert(key, index);
    if (first == m_byType.constEnd())
        m_byType.insert(entry.type, index);
    Counts& c = m_counts[QString::fromUtf8(entry.type->unit)];
    ++(entry.isClass ? c.classes : c.xsInfos);
    m_entries.push_back(std::move(entry));
}

void RemotableClassRegistry::RegisterXSClass(const TypeInfo& type, const QString& nameSpace,
                                             const QString& name, const QString& externalName,
                                             bool isScalar, MultiRefOption multiRef) {
    add(TypeEntry{&type, nameSpace, name, externalName, isScalar, multiRef, true});
}

void RemotableClassRegistry::RegisterXSInfo(const TypeInfo& type, const QString& nameSpace,
                                            const QString& name, const QString& externalName) {
    add(TypeEntry{&type, nameSpace, name, externalName, false, MultiRefOption::Default, false});
}

void RemotableClassRegistry::RegisterExternalPropName(const TypeInfo& type, const QString& member,
                                                      const QString& options) {
    std::unique_lock lock(m_lock);
    QHash<QString, QString>& members = m_memberOptions[&type];
    if (members.contains(member))
        return;
    members.insert(member, options);
    ++m_counts[QString::fromUtf8(type.unit)].memberOptions;
}

const TypeInfo* RemotableClassRegistry::typeByXSName(const QString& nameSpace,
                                                     const QString& wireName) const {
    std::shared_lock lock(m_lock);
    const auto it = m_byWireName.constFind(wireKey(nameSpace, wireName));
    return it == m_byWireName.constEnd() ? nullptr : m_entries[it.value()].type;
}

std::optional<RemotableClassRegistry::TypeEntry>
RemotableClassRegistry::entry(const TypeInfo& type) const {
    std::shared_lock lock(m_lock);
    const auto it = m_byType.constFind(&type);
    if (it == m_byType.constEnd())
        return std::nullopt;
    return m_entries[it.value()];
}

QString RemotableClassRegistry::externalPropOptions(const TypeInfo& type,
                                                    const QString& member) const {
    std::shared_lock lock(m_lock);
    const auto it = m_memberOptions.constFind(&type);
    if (it == m_memberOptions.constEnd())
        return QString();
    return it->value(member);
}

std::vector<RemotableClassRegistry::TypeEntry> RemotableClassRegistry::entries() const {
    std::shared_lock lock(m_lock);
    return m_entries;
}

RemotableClassRegistry::Counts RemotableClassRegistry::counts(const QString& unit) const {
    std::shared_lock lock(m_lock);
    return m_counts.value(unit);
}

RemotableClassRegistry::Counts RemotableClassRegistry::counts() const {
    std::shared_lock lock(m_lock);
    Counts sum;
    for (const Counts& c : m_counts) {
        sum.classes += c.classes;
        sum.xsInfos += c.xsInfos;
        sum.memberOptions += c.memberOptions;
    }
    return sum;
}

void RemotableClassRegistry::clear() {
    std::unique_lock lock(m_lock);
    m_entries.clear();
    m_byWireName.clear();
    m_byType.clear();
    m_memberOptions.clear();
    m_counts.clear();
}

} // namespace platform::soap
