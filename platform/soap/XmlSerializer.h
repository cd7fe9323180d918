#pragma once

#include "platform/soap/RemotableClassRegistry.h"
#include "platform/soap/TypeInfo.h"
#include "platform/soap/XmlDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QXmlStreamWriter>

#include <cstdint>
#include <memory>
#include <vector>

namespace norva::platform::soap {

class Remotable;
class XSDateTime;
class XSDecimal;

// Member flag words.
enum MemberFlag : std::uint32_t {
    IsOptional = 1,    // the element may be absent: written only when specified
    IsUnbounded = 2,   // a list written as repeated elements directly in its parent
    IsNillable = 4,    // an empty value is written as xsi:nil
    IsUnqualified = 8, // element name written without a namespace
    IsRef = 128,       // the member stands for a schema-level element (an embedded document)
};

// Writes a contract object as XML, member by member, following each member's flag word:
// optional members only when specified, required members always, nil for empty nillable
// members, unqualified names without namespace, unbounded lists as repeated elements. Element
// names and namespaces come from the type registry.
class XmlSerializer {
public:
    explicit XmlSerializer(const RemotableClassRegistry& registry = RemClassRegistry());

    // Root element: the object's registered wire name and namespace.
    QString toXml(const Remotable& object);
    QString toXml(const Remotable& object, const QString& nameSpace, const QString& elementName);

    // Called by generated writeMembers: the class whose members follow (their namespace).
    void setOwner(const TypeInfo& declaringClass);

    void write(QStringView name, const QString& value, std::uint32_t flags, bool specified);
    void write(QStringView name, qint16 value, std::uint32_t flags, bool specified);
    void write(QStringView name, qint32 value, std::uint32_t flags, bool specified);
    void write(QStringView name, qint64 value, std::uint32_t flags, bool specified);
    void write(QStringView name, quint8 value, std::uint32_t flags, bool specified);
    void write(QStringView name, double value, std::uint32_t flags, bool specified);
    void write(QStringView name, bool value, std::uint32_t flags, bool specified);
    void write(QStringView name, const QVariant& value, std::uint32_t flags, bool specified);
    void writeDateTime(QStringView name, const XSDateTime* value, std::uint32_t flags,
                       bool specified);
    void writeDecimal(QStringView name, const XSDecimal* value, std::uint32_t flags,
                      bool specified);
    void writeObject(QStringView name, const Remotable* value, std::uint32_t flags, bool specified);
    void writeXml(QStringView name, const XmlDocumentRef& value, std::uint32_t flags,
                  bool specified);
    void writeEnum(QStringView name, int ordinal, const TypeInfo& enumType, std::uint32_t flags,
                   bool specified);

    void writeObjects(QStringView name, const std::vector<const Remotable*>& items,
                      const TypeInfo& listType, std::uint32_t flags, bool specified);
    template <class T>
    void writeList(QStringView name, const std::vector<std::unique_ptr<T>>& items,
                   const TypeInfo& listType, std::uint32_t flags, bool specified) {
        std::vector<const Remotable*> raw;
        raw.reserve(items.size());
        for (const auto& item : items)
            raw.push_back(item.get());
        writeObjects(name, raw, listType, flags, specified);
    }
    void writeList(QStringView name, const QList<QString>& items, const TypeInfo& listType,
                   std::uint32_t flags, bool specified);
    void writeList(QStringView name, const QList<qint32>& items, const TypeInfo& listType,
                   std::uint32_t flags, bool specified);
    void writeList(QStringView name, const QList<qint64>& items, const TypeInfo& listType,
                   std::uint32_t flags, bool specified);
    void writeList(QStringView name, const QList<QVariant>& items, const TypeInfo& listType,
                   std::uint32_t flags, bool specified);
    template <class E>
    void writeEnumList(QStringView name, const QList<E>& items, const TypeInfo& listType,
                       std::uint32_t flags, bool specified) {
        QStringList texts;
        for (E e : items)
            texts.append(enumText(static_cast<int>(e), listType.item));
        writeTexts(name, texts, listType, flags, specified);
    }
    // A byte stream: base64 text.
    void writeBytes(QStringView name, const QByteArray& value, std::uint32_t flags, bool specified);

private:
    bool skip(std::uint32_t flags, bool specified) const;
    QString memberNamespace(std::uint32_t flags) const;
    void start(QStringView name, std::uint32_t flags);
    void nil(QStringView name, std::uint32_t flags);
    void simple(QStringView name, const QString& text, std::uint32_t flags, bool specified);
    void objectContent(const Remotable& object);
    QString itemName(QStringView member, const TypeInfo& listType) const;
    QString listNamespace(const TypeInfo& listType) const;
    void writeTexts(QStringView name, const QStringList& items, const TypeInfo& listType,
                    std::uint32_t flags, bool specified);
    static QString enumText(int ordinal, const TypeInfo* enumType);
    void documentContent(const XmlDocument& document);

    const RemotableClassRegistry& m_registry;
    QXmlStreamWriter* m_writer = nullptr;
    const TypeInfo* m_owner = nullptr;
    QString m_ownerNamespace;
};

} // namespace norva::platform::soap
