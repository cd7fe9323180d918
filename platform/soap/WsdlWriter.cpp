/*
 * Turns one registered interface into WSDL text in two stages: it first gathers the types the unit
 * and the operations need, grouped by namespace, then writes schemas, messages, port type and
 * binding through one shared stream writer. Gathering must be finished before any output, because
 * the prefixes are declared on the root element while the type names that use them are written
 * later as plain attribute text. The binding style, read once at the start, decides the wrapper
 * elements, the message parts and the encoding. Sections refer to each other by names that several
 * methods build separately, so a naming change must be made in all of them.
 */
#include "platform/soap/WsdlWriter.h"

#include "platform/soap/Remotable.h"
#include "platform/soap/SoapOptions.h"
#include "platform/soap/XmlSerializer.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamWriter>

#include <map>
#include <vector>

namespace norva::platform::soap {

namespace {

// XML namespaces are matched character by character, so these must stay exactly as the standards
// spell them. They identify vocabularies; nothing is fetched from them here.
const QString xsNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString wsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString soapNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");
const QString encodingNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
// Identifies SOAP over HTTP as the binding's transport; it is not the endpoint of a service.
const QString httpTransport = QStringLiteral("http://schemas.xmlsoap.org/soap/http");

// Simple types are compared by name: a module has its own copies of the run time's constants.
bool isSimple(const TypeInfo* type, const char* xsName) {
    return type && type->kind == TypeKind::Simple && qstrcmp(type->xsName, xsName) == 0;
}

// One publication: the types an interface needs, grouped by namespace, and the writing.
class Publication {
public:
    // Keeps references only, so the registries, the interface and the entry must outlive the
    // object.
    Publication(const InvokableRegistry& interfaces, const RemotableClassRegistry& types,
                const InterfaceInfo& intf, const InvokableRegistry::InterfaceEntry& entry)
        : m_interfaces(interfaces)
        , m_types(types)
        , m_intf(intf)
        , m_entry(entry) {}

    // Call it once per object: the maps and sets it fills are not cleared for a second run.
    QString write();

private:
    void collectUnit();
    void collect(const TypeInfo* type);
    // The element class of a pair stands for its member class: same wire name, no members.
    bool isElementClass(const TypeInfo& type, const RemotableClassRegistry::TypeEntry& e) const;
    QString prefix(const QString& nameSpace);
    QString typeName(const TypeInfo* type);
    QString itemName(const TypeInfo& list) const;
    void writeSchema(const QString& nameSpace);
    void writeClass(const TypeInfo& type, const RemotableClassRegistry::TypeEntry& e);
    void writeList(const TypeInfo& list, const QString& item);
    void writeSimple(const TypeInfo& type);
    // One element of a sequence; `item` overrides the item name of a list.
    void writeElement(const QString& name, const TypeInfo* type, unsigned flags,
                      const QString& item, bool optional);
    void writeOperationElements(const OperationInfo& op);
    void writeMessages(const OperationInfo& op);
    void writePortType();
    void writeBinding();
    QString resultName(const OperationInfo& op) const;
    const InvokableRegistry::ParamEntry* paramEntry(const OperationInfo& op,
                                                    const QString& name) const;

    const InvokableRegistry& m_interfaces;
    const RemotableClassRegistry& m_types;
    const InterfaceInfo& m_intf;
    const InvokableRegistry::InterfaceEntry& m_entry;
    // Set first in write(), since the result names, schemas, messages and binding all branch on
    // it.
    bool m_document = false;
    // Points to a local of write(), so the other write methods may run only while write() is
    // running.
    QXmlStreamWriter* m_w = nullptr;
    // Types already visited, by address; this is also what ends the recursion in collect().
    QSet<const TypeInfo*> m_seen;
    // Holds only types that have a registry entry, which lets writeSchema dereference the entry
    // without a test. The map is sorted, so schemas and generated prefixes follow the order of the
    // namespaces.
    std::map<QString, std::vector<const TypeInfo*>> m_byNamespace;
    // Generated prefixes by namespace; xs and tns are fixed and not kept here.
    QHash<QString, QString> m_prefixes;
    // Registered methods by operation name, the source of parameter flags and of parameter and
    // return options.
    QHash<QString, InvokableRegistry::MethodEntry> m_methods;
    QSet<QString> m_operationElements; // document style: the operations' wrapper elements
};

// Gives a namespace its prefix, making one at first sight: with an empty map the size 0 gives q1,
// the next new namespace gets q2. write() calls this for every collected namespace ahead of the
// root element, since a prefix first made later would go undeclared.
QString Publication::prefix(const QString& nameSpace) {
    if (nameSpace == xsNs)
        return QStringLiteral("xs");
    if (nameSpace == m_entry.nameSpace)
        return QStringLiteral("tns");
    auto it = m_prefixes.find(nameSpace);
    if (it == m_prefixes.end())
        it = m_prefixes.insert(nameSpace, QStringLiteral("q%1").arg(m_prefixes.size() + 1));
    return it.value();
}

void Publication::collectUnit() {
    // Every type the unit registered, also those no operation names.
    for (const auto& e : m_types.entries()) {
        // Units are compared by the address of the name text, not by its characters.
        if (e.type->unit == m_intf.unit)
            collect(e.type);
    }
}

// Walks base, list item and members depth first, so whatever can be reached from the starting type
// is gathered too.
void Publication::collect(const TypeInfo* type) {
    // Simple types are built into XML Schema and Remotable is only the common root class, so
    // neither needs a definition.
    if (!type || type->kind == TypeKind::Simple || type == &Remotable::staticTypeInfo ||
        m_seen.contains(type))
        return;
    // Marked before the recursion: a class with a member of its own type would otherwise recurse
    // without end.
    m_seen.insert(type);
    // A type without an entry has no namespace to be filed under, yet the walk goes on: an
    // unregistered list of a registered class still brings in the class.
    if (const auto e = m_types.entry(*type))
        m_byNamespace[e->nameSpace].push_back(type);
    collect(type->base);
    collect(type->item);
    for (int i = 0; i < type->memberCount; ++i)
        collect(type->members[i].type);
}

// Such a class would only repeat its base's definition. Skipping it loses nothing, because
// collect() files the base as well and typeName() gives the same name for both.
bool Publication::isElementClass(const TypeInfo& type,
                                 const RemotableClassRegistry::TypeEntry& e) const {
    if (!type.base || type.memberCount > 0)
        return false;
    const auto base = m_types.entry(*type.base);
    return base && base->nameSpace == e.nameSpace && base->wireName() == e.wireName();
}

// Empty for a type that is neither simple nor registered. writeElement avoids this for lists by
// describing an unregistered one in place.
QString Publication::typeName(const TypeInfo* type) {
    if (type->kind == TypeKind::Simple)
        return QStringLiteral("xs:") + QString::fromUtf8(type->xsName);
    const auto e = m_types.entry(*type);
    if (!e)
        return QString();
    return prefix(e->nameSpace) + u':' + e->wireName();
}

// A list of xs:string has items named "string", a list of a registered class uses the wire name of
// the class, and an unregistered item type falls back to its own name.
QString Publication::itemName(const TypeInfo& list) const {
    const TypeInfo* item = list.item;
    if (item->kind == TypeKind::Simple)
        return QString::fromUtf8(item->xsName);
    const auto e = m_types.entry(*item);
    return e ? e->wireName() : QString::fromUtf8(item->name);
}

void Publication::writeElement(const QString& name, const TypeInfo* type, unsigned flags,
                               const QString& item, bool optional) {
    if (flags & IsRef) {
        // An embedded document: any element in the member's place.
        m_w->writeEmptyElement(xsNs, QStringLiteral("any"));
        m_w->writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
        // With lax, a validator checks the content only where it knows a declaration for it. The
        // member's own name does not appear in the schema.
        m_w->writeAttribute(QStringLiteral("processContents"), QStringLiteral("lax"));
        return;
    }
    const bool isList = type->kind == TypeKind::List;
    // Bytes travel as one base64 text, not as one element per item, so they are kept out of the
    // list handling below.
    const bool isBytes = isList && isSimple(type->item, "unsignedByte");
    // An unbounded list has no wrapper: the element itself repeats under the item name, and the
    // member's name is left out.
    const bool unbounded = isList && !isBytes && (flags & IsUnbounded);
    const QString items = item.isEmpty() && isList ? itemName(*type) : item;
    // A list is described in place if it has no registered type, or if its item name differs from
    // the one the registered type declares. A registered list of strings declares "string"; with
    // an ArrayItemName of "code" a reference to it would promise the wrong items, so a type with
    // "code" is written here.
    const bool inlineList =
        isList && !isBytes && !unbounded && (!m_types.entry(*type) || items != itemName(*type));
    m_w->writeStartElement(xsNs, QStringLiteral("element"));
    m_w->writeAttribute(QStringLiteral("name"), unbounded ? items : name);
    if (optional || (flags & IsOptional))
        m_w->writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
    if (unbounded)
        m_w->writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
    if (flags & IsNillable)
        m_w->writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
    // Overrides, for this element, the qualified default that writeSchema sets on the whole
    // schema.
    if (flags & IsUnqualified)
        m_w->writeAttribute(QStringLiteral("form"), QStringLiteral("unqualified"));
    // This choice comes last because writeList opens a child element, after which the element can
    // take no more attributes. A registered byte list reaches the third branch and refers to its
    // own simpleType.
    if (isBytes && !m_types.entry(*type))
        m_w->writeAttribute(QStringLiteral("type"), QStringLiteral("xs:base64Binary"));
    else if (unbounded)
        m_w->writeAttribute(QStringLiteral("type"), typeName(type->item));
    else if (!inlineList)
        m_w->writeAttribute(QStringLiteral("type"), typeName(type));
    else
        writeList(*type, items);
    m_w->writeEndElement();
}

// Writes an anonymous type into the element the caller has open. Keep it in step with the named
// list types in writeSchema, which differ only in having a name and the default item name.
void Publication::writeList(const TypeInfo& list, const QString& item) {
    m_w->writeStartElement(xsNs, QStringLiteral("complexType"));
    m_w->writeStartElement(xsNs, QStringLiteral("sequence"));
    m_w->writeStartElement(xsNs, QStringLiteral("element"));
    m_w->writeAttribute(QStringLiteral("name"), item);
    m_w->writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
    m_w->writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
    const TypeKind kind = list.item->kind;
    // Items may be nil for classes, strings and anyType; a list of int gets no nillable.
    if (kind == TypeKind::Class || isSimple(list.item, "string") || isSimple(list.item, "anyType"))
        m_w->writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
    m_w->writeAttribute(QStringLiteral("type"), typeName(list.item));
    m_w->writeEndElement();
    m_w->writeEndElement();
    m_w->writeEndElement();
}

// Fills a simpleType element that the caller opens and closes. Enumeration values restrict
// xs:string, while a registered byte list restricts xs:base64Binary.
void Publication::writeSimple(const TypeInfo& type) {
    m_w->writeStartElement(xsNs, QStringLiteral("restriction"));
    const bool bytes = type.kind == TypeKind::List;
    m_w->writeAttribute(QStringLiteral("base"),
                        bytes ? QStringLiteral("xs:base64Binary") : QStringLiteral("xs:string"));
    for (int i = 0; i < type.valueCount; ++i) {
        m_w->writeEmptyElement(xsNs, QStringLiteral("enumeration"));
        m_w->writeAttribute(QStringLiteral("value"), QString::fromUtf8(type.valueNames[i]));
    }
    m_w->writeEndElement();
}

// Writes the complex type, then a global element of the same name that refers to it. Only the
// type's own members are listed; those of a registered base come in through the extension.
void Publication::writeClass(const TypeInfo& type, const RemotableClassRegistry::TypeEntry& e) {
    m_w->writeStartElement(xsNs, QStringLiteral("complexType"));
    m_w->writeAttribute(QStringLiteral("name"), e.wireName());
    // An extension has to name its base, so a base without an entry counts as none, and so does
    // Remotable.
    const bool derived = type.base && type.base != &Remotable::staticTypeInfo &&
                         m_types.entry(*type.base).has_value();
    if (derived) {
        m_w->writeStartElement(xsNs, QStringLiteral("complexContent"));
        m_w->writeStartElement(xsNs, QStringLiteral("extension"));
        m_w->writeAttribute(QStringLiteral("base"), typeName(type.base));
    }
    m_w->writeStartElement(xsNs, QStringLiteral("sequence"));
    for (int i = 0; i < type.memberCount; ++i) {
        const MemberInfo& m = type.members[i];
        const QString name = QString::fromUtf8(m.name);
        const QString options = m_types.externalPropOptions(type, name);
        // The item name can be set per member, through options held by the type registry and not
        // by the member itself.
        writeElement(name, m.type, m.flags, SoapOptions::value(options, u"ArrayItemName"), false);
    }
    m_w->writeEndElement();
    if (derived) {
        m_w->writeEndElement();
        m_w->writeEndElement();
    }
    m_w->writeEndElement();
    // An ASMX service may name a type like an operation: the operation's element keeps the name.
    if (e.nameSpace == m_entry.nameSpace && m_operationElements.contains(e.wireName()))
        return;
    m_w->writeEmptyElement(xsNs, QStringLiteral("element"));
    m_w->writeAttribute(QStringLiteral("name"), e.wireName());
    m_w->writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
    m_w->writeAttribute(QStringLiteral("type"), typeName(&type));
}

void Publication::writeSchema(const QString& nameSpace) {
    m_w->writeStartElement(xsNs, QStringLiteral("schema"));
    m_w->writeAttribute(QStringLiteral("targetNamespace"), nameSpace);
    m_w->writeAttribute(QStringLiteral("elementFormDefault"), QStringLiteral("qualified"));
    // Imports each other collected namespace without checking whether this schema refers to it. An
    // unneeded import is still valid, while a reference without its import is not.
    for (const auto& [other, types] : m_byNamespace) {
        if (other != nameSpace) {
            m_w->writeEmptyElement(xsNs, QStringLiteral("import"));
            m_w->writeAttribute(QStringLiteral("namespace"), other);
        }
    }
    // The wrappers belong in the interface's namespace, where the tns: references in writeMessages
    // look for them.
    if (nameSpace == m_entry.nameSpace && m_document) {
        for (int i = 0; i < m_intf.operationCount; ++i)
            writeOperationElements(m_intf.operations[i]);
    }
    QSet<QString> written;
    // The caller passes a key of this same map, so the lookup finds its entry and adds nothing
    // while the caller is looping over the map.
    for (const TypeInfo* type : m_byNamespace[nameSpace]) {
        const auto e = m_types.entry(*type);
        // A schema may define a name only once, so the first collected type with a wire name wins
        // and later ones are dropped. Element classes are passed over before the name is recorded;
        // otherwise one collected ahead of its base would keep the base from being written.
        if ((type->kind == TypeKind::Class && isElementClass(*type, *e)) ||
            written.contains(e->wireName()))
            continue;
        written.insert(e->wireName());
        const bool bytes = type->kind == TypeKind::List && isSimple(type->item, "unsignedByte");
        if (type->kind == TypeKind::Class) {
            writeClass(*type, *e);
        } else if (type->kind == TypeKind::List && !bytes) {
            m_w->writeStartElement(xsNs, QStringLiteral("complexType"));
            m_w->writeAttribute(QStringLiteral("name"), e->wireName());
            m_w->writeStartElement(xsNs, QStringLiteral("sequence"));
            m_w->writeStartElement(xsNs, QStringLiteral("element"));
            m_w->writeAttribute(QStringLiteral("name"), itemName(*type));
            m_w->writeAttribute(QStringLiteral("minOccurs"), QStringLiteral("0"));
            m_w->writeAttribute(QStringLiteral("maxOccurs"), QStringLiteral("unbounded"));
            if (type->item->kind == TypeKind::Class || isSimple(type->item, "string") ||
                isSimple(type->item, "anyType"))
                m_w->writeAttribute(QStringLiteral("nillable"), QStringLiteral("true"));
            m_w->writeAttribute(QStringLiteral("type"), typeName(type->item));
            m_w->writeEndElement();
            m_w->writeEndElement();
            m_w->writeEndElement();
        } else {
            m_w->writeStartElement(xsNs, QStringLiteral("simpleType"));
            m_w->writeAttribute(QStringLiteral("name"), e->wireName());
            writeSimple(*type);
            m_w->writeEndElement();
        }
    }
    m_w->writeEndElement();
}

// Null when the registry has no such method or parameter. The pointer leads into m_methods, which
// must not change while it is in use.
const InvokableRegistry::ParamEntry* Publication::paramEntry(const OperationInfo& op,
                                                             const QString& name) const {
    const auto it = m_methods.constFind(QString::fromUtf8(op.name));
    if (it == m_methods.constEnd())
        return nullptr;
    for (const auto& p : it->params) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

// A registered ReturnName wins. Without one, the result of an operation Add is called "AddResult"
// in document style and "return" in rpc style.
QString Publication::resultName(const OperationInfo& op) const {
    const auto it = m_methods.constFind(QString::fromUtf8(op.name));
    const QString name = it == m_methods.constEnd()
                             ? QString()
                             : SoapOptions::value(it->returnOptions, u"ReturnName");
    if (!name.isEmpty())
        return name;
    return m_document ? QString::fromUtf8(op.name) + QStringLiteral("Result")
                      : QStringLiteral("return");
}

void Publication::writeOperationElements(const OperationInfo& op) {
    // Document/literal wrappers: the operation's element holds its parameters, the response
    // element its result.
    const QString name = QString::fromUtf8(op.name);
    // Both elements are written even if the operation has no parameters or no result, then with an
    // empty sequence, because writeMessages refers to both.
    for (const bool response : {false, true}) {
        m_w->writeStartElement(xsNs, QStringLiteral("element"));
        m_w->writeAttribute(QStringLiteral("name"),
                            response ? name + QStringLiteral("Response") : name);
        m_w->writeStartElement(xsNs, QStringLiteral("complexType"));
        m_w->writeStartElement(xsNs, QStringLiteral("sequence"));
        const auto param = [&](const QString& paramName, const TypeInfo* type) {
            const auto* p = paramEntry(op, paramName);
            // Only these two flags are taken over. Leaving out the unbounded flag keeps a list
            // parameter inside an element of its own name. The final true makes each parameter
            // optional, with minOccurs 0.
            const unsigned flags = p ? (p->flags & (IsNillable | IsUnqualified)) : 0;
            writeElement(paramName, type, flags,
                         p ? SoapOptions::value(p->options, u"ArrayItemName") : QString(), true);
        };
        if (!response) {
            for (int i = 0; i < op.paramCount; ++i)
                param(QString::fromUtf8(op.params[i].name), op.params[i].type);
        } else if (op.result) {
            // The result uses the same lookup, so flags and an item name apply to it only if the
            // method has a parameter entry under the result's name.
            param(resultName(op), op.result);
        }
        m_w->writeEndElement();
        m_w->writeEndElement();
        m_w->writeEndElement();
    }
}

// Operation Add of interface IMath gives IMath_Add_InputMessage and IMath_Add_OutputMessage.
// writePortType builds these names again for its references, so both must change together.
void Publication::writeMessages(const OperationInfo& op) {
    const QString name = QString::fromUtf8(op.name);
    const QString base = QString::fromUtf8(m_intf.name) + u'_' + name;
    for (const bool response : {false, true}) {
        m_w->writeStartElement(wsdlNs, QStringLiteral("message"));
        m_w->writeAttribute(
            QStringLiteral("name"),
            base + (response ? QStringLiteral("_OutputMessage") : QStringLiteral("_InputMessage")));
        // Document style has a single part that points at the wrapper element, leaving the
        // parameters to the schema. In rpc style each parameter is a part with a type, and an
        // operation without a result has an output message without parts.
        if (m_document) {
            m_w->writeEmptyElement(wsdlNs, QStringLiteral("part"));
            m_w->writeAttribute(QStringLiteral("name"), QStringLiteral("parameters"));
            m_w->writeAttribute(QStringLiteral("element"),
                                QStringLiteral("tns:") + name +
                                    (response ? QStringLiteral("Response") : QString()));
        } else {
            const auto part = [&](const QString& partName, const TypeInfo* type) {
                m_w->writeEmptyElement(wsdlNs, QStringLiteral("part"));
                m_w->writeAttribute(QStringLiteral("name"), partName);
                m_w->writeAttribute(QStringLiteral("type"), typeName(type));
            };
            if (!response) {
                for (int i = 0; i < op.paramCount; ++i)
                    part(QString::fromUtf8(op.params[i].name), op.params[i].type);
            } else if (op.result) {
                part(resultName(op), op.result);
            }
        }
        m_w->writeEndElement();
    }
}

void Publication::writePortType() {
    m_w->writeStartElement(wsdlNs, QStringLiteral("portType"));
    m_w->writeAttribute(QStringLiteral("name"), QString::fromUtf8(m_intf.name));
    for (int i = 0; i < m_intf.operationCount; ++i) {
        const QString name = QString::fromUtf8(m_intf.operations[i].name);
        const QString base = QStringLiteral("tns:") + QString::fromUtf8(m_intf.name) + u'_' + name;
        m_w->writeStartElement(wsdlNs, QStringLiteral("operation"));
        m_w->writeAttribute(QStringLiteral("name"), name);
        m_w->writeEmptyElement(wsdlNs, QStringLiteral("input"));
        m_w->writeAttribute(QStringLiteral("message"), base + QStringLiteral("_InputMessage"));
        // Written for operations without a result too, so each operation is request and response,
        // never one-way.
        m_w->writeEmptyElement(wsdlNs, QStringLiteral("output"));
        m_w->writeAttribute(QStringLiteral("message"), base + QStringLiteral("_OutputMessage"));
        m_w->writeEndElement();
    }
    m_w->writeEndElement();
}

// Ties the port type to SOAP over HTTP. The type reference must equal the name written by
// writePortType, and the operations must carry the same names as there.
void Publication::writeBinding() {
    const QString intfName = QString::fromUtf8(m_intf.name);
    m_w->writeStartElement(wsdlNs, QStringLiteral("binding"));
    m_w->writeAttribute(QStringLiteral("name"), intfName + QStringLiteral("Binding"));
    m_w->writeAttribute(QStringLiteral("type"), QStringLiteral("tns:") + intfName);
    m_w->writeEmptyElement(soapNs, QStringLiteral("binding"));
    m_w->writeAttribute(QStringLiteral("style"),
                        m_document ? QStringLiteral("document") : QStringLiteral("rpc"));
    m_w->writeAttribute(QStringLiteral("transport"), httpTransport);
    for (int i = 0; i < m_intf.operationCount; ++i) {
        const QString name = QString::fromUtf8(m_intf.operations[i].name);
        m_w->writeStartElement(wsdlNs, QStringLiteral("operation"));
        m_w->writeAttribute(QStringLiteral("name"), name);
        m_w->writeEmptyElement(soapNs, QStringLiteral("operation"));
        m_w->writeAttribute(QStringLiteral("soapAction"), m_interfaces.soapAction(m_intf, name));
        m_w->writeAttribute(QStringLiteral("style"),
                            m_document ? QStringLiteral("document") : QStringLiteral("rpc"));
        for (const char* direction : {"input", "output"}) {
            m_w->writeStartElement(wsdlNs, QString::fromUtf8(direction));
            m_w->writeEmptyElement(soapNs, QStringLiteral("body"));
            if (m_document) {
                m_w->writeAttribute(QStringLiteral("use"), QStringLiteral("literal"));
            } else {
                // An rpc body has no schema element to supply its namespace, so it is stated here;
                // in document style the wrapper element already has one.
                m_w->writeAttribute(QStringLiteral("use"), QStringLiteral("encoded"));
                m_w->writeAttribute(QStringLiteral("namespace"), m_entry.nameSpace);
                m_w->writeAttribute(QStringLiteral("encodingStyle"), encodingNs);
            }
            m_w->writeEndElement();
        }
        m_w->writeEndElement();
    }
    m_w->writeEndElement();
}

QString Publication::write() {
    m_document = m_entry.options & DocumentStyle;
    for (const auto& m : m_interfaces.methods(m_intf))
        m_methods.insert(m.name, m);
    // The set stays empty in rpc style, so no class then loses its global element to an operation.
    for (int i = 0; m_document && i < m_intf.operationCount; ++i) {
        const QString name = QString::fromUtf8(m_intf.operations[i].name);
        m_operationElements << name << name + QStringLiteral("Response");
    }
    // The unit's types are collected ahead of those the operations reach, so they come first
    // within a namespace and win if two types share a wire name.
    collectUnit();
    for (int i = 0; i < m_intf.operationCount; ++i) {
        const OperationInfo& op = m_intf.operations[i];
        for (int p = 0; p < op.paramCount; ++p)
            collect(op.params[p].type);
        collect(op.result);
    }
    // The bare lookup creates an empty group: the wrapper elements need a schema for the
    // interface's namespace even if no collected type belongs to it.
    if (m_document)
        m_byNamespace[m_entry.nameSpace];
    for (const auto& [nameSpace, types] : m_byNamespace)
        prefix(nameSpace);

    QString out;
    QXmlStreamWriter w(&out);
    m_w = &w;
    w.setAutoFormatting(true);
    w.writeStartDocument();
    // Declared before the first element is started, so the writer puts them all on definitions. It
    // does not look for prefixes inside attribute values such as "q1:Order", so each one used
    // there must be declared by hand.
    w.writeNamespace(wsdlNs, QStringLiteral("wsdl"));
    w.writeNamespace(soapNs, QStringLiteral("soap"));
    w.writeNamespace(xsNs, QStringLiteral("xs"));
    w.writeNamespace(m_entry.nameSpace, QStringLiteral("tns"));
    for (auto it = m_prefixes.cbegin(); it != m_prefixes.cend(); ++it)
        w.writeNamespace(it.key(), it.value());
    w.writeStartElement(wsdlNs, QStringLiteral("definitions"));
    w.writeAttribute(QStringLiteral("name"), QString::fromUtf8(m_intf.name));
    w.writeAttribute(QStringLiteral("targetNamespace"), m_entry.nameSpace);
    w.writeStartElement(wsdlNs, QStringLiteral("types"));
    for (const auto& [nameSpace, types] : m_byNamespace)
        writeSchema(nameSpace);
    w.writeEndElement();
    for (int i = 0; i < m_intf.operationCount; ++i)
        writeMessages(m_intf.operations[i]);
    writePortType();
    writeBinding();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

} // namespace

// Both registries are kept by reference and must outlive the writer.
WsdlWriter::WsdlWriter(const InvokableRegistry& interfaces, const RemotableClassRegistry& types)
    : m_interfaces(interfaces)
    , m_types(types) {}

QString WsdlWriter::wsdl(const InterfaceInfo& intf) const {
    const auto entry = m_interfaces.entry(intf);
    if (!entry)
        return QString();
    // The local entry stays alive while the temporary object refers to it. A new object for each
    // call means that no types or prefixes carry over from another interface.
    return Publication(m_interfaces, m_types, intf, *entry).write();
}

} // namespace norva::platform::soap
