/*
 * Keeps type registrations in two stages: calls append to pending lists, and the next query folds
 * those lists into the lookup indexes before it reads them. Queries go through readLock, which
 * does the folding under both locks and then hands back a shared one. The type indexes refer to
 * entries by their position in m_entries, so they are filled together and emptied together.
 * Removing units that are already indexed therefore turns the survivors back into pending
 * registrations and leaves the rebuild to the next query.
 */
#include "platform/soap/RemotableClassRegistry.h"

#include "platform/soap/UnitFilter.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <mutex>

namespace norva::platform::soap {

namespace {

constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

} // namespace

RemotableClassRegistry& RemClassRegistry() {
    static RemotableClassRegistry registry;
    return registry;
}

void RemotableClassRegistry::RegisterXSClass(const TypeInfo& type, const QString& nameSpace,
                                             const QString& name, const QString& externalName,
                                             bool isScalar, MultiRefOption multiRef) {
    m_locks.append([&] { addClass(type, nameSpace, name, externalName, isScalar, multiRef); });
}

void RemotableClassRegistry::RegisterXSInfo(const TypeInfo& type, const QString& nameSpace,
                                            const QString& name, const QString& externalName) {
    m_locks.append([&] { addInfo(type, nameSpace, name, externalName); });
}

void RemotableClassRegistry::RegisterExternalPropName(const TypeInfo& type, const QString& member,
                                                      const QString& options) {
    m_locks.append([&] { addMemberOption(type, member, options); });
}

// Takes no lock: RegisterXSClass or a Batch already holds the append lock, and a std::mutex must
// not be locked twice by one thread.
void RemotableClassRegistry::addClass(const TypeInfo& type, const QString& nameSpace,
                                      const QString& name, const QString& externalName,
                                      bool isScalar, MultiRefOption multiRef) {
    // The arguments fill TypeEntry by position, so reordering its fields changes what is stored
    // here. Only the address of the type is kept, so the TypeInfo must outlive the registration.
    m_pendingTypes.emplace_back(&type, nameSpace, name, externalName, isScalar, multiRef, true);
}

void RemotableClassRegistry::addInfo(const TypeInfo& type, const QString& nameSpace,
                                     const QString& name, const QString& externalName) {
    m_pendingTypes.emplace_back(&type, nameSpace, name, externalName, false,
                                MultiRefOption::Default, false);
}

void RemotableClassRegistry::addMemberOption(const TypeInfo& type, const QString& member,
                                             const QString& options) {
    m_pendingMemberOptions.emplace_back(&type, member, options);
}

void RemotableClassRegistry::reserve(std::size_t types, std::size_t memberOptions) {
    // Grow at least geometrically: a reserve per unit must not copy the list once per unit.
    const auto grow = [](auto& list, std::size_t more) {
        // With 100 entries in a list of capacity 100 and 10 more announced, this reserves max(110,
        // 200) = 200, which leaves room for later units.
        if (list.size() + more > list.capacity())
            list.reserve(std::max(list.size() + more, 2 * list.capacity()));
    };
    m_locks.withAppendLock([&] {
        grow(m_pendingTypes, types);
        grow(m_pendingMemberOptions, memberOptions);
    });
}

size_t RemotableClassRegistry::nameSpaceHash(const QString& nameSpace) const {
    // The same characters at the same place are the same text: the held copy keeps them alive.
    if (nameSpace.constData() != m_lastNameSpace.constData() ||
        nameSpace.size() != m_lastNameSpace.size()) {
        m_lastNameSpace = nameSpace;
        // Seed 0 must match typeByXSName, because WireKey equality compares this hash as well;
        // with another seed its lookups would miss.
        m_lastNameSpaceHash = qHash(nameSpace, 0);
    }
    return m_lastNameSpaceHash;
}

// Files one registration under its wire name and its type, unless the type's chain already holds
// the same name and namespace; the external name takes no part in that test. Say a type arrives in
// an empty registry as A, B and A again, all in one namespace: A becomes entry 0, B becomes entry
// 1 with m_nextOfType[0] = 1, and the third matches entry 0 and is dropped.
void RemotableClassRegistry::indexType(TypeEntry& entry) const {
    // The same type under the same name is a repeat: the first registration stays in force.
    std::size_t last = npos;
    const auto first = m_byType.constFind(entry.type);
    if (first != m_byType.constEnd()) {
        for (std::size_t i = first.value(); i != npos; i = m_nextOfType[i]) {
            const TypeEntry& e = m_entries[i];
            if (e.name == entry.name && e.nameSpace == entry.nameSpace)
                return;
            last = i;
        }
    }
    const std::size_t index = m_entries.size();
    // One hash of the (long) namespace per entry: a new key's slot reads 0.
    std::size_t& wireSlot =
        m_byWireName[WireKey{entry.nameSpace, entry.wireName(), nameSpaceHash(entry.nameSpace)}];
    // An occupied slot is left alone, which is how the first registration of a wire name wins: if
    // entries 0 and 3 share a key, the slot stays 1 and lookups give entry 0.
    if (wireSlot == 0)
        wireSlot = index + 1;
    if (last == npos)
        m_byType.insert(entry.type, index);
    else
        m_nextOfType[last] = index;
    Counts& c = m_counts[entry.type->unit];
    ++(entry.isClass ? c.classes : c.xsInfos);
    m_entries.push_back(std::move(entry));
    m_nextOfType.push_back(npos);
}

void RemotableClassRegistry::indexMemberOption(MemberOption& option) const {
    MemberKey key{option.type, std::move(option.member)};
    if (m_memberOptions.contains(key))
        return;
    m_memberOptions.insert(std::move(key), std::move(option.options));
    ++m_counts[option.type->unit].memberOptions;
}

// Two readers can both see the pending mark; the second to get the locks finds the lists empty
// here, unless more was appended meanwhile.
void RemotableClassRegistry::index() const {
    // Room ahead, so that no index re-hashes its keys while it grows.
    const auto grow = [](auto& hash, std::size_t more) {
        if (std::size_t(hash.size()) + more > std::size_t(hash.capacity()))
            hash.reserve(hash.size() + more);
    };
    grow(m_byWireName, m_pendingTypes.size());
    grow(m_byType, m_pendingTypes.size());
    grow(m_memberOptions, m_pendingMemberOptions.size());
    m_entries.reserve(m_entries.size() + m_pendingTypes.size());
    m_nextOfType.reserve(m_entries.capacity());
    for (TypeEntry& entry : m_pendingTypes)
        indexType(entry);
    for (MemberOption& option : m_pendingMemberOptions)
        indexMemberOption(option);
    // indexType has moved the texts out of the entries it kept, so leaving them here would index
    // emptied names on the next pass.
    m_pendingTypes.clear();
    m_pendingMemberOptions.clear();
}

std::shared_lock<std::shared_mutex> RemotableClassRegistry::readLock() const {
    return m_locks.read([this] { index(); });
}

const TypeInfo* RemotableClassRegistry::typeByXSName(const QString& nameSpace,
                                                     const QString& wireName) const {
    const auto lock = readLock();
    // Hashes directly instead of calling nameSpaceHash, which changes the cached text and so needs
    // the exclusive lock that readers do not hold.
    const auto it = m_byWireName.constFind(WireKey{nameSpace, wireName, qHash(nameSpace, 0)});
    // Slots hold position + 1, so a slot of 5 means m_entries[4].
    return it == m_byWireName.constEnd() ? nullptr : m_entries[it.value() - 1].type;
}

std::optional<RemotableClassRegistry::TypeEntry>
RemotableClassRegistry::entry(const TypeInfo& type) const {
    const auto lock = readLock();
    const auto it = m_byType.constFind(&type);
    if (it == m_byType.constEnd())
        return std::nullopt;
    return m_entries[it.value()];
}

QString RemotableClassRegistry::externalPropOptions(const TypeInfo& type,
                                                    const QString& member) const {
    const auto lock = readLock();
    return m_memberOptions.value(MemberKey{&type, member});
}

std::vector<RemotableClassRegistry::TypeEntry> RemotableClassRegistry::entries() const {
    const auto lock = readLock();
    return m_entries;
}

RemotableClassRegistry::Counts RemotableClassRegistry::counts(const QString& unit) const {
    const auto lock = readLock();
    return m_counts.value(unit);
}

RemotableClassRegistry::Counts RemotableClassRegistry::counts() const {
    const auto lock = readLock();
    Counts sum;
    for (const auto& [unit, c] : m_counts)
        sum += c;
    return sum;
}

void RemotableClassRegistry::unregisterUnits(std::span<const char* const> units) {
    UnitFilter filter(units);
    // Reads the unit through each TypeInfo pointer, so those constants must still be loaded during
    // this call.
    const auto owned = [&](const TypeInfo* type) { return filter.contains(type->unit); };
    m_locks.exclusive([&] {
        // What nothing has looked up yet is only pending: it simply goes, with no index built
        // for it (a module that unloads without a lookup costs no more than its own entries).
        std::erase_if(m_pendingTypes, [&](const TypeEntry& e) { return owned(e.type); });
        std::erase_if(m_pendingMemberOptions, [&](const MemberOption& o) { return owned(o.type); });
        // The last namespace may be the text of a library about to unload.
        m_lastNameSpace = QString();
        // Options are checked on their own because a member option can be indexed for a type that
        // has no entry. When neither index holds an owned one, both stay as they are and only the
        // pending lists shrink.
        const bool indexedOwned = std::any_of(m_entries.begin(), m_entries.end(),
                                              [&](const TypeEntry& e) { return owned(e.type); }) ||
                                  std::any_of(m_memberOptions.keyBegin(), m_memberOptions.keyEnd(),
                                              [&](const MemberKey& k) { return owned(k.type); });
        if (indexedOwned) {
            // What stays goes back ahead of the pending registrations, in registration order,
            // and the next lookup indexes it again from scratch: a wire name that a dropped entry
            // held goes to the next registration of it.
            std::vector<TypeEntry> types;
            types.reserve(m_entries.size() + m_pendingTypes.size());
            for (TypeEntry& e : m_entries) {
                if (!owned(e.type))
                    types.push_back(std::move(e));
            }
            std::move(m_pendingTypes.begin(), m_pendingTypes.end(), std::back_inserter(types));
            std::vector<MemberOption> options;
            // Hash order is arbitrary, but each key occurs once, so it does not affect which
            // option wins; going in ahead of the pending ones does.
            for (auto it = m_memberOptions.begin(); it != m_memberOptions.end(); ++it) {
                if (!owned(it.key().type))
                    options.push_back(MemberOption{it.key().type, it.key().member, it.value()});
            }
            std::move(m_pendingMemberOptions.begin(), m_pendingMemberOptions.end(),
                      std::back_inserter(options));
            m_entries.clear();
            m_nextOfType.clear();
            m_byWireName.clear();
            m_byType.clear();
            m_memberOptions.clear();
            // Survivors are counted again on re-indexing, so old counts would double; the dropped
            // units' name pointers must go as well, as value() reads their text.
            m_counts.clear();
            m_pendingTypes = std::move(types);
            m_pendingMemberOptions = std::move(options);
        }
        return !m_pendingTypes.empty() || !m_pendingMemberOptions.empty();
    });
}

// Both locks are held throughout, so no reader sees some indexes emptied and others still filled.
void RemotableClassRegistry::clear() {
    m_locks.exclusive([this] {
        // Release the memory too: a module unloads after this.
        m_pendingTypes = {};
        m_pendingMemberOptions = {};
        m_entries = {};
        m_nextOfType = {};
        m_byWireName = {};
        m_byType = {};
        m_memberOptions = {};
        m_counts.clear();
        m_lastNameSpace = QString();
        return false;
    });
}

} // namespace norva::platform::soap
