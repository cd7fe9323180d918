/*
 * Turns a contract object into XML text by having the object write itself. toXml opens the root
 * element, objectContent hands the serializer to the object's writeMembers, and the write calls
 * made there come back to emit the members. Nested objects and object lists go through
 * objectContent again, so the recursion follows the object tree. The calls share one stream writer
 * and one current owner with its namespace, so members can be written only while toXml runs, and
 * setOwner has to come before the members it covers.
 */
#include "platform/soap/XmlSerializer.h"

#include "platform/soap/Remotable.h"
#include "platform/soap/SoapOptions.h"
#include "platform/soap/XSDateTime.h"
#include "platform/soap/XSDecimal.h"

#include <QLocale>
#include <QXmlStreamReader>

namespace norva::platform::soap {

static QString xsiNamespace() {
    return QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
}

XmlSerializer::XmlSerializer(const RemotableClassRegistry& registry)
    : m_registry(registry) {}

// An unregistered type still gets a root element: its TypeInfo name, in no namespace.
QString XmlSerializer::toXml(const Remotable& object) {
    const auto e = m_registry.entry(object.typeInfo());
    if (!e)
        return toXml(object, QString(), QString::fromUtf8(object.typeInfo().name));
    return toXml(object, e->nameSpace, e->wireName());
}

QString XmlSerializer::toXml(const Remotable& object, const QString& nameSpace,
                             const QString& elementName) {
    QString out;
    QXmlStreamWriter writer(&out);
    // The writer lives on this stack frame, so the pointer is good only until it is reset below.
    // One serializer therefore writes one document at a time.
    m_writer = &writer;
    // Clears what an earlier document left behind; until setOwner is called, members have no
    // namespace and itemName skips the registry options.
    m_owner = nullptr;
    m_ownerNamespace.clear();
    writer.writeStartElement(nameSpace, elementName);
    // Has to follow the start tag and precede any content, so that the declaration lands on the
    // root and the nil attributes deeper down can use the xsi prefix.
    writer.writeNamespace(xsiNamespace(), QStringLiteral("xsi"));
    objectContent(object);
    writer.writeEndElement();
    m_writer = nullptr;
    return out;
}

// Keeps a pointer, so the TypeInfo must outlive the writing of its members. An unregistered class
// gives an empty namespace, and its members are then written without one.
void XmlSerializer::setOwner(const TypeInfo& declaringClass) {
    m_owner = &declaringClass;
    const auto e = m_registry.entry(declaringClass);
    m_ownerNamespace = e ? e->nameSpace : QString();
}

// Writes only what goes between the tags; the caller opens and closes the element.
void XmlSerializer::objectContent(const Remotable& object) {
    // A nested object's members are written in its own namespace; the caller's owner returns
    // afterwards.
    const TypeInfo* owner = m_owner;
    // A copy is needed because setOwner, called by the nested object, assigns a new value to
    // m_ownerNamespace.
    const QString ownerNamespace = m_ownerNamespace;
    // XML Schema value holders have simple content.
    if (const auto* dt = dynamic_cast<const XSDateTime*>(&object))
        m_writer->writeCharacters(dt->xsText());
    else if (const auto* dec = dynamic_cast<const XSDecimal*>(&object))
        m_writer->writeCharacters(dec->xsText());
    else
        object.writeMembers(*this);
    m_owner = owner;
    m_ownerNamespace = ownerNamespace;
}

// The specified argument counts only for optional members. With flags 5 (IsOptional and
// IsNillable) an unspecified member is left out; with flags 4 it is still written, as nil when
// empty.
bool XmlSerializer::skip(std::uint32_t flags, bool specified) const {
    return (flags & IsOptional) && !specified;
}

QString XmlSerializer::memberNamespace(std::uint32_t flags) const {
    return (flags & IsUnqualified) ? QString() : m_ownerNamespace;
}

void XmlSerializer::start(QStringView name, std::uint32_t flags) {
    m_writer->writeStartElement(memberNamespace(flags), name.toString());
}

void XmlSerializer::nil(QStringView name, std::uint32_t flags) {
    m_writer->writeEmptyElement(memberNamespace(flags), name.toString());
    // The writer keeps an empty element's tag open until the next item, so the attribute must come
    // directly after it.
    m_writer->writeAttribute(xsiNamespace(), QStringLiteral("nil"), QStringLiteral("true"));
}

// Repeats the skip test because the number, bool and enum writers come straight here. Empty text
// gives an element without content, never nil.
void XmlSerializer::simple(QStringView name, const QString& text, std::uint32_t flags,
                           bool specified) {
    if (skip(flags, specified))
        return;
    start(name, flags);
    m_writer->writeCharacters(text);
    m_writer->writeEndElement();
}

void XmlSerializer::write(QStringView name, const QString& value, std::uint32_t flags,
                          bool specified) {
    if (skip(flags, specified))
        return;
    // Null and zero-length strings are treated alike: nil when the member is nillable, otherwise
    // an empty element.
    if (value.isEmpty() && (flags & IsNillable)) {
        nil(name, flags);
        return;
    }
    simple(name, value, flags, specified);
}

void XmlSerializer::write(QStringView name, qint16 value, std::uint32_t flags, bool specified) {
    simple(name, QString::number(value), flags, specified);
}

void XmlSerializer::write(QStringView name, qint32 value, std::uint32_t flags, bool specified) {
    simple(name, QString::number(value), flags, specified);
}

void XmlSerializer::write(QStringView name, qint64 value, std::uint32_t flags, bool specified) {
    simple(name, QString::number(value), flags, specified);
}

void XmlSerializer::write(QStringView name, quint8 value, std::uint32_t flags, bool specified) {
    simple(name, QString::number(value), flags, specified);
}

void XmlSerializer::write(QStringView name, double value, std::uint32_t flags, bool specified) {
    // Writes the fewest digits that read back as the same double, with a point whatever the user's
    // locale: 0.1 gives 0.1, not 0.10000000000000001.
    simple(name, QString::number(value, 'g', QLocale::FloatingPointShortest), flags, specified);
}

void XmlSerializer::write(QStringView name, bool value, std::uint32_t flags, bool specified) {
    simple(name, value ? QStringLiteral("true") : QStringLiteral("false"), flags, specified);
}

void XmlSerializer::write(QStringView name, const QVariant& value, std::uint32_t flags,
                          bool specified) {
    if (skip(flags, specified))
        return;
    // Tests for a null variant, not for empty text: a variant holding a non-null, zero-length
    // string is written as an empty element even when the member is nillable.
    if (value.isNull() && (flags & IsNillable)) {
        nil(name, flags);
        return;
    }
    simple(name, value.toString(), flags, specified);
}

void XmlSerializer::writeDateTime(QStringView name, const XSDateTime* value, std::uint32_t flags,
                                  bool specified) {
    if (skip(flags, specified))
        return;
    if (!value && (flags & IsNillable)) {
        nil(name, flags);
        return;
    }
    // Reached with a null pointer only when the member is not nillable; the required element is
    // then written empty.
    simple(name, value ? value->xsText() : QString(), flags, specified);
}

void XmlSerializer::writeDecimal(QStringView name, const XSDecimal* value, std::uint32_t flags,
                                 bool specified) {
    if (skip(flags, specified))
        return;
    if (!value && (flags & IsNillable)) {
        nil(name, flags);
        return;
    }
    simple(name, value ? value->xsText() : QString(), flags, specified);
}

// The element is named after the member, not after the object's class, and no xsi:type is added
// here. A null object becomes nil or, when not nillable, an empty element.
void XmlSerializer::writeObject(QStringView name, const Remotable* value, std::uint32_t flags,
                                bool specified) {
    if (skip(flags, specified))
        return;
    if (!value) {
        if (flags & IsNillable)
            nil(name, flags);
        else
            simple(name, QString(), flags, specified);
        return;
    }
    start(name, flags);
    objectContent(*value);
    m_writer->writeEndElement();
}

// Parses the stored text again and replays its tokens into the current writer. The XML declaration
// and DTD are dropped because they may not appear inside another document. A parse error ends the
// copy, leaving the tokens already written in the output.
void XmlSerializer::documentContent(const XmlDocument& document) {
    QXmlStreamReader reader(document.xml());
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            break;
        if (reader.tokenType() != QXmlStreamReader::StartDocument &&
            reader.tokenType() != QXmlStreamReader::EndDocument &&
            reader.tokenType() != QXmlStreamReader::DTD)
            m_writer->writeCurrentToken(reader);
    }
}

void XmlSerializer::writeXml(QStringView name, const XmlDocumentRef& value, std::uint32_t flags,
                             bool specified) {
    if (skip(flags, specified))
        return;
    if (!value) {
        // Under IsRef there is no member element to carry the nil attribute, so a null document
        // writes nothing: flags 132 (IsNillable and IsRef) give no output. Without IsNillable it
        // is left out too, even when required.
        if ((flags & IsNillable) && !(flags & IsRef))
            nil(name, flags);
        return;
    }
    if (flags & IsRef) {
        // The document's root element stands in the member's place.
        documentContent(*value);
        return;
    }
    start(name, flags);
    documentContent(*value);
    m_writer->writeEndElement();
}

// Falls back to the number when there is no name: with three values, ordinal 1 gives valueNames[1]
// and ordinal 3 gives the text 3. The type may be null, since writeEnumList passes the list's item
// type as it is.
QString XmlSerializer::enumText(int ordinal, const TypeInfo* enumType) {
    if (enumType && ordinal >= 0 && ordinal < enumType->valueCount)
        return QString::fromUtf8(enumType->valueNames[ordinal]);
    return QString::number(ordinal);
}

void XmlSerializer::writeEnum(QStringView name, int ordinal, const TypeInfo& enumType,
                              std::uint32_t flags, bool specified) {
    simple(name, enumText(ordinal, &enumType), flags, specified);
}

// Takes the first name found: the ArrayItemName option registered for the owner's member, the item
// type's xsName, its registered wire name, its plain type name, and last the member's own name.
QString XmlSerializer::itemName(QStringView member, const TypeInfo& listType) const {
    if (m_owner) {
        const QString options = m_registry.externalPropOptions(*m_owner, member.toString());
        const QString item = SoapOptions::value(options, u"ArrayItemName");
        if (!item.isEmpty())
            return item;
    }
    if (const TypeInfo* item = listType.item) {
        if (item->xsName)
            return QString::fromUtf8(item->xsName);
        if (const auto e = m_registry.entry(*item))
            return e->wireName();
        return QString::fromUtf8(item->name);
    }
    return member.toString();
}

// Items inside a wrapper take the list type's namespace, while the wrapper takes its owner's.
// IsUnqualified affects the wrapper alone.
QString XmlSerializer::listNamespace(const TypeInfo& listType) const {
    const auto e = m_registry.entry(listType);
    return e ? e->nameSpace : m_ownerNamespace;
}

void XmlSerializer::writeObjects(QStringView name, const std::vector<const Remotable*>& items,
                                 const TypeInfo& listType, std::uint32_t flags, bool specified) {
    if (skip(flags, specified))
        return;
    const QString item = itemName(name, listType);
    // Without a wrapper an empty list leaves no trace, even when nillable. A null item becomes nil
    // whatever the flags, so the number of elements still matches the list.
    if (flags & IsUnbounded) {
        for (const Remotable* object : items) {
            if (!object) {
                nil(item, flags);
                continue;
            }
            start(item, flags);
            objectContent(*object);
            m_writer->writeEndElement();
        }
        return;
    }
    if (items.empty() && (flags & IsNillable)) {
        nil(name, flags);
        return;
    }
    start(name, flags);
    const QString itemNamespace = listNamespace(listType);
    for (const Remotable* object : items) {
        if (!object) {
            // Written out instead of calling nil(), which would use the member's namespace rather
            // than the list's.
            m_writer->writeEmptyElement(itemNamespace, item);
            m_writer->writeAttribute(xsiNamespace(), QStringLiteral("nil"), QStringLiteral("true"));
            continue;
        }
        m_writer->writeStartElement(itemNamespace, item);
        objectContent(*object);
        m_writer->writeEndElement();
    }
    m_writer->writeEndElement();
}

void XmlSerializer::writeTexts(QStringView name, const QStringList& items, const TypeInfo& listType,
                               std::uint32_t flags, bool specified) {
    if (skip(flags, specified))
        return;
    const QString item = itemName(name, listType);
    if (flags & IsUnbounded) {
        for (const QString& text : items)
            simple(item, text, flags & ~IsOptional, true);
        return;
    }
    if (items.isEmpty() && (flags & IsNillable)) {
        nil(name, flags);
        return;
    }
    start(name, flags);
    const QString itemNamespace = listNamespace(listType);
    for (const QString& text : items)
        m_writer->writeTextElement(itemNamespace, item, text);
    m_writer->writeEndElement();
}

void XmlSerializer::writeList(QStringView name, const QList<QString>& items,
                              const TypeInfo& listType, std::uint32_t flags, bool specified) {
    writeTexts(name, items, listType, flags, specified);
}

// Numbers become text first so that these lists share the wrapper, nil and naming rules of
// writeTexts.
void XmlSerializer::writeList(QStringView name, const QList<qint32>& items,
                              const TypeInfo& listType, std::uint32_t flags, bool specified) {
    QStringList texts;
    for (qint32 v : items)
        texts.append(QString::number(v));
    writeTexts(name, texts, listType, flags, specified);
}

void XmlSerializer::writeList(QStringView name, const QList<qint64>& items,
                              const TypeInfo& listType, std::uint32_t flags, bool specified) {
    QStringList texts;
    for (qint64 v : items)
        texts.append(QString::number(v));
    writeTexts(name, texts, listType, flags, specified);
}

void XmlSerializer::writeList(QStringView name, const QList<QVariant>& items,
                              const TypeInfo& listType, std::uint32_t flags, bool specified) {
    QStringList texts;
    for (const QVariant& v : items)
        texts.append(v.toString());
    writeTexts(name, texts, listType, flags, specified);
}

void XmlSerializer::writeBytes(QStringView name, const QByteArray& value, std::uint32_t flags,
                               bool specified) {
    if (skip(flags, specified))
        return;
    if (value.isEmpty() && (flags & IsNillable)) {
        nil(name, flags);
        return;
    }
    // Base64 is pure ASCII, so the Latin-1 conversion loses nothing: the bytes 4D 61 6E become
    // TWFu.
    simple(name, QString::fromLatin1(value.toBase64()), flags, specified);
}

} // namespace norva::platform::soap
