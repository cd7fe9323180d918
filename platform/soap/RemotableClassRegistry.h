#pragma once

#include "TypeInfo.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <shared_mutex>
#include <vector>

namespace platform::soap {

// How the serialiser refers to repeated objects; the contracts only use the default.
enum class MultiRefOption { Default, Inline, MultiRef };

// Registry of contract types: the XML namespace and wire name of every class, list,
// enumeration and alias, and the member options of classes. The first registration of a wire
// name wins every lookup; repeating a type under the same name changes nothing. Reads and
// writes may come from several threads.
class RemotableClassRegistry {
public:
    struct TypeEntry {
        const TypeInfo* type = nullptr;
        QString nameSpace;
        QString name;
        QString externalName;
        bool isScalar = false;
        MultiRefOption multiRef = MultiRefOption::Default;
        bool isClass = false; // RegisterXSClass rather than RegisterXSInfo
        // The name on the wire: the external name, or the name when there is none.
        QString wireName() const { return externalName.isEmpty() ? name : externalName; }
    };
    struct Counts {
        int classes = 0;
        int xsInfos = 0;
        int memberOptions = 0;
        int total() const { return classes + xsInfos + memberOptions; }
    };

    void RegisterXSClass(const TypeInfo& type, const QString& nameSpace, const QString& name,
                         const QString& externalName = QString(), bool isScalar = false,
                         MultiRefOption multiRef = MultiRefOption::Default);
    void RegisterXSInfo(const TypeInfo& type, const QString& nameSpace, const QString& name,
                        const QString& externalName = QString());
    void RegisterExternalPropName(const TypeInfo& type, const QString& member,
                                  const QString& options);

    // The first type registered with this namespace and wire name.
    const TypeInfo* typeByXSName(const QString& nameSpace, const QString& wireName) const;
    // The first registration of a type.
    std::optional<TypeEntry> entry(const TypeInfo& type) const;
    // Options of one member as registered on the class declaring it; null when none.
    QString externalPropOptions(const TypeInfo& type, const QString& member) const;
    std::vector<TypeEntry> entries() const;

    Counts counts(const QString& unit) const;
    Counts counts() const;
    void clear();

private:
    void add(TypeEntry entry);

    mutable std::shared_mutex m_lock;
    std::vector<TypeEntry> m_entries;
    QHash<QString, std::size_t> m_byWireName;     // namespace + '\n' + wire name
    QHash<const TypeInfo*, std::size_t> m_byType; // first registration of a type
    QHash<const TypeInfo*, QHash<QString, QString>> m_memberOptions;
    QHash<QString, Counts> m_counts;
};

// The process-wide type registry.
RemotableClassRegistry& RemClassRegistry();

} // namespace platform::soap
