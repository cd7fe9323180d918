#pragma once

#include "platform/soap/PendingIndexLock.h"
#include "platform/soap/TypeInfo.h"
#include "platform/soap/UnitCountTable.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <shared_mutex>
#include <span>
#include <vector>

namespace norva::platform::soap {

// How the serialiser refers to repeated objects; the contracts only use the default.
enum class MultiRefOption { Default, Inline, MultiRef };

// Registry of contract types: the XML namespace and wire name of every class, list,
// enumeration and alias, and the member options of classes. The first registration of a wire
// name wins every lookup; repeating a type under the same name changes nothing. Reads and
// writes may come from several threads.
//
// Registration runs while the module loads, before anything looks a type up: a registration
// only appends to a list, and the lookup indexes are brought up to date from that list by the
// first query after a change. Texts are kept as given, without copying, so callers may pass
// QString::fromRawData over constants that outlive the registration (or clear() first).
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
        Counts& operator+=(const Counts& o) {
            classes += o.classes;
            xsInfos += o.xsInfos;
            memberOptions += o.memberOptions;
            return *this;
        }
    };

    void RegisterXSClass(const TypeInfo& type, const QString& nameSpace, const QString& name,
                         const QString& externalName = QString(), bool isScalar = false,
                         MultiRefOption multiRef = MultiRefOption::Default);
    void RegisterXSInfo(const TypeInfo& type, const QString& nameSpace, const QString& name,
                        const QString& externalName = QString());
    void RegisterExternalPropName(const TypeInfo& type, const QString& member,
                                  const QString& options);
    // Registrations in a row under one lock (PendingIndexLock::Batch): the same calls, and the
    // registry itself must not be called on this thread while the batch lives.
    class Batch {
    public:
        explicit Batch(RemotableClassRegistry& registry)
            : m_registry(registry)
            , m_lock(registry.m_locks) {}
        void RegisterXSClass(const TypeInfo& type, const QString& nameSpace, const QString& name,
                             const QString& externalName = QString(), bool isScalar = false,
                             MultiRefOption multiRef = MultiRefOption::Default) {
            m_registry.addClass(type, nameSpace, name, externalName, isScalar, multiRef);
        }
        void RegisterXSInfo(const TypeInfo& type, const QString& nameSpace, const QString& name,
                            const QString& externalName = QString()) {
            m_registry.addInfo(type, nameSpace, name, externalName);
        }
        void RegisterExternalPropName(const TypeInfo& type, const QString& member,
                                      const QString& options) {
            m_registry.addMemberOption(type, member, options);
        }

    private:
        RemotableClassRegistry& m_registry;
        PendingIndexLock::Batch m_lock;
    };
    // Room for this many more type registrations and member options: a unit knows its size.
    void reserve(std::size_t types, std::size_t memberOptions);

    // The first type registered with this namespace and wire name.
    const TypeInfo* typeByXSName(const QString& nameSpace, const QString& wireName) const;
    // The first registration of a type.
    std::optional<TypeEntry> entry(const TypeInfo& type) const;
    // Options of one member as registered on the class declaring it; null when none.
    QString externalPropOptions(const TypeInfo& type, const QString& member) const;
    std::vector<TypeEntry> entries() const;

    Counts counts(const QString& unit) const;
    Counts counts() const;
    // Drops everything the given units registered, the units told by the address of the name
    // text their TypeInfo constants point at. A wire name that one of them held now answers with
    // the next registration of it, as if the units had never registered.
    void unregisterUnits(std::span<const char* const> units);
    void clear();

private:
    struct MemberOption {
        const TypeInfo* type;
        QString member;
        QString options;
    };
    struct WireKey {
        QString nameSpace;
        QString wireName;
        size_t nameSpaceHash; // qHash(nameSpace, 0): namespaces are long and few
        friend bool operator==(const WireKey& a, const WireKey& b) {
            return a.nameSpaceHash == b.nameSpaceHash && a.wireName == b.wireName &&
                   a.nameSpace == b.nameSpace;
        }
        friend size_t qHash(const WireKey& key, size_t seed) {
            return qHashMulti(seed, key.nameSpaceHash, key.wireName);
        }
    };
    // Appends one registration; append lock held.
    void addClass(const TypeInfo& type, const QString& nameSpace, const QString& name,
                  const QString& externalName, bool isScalar, MultiRefOption multiRef);
    void addInfo(const TypeInfo& type, const QString& nameSpace, const QString& name,
                 const QString& externalName);
    void addMemberOption(const TypeInfo& type, const QString& member, const QString& options);
    // Brings the indexes up to date with the pending registrations; exclusive lock held.
    void index() const;
    struct MemberKey {
        const TypeInfo* type;
        QString member;
        friend bool operator==(const MemberKey&, const MemberKey&) = default;
        friend size_t qHash(const MemberKey& key, size_t seed) {
            return qHashMulti(seed, key.type, key.member);
        }
    };
    void indexType(TypeEntry& entry) const;
    size_t nameSpaceHash(const QString& nameSpace) const;
    void indexMemberOption(MemberOption& option) const;
    // Holds a shared lock on the registry with the indexes up to date.
    std::shared_lock<std::shared_mutex> readLock() const;

    mutable PendingIndexLock m_locks;
    // Registrations not yet in the indexes, in call order (append lock).
    mutable std::vector<TypeEntry> m_pendingTypes;
    mutable std::vector<MemberOption> m_pendingMemberOptions;
    // Indexes over the registrations that took effect (index lock).
    mutable std::vector<TypeEntry> m_entries;
    mutable std::vector<std::size_t> m_nextOfType;    // per entry: the type's next entry, or npos
    mutable QHash<WireKey, std::size_t> m_byWireName; // entry index + 1
    mutable QHash<const TypeInfo*, std::size_t> m_byType; // first registration of a type
    mutable QHash<MemberKey, QString> m_memberOptions;
    mutable UnitCountTable<Counts> m_counts;
    mutable QString m_lastNameSpace; // the entries of a unit share a few namespace texts
    mutable size_t m_lastNameSpaceHash = 0;
};

// The process-wide type registry.
RemotableClassRegistry& RemClassRegistry();

} // namespace norva::platform::soap
