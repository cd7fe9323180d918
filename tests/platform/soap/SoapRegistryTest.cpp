/*
 * Checks the two SOAP registries, one for types by wire name and one for interfaces by GUID, and
 * the value types used with them. One rule runs through the registry tests: the first registration
 * wins, and a repeat is ignored, whether it comes before a lookup, after one, in a batch or while
 * other threads read. Registrations refer to constant descriptions, and lookups are compared by
 * address, so two descriptions with equal text remain different. The remaining tests cover option
 * lists, decimals, date-times and XML parsing, and need no registry.
 */
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableClassRegistry.h"
#include "platform/soap/SoapOptions.h"
#include "platform/soap/XSDateTime.h"
#include "platform/soap/XSDecimal.h"
#include "platform/soap/XmlDocument.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <atomic>
#include <thread>
#include <vector>

using namespace norva::platform::soap;

namespace {

// These descriptions have static storage because the registries hand back their addresses.
// memberClass and laterUnitsClass share a name but belong to different units, which shows that
// identity does not depend on the name.
constexpr TypeInfo memberClass{"Ponto2", "UnitA", TypeKind::Class};
// Refers to memberClass, and is registered under the same wire name, so the two compete in
// lookups.
constexpr TypeInfo elementClass{"Ponto", "UnitA", TypeKind::Class, &memberClass};
constexpr TypeInfo laterUnitsClass{"Ponto2", "UnitB", TypeKind::Class};
constexpr TypeInfo renamed{"Interno", "UnitA", TypeKind::Class};
// A list description: the fourth value is null and the fifth points to the class of its items.
constexpr TypeInfo listType{"ArrayOfPonto", "UnitA", TypeKind::List, nullptr, &memberClass};
constexpr InterfaceInfo first{
    "IServico", "UnitA",
    QUuid(0x5B2B023Fu, 0xCFF0, 0x626F, 0x90, 0x7F, 0x64, 0x61, 0xA5, 0xC8, 0xAB, 0x92)};
// Shares the GUID of the first interface, so only the order of registration decides which one a
// GUID lookup returns.
constexpr InterfaceInfo sameGuid{"IServico", "UnitB", first.guid};

const QString ns = QStringLiteral("http://example.org/ns");

} // namespace

TEST(RemotableClassRegistry, WireNameLookupReturnsTheFirstMatchingRegistration) {
    RemotableClassRegistry r;
    // The third argument is the type's own name and the fourth an external name. This type
    // therefore goes by Ponto on the wire, the name that the next two registrations also claim.
    r.RegisterXSClass(memberClass, ns, QStringLiteral("Ponto2"), QStringLiteral("Ponto"));
    r.RegisterXSClass(elementClass, ns, QStringLiteral("Ponto"));
    r.RegisterXSClass(laterUnitsClass, ns, QStringLiteral("Ponto2"), QStringLiteral("Ponto"));
    r.RegisterXSClass(renamed, ns, QStringLiteral("Interno"), QStringLiteral("Externo"));

    EXPECT_EQ(r.typeByXSName(ns, QStringLiteral("Ponto")), &memberClass);
    // An external name hides the own name on the wire.
    EXPECT_EQ(r.typeByXSName(ns, QStringLiteral("Ponto2")), nullptr);
    EXPECT_EQ(r.typeByXSName(ns, QStringLiteral("Interno")), nullptr);
    EXPECT_EQ(r.typeByXSName(ns, QStringLiteral("Externo")), &renamed);
    // Namespace is part of the key.
    EXPECT_EQ(r.typeByXSName(QStringLiteral("urn:other"), QStringLiteral("Ponto")), nullptr);
    // A type that loses the lookup by name keeps its entry and can still be reached through its
    // description.
    EXPECT_EQ(r.entry(elementClass)->wireName(), QStringLiteral("Ponto"));
}

TEST(RemotableClassRegistry, RepeatingATypeUnderTheSameNameChangesNothing) {
    RemotableClassRegistry r;
    r.RegisterXSClass(memberClass, ns, QStringLiteral("Ponto2"), QStringLiteral("Ponto"));
    // The type is already registered in this namespace under the same own name, so the whole call
    // is dropped, including the new external name.
    r.RegisterXSClass(memberClass, ns, QStringLiteral("Ponto2"), QStringLiteral("Outro"));
    r.RegisterXSInfo(listType, ns, QStringLiteral("ArrayOfPonto"));
    r.RegisterXSInfo(listType, ns, QStringLiteral("ArrayOfPonto"));
    r.RegisterExternalPropName(memberClass, QStringLiteral("Itens"),
                               QStringLiteral("[ArrayItemName=\"A\"]"));
    // Options given to a member follow the same rule: the first text stays.
    r.RegisterExternalPropName(memberClass, QStringLiteral("Itens"),
                               QStringLiteral("[ArrayItemName=\"B\"]"));

    // Two entries remain from four registrations: the class and the list. Member options are
    // counted separately and add no entry.
    EXPECT_EQ(r.entries().size(), 2u);
    EXPECT_EQ(r.entry(memberClass)->externalName, QStringLiteral("Ponto"));
    EXPECT_EQ(r.typeByXSName(ns, QStringLiteral("Outro")), nullptr);
    EXPECT_EQ(r.externalPropOptions(memberClass, QStringLiteral("Itens")),
              QStringLiteral("[ArrayItemName=\"A\"]"));
    const auto c = r.counts(QStringLiteral("UnitA"));
    EXPECT_EQ(c.classes, 1);
    EXPECT_EQ(c.xsInfos, 1);
    EXPECT_EQ(c.memberOptions, 1);
}

TEST(RemotableClassRegistry, ClearEmptiesEverythingAndAllowsRegisteringAgain) {
    RemotableClassRegistry r;
    r.RegisterXSClass(memberClass, ns, QStringLiteral("Ponto2"), QStringLiteral("Ponto"));
    r.clear();
    EXPECT_EQ(r.typeByXSName(ns, QStringLiteral("Ponto")), nullptr);
    EXPECT_EQ(r.counts().total(), 0);
    // A different class takes the same wire name this time. If clear left anything of the first
    // one in the index, the lookup would still return memberClass.
    r.RegisterXSClass(elementClass, ns, QStringLiteral("Ponto"));
    EXPECT_EQ(r.typeByXSName(ns, QStringLiteral("Ponto")), &elementClass);
}

TEST(RemotableClassRegistry, RegistrationsAfterALookupFollowTheSameRules) {
    RemotableClassRegistry r;
    r.RegisterXSClass(memberClass, ns, QStringLiteral("Ponto2"), QStringLiteral("Ponto"));
    r.RegisterExternalPropName(memberClass, QStringLiteral("Itens"),
                               QStringLiteral("[ArrayItemName=\"A\"]"));
    // This lookup comes before the further registrations so that they have to be added to an index
    // already in use.
    ASSERT_EQ(r.typeByXSName(ns, QStringLiteral("Ponto")), &memberClass);

    // Each batch below lands in indexes that already hold the earlier ones.
    r.RegisterXSClass(laterUnitsClass, ns, QStringLiteral("Ponto2"), QStringLiteral("Ponto"));
    r.RegisterXSClass(memberClass, ns, QStringLiteral("Ponto2"), QStringLiteral("Outro"));
    r.RegisterExternalPropName(memberClass, QStringLiteral("Itens"),
                               QStringLiteral("[ArrayItemName=\"B\"]"));
    EXPECT_EQ(r.typeByXSName(ns, QStringLiteral("Ponto")), &memberClass);
    EXPECT_EQ(r.typeByXSName(ns, QStringLiteral("Outro")), nullptr);
    EXPECT_EQ(r.counts(QStringLiteral("UnitA")).classes, 1);

    // The same type in another namespace is a registration of its own; repeating either one
    // changes nothing.
    r.RegisterXSClass(memberClass, QStringLiteral("urn:other"), QStringLiteral("Ponto2"));
    EXPECT_EQ(r.typeByXSName(QStringLiteral("urn:other"), QStringLiteral("Ponto2")), &memberClass);
    r.RegisterXSClass(memberClass, QStringLiteral("urn:other"), QStringLiteral("Ponto2"));
    // Repeats the first registration without its external name; the earlier external name must
    // survive that as well.
    r.RegisterXSClass(memberClass, ns, QStringLiteral("Ponto2"));
    // The three entries are memberClass in each of the two namespaces and laterUnitsClass in the
    // first.
    EXPECT_EQ(r.entries().size(), 3u);
    EXPECT_EQ(r.entry(memberClass)->externalName, QStringLiteral("Ponto"));
    EXPECT_EQ(r.externalPropOptions(memberClass, QStringLiteral("Itens")),
              QStringLiteral("[ArrayItemName=\"A\"]"));
    // A member without options gives a null string, which callers can tell from an empty one.
    EXPECT_TRUE(r.externalPropOptions(elementClass, QStringLiteral("Itens")).isNull());
    const auto c = r.counts(QStringLiteral("UnitA"));
    EXPECT_EQ(c.classes, 2);
    EXPECT_EQ(c.memberOptions, 1);
    // UnitA has two classes and one member option, UnitB one class: 3 + 1 = 4.
    EXPECT_EQ(r.counts().total(), 4);
}

TEST(Registries, CountUnitsByTheirNameWhereverTheTextLives) {
    // Two copies of one unit name, as two libraries or two translation units may hold them.
    static const char unitCopy1[] = "UnitX";
    // Separate arrays have different addresses even with equal text, so a count that compared
    // pointers would find only one of the two.
    static const char unitCopy2[] = "UnitX";
    static const TypeInfo a{"A", unitCopy1, TypeKind::Class};
    static const TypeInfo b{"B", "UnitY", TypeKind::Class};
    static const TypeInfo c{"C", unitCopy2, TypeKind::Class};
    static const InterfaceInfo i1{"I1", unitCopy1, QUuid()};
    static const InterfaceInfo i2{"I2", unitCopy2, QUuid()};
    RemotableClassRegistry types;
    for (const TypeInfo* t : {&a, &b, &c})
        types.RegisterXSClass(*t, ns, QString::fromUtf8(t->name));
    InvokableRegistry interfaces;
    interfaces.RegisterInterface(i1, ns, QString());
    interfaces.RegisterInterface(i2, ns, QString());

    EXPECT_EQ(types.counts(QStringLiteral("UnitX")).classes, 2);
    EXPECT_EQ(types.counts(QStringLiteral("UnitY")).classes, 1);
    // A unit is matched by its whole name; the beginning of one does not count.
    EXPECT_EQ(types.counts(QStringLiteral("Unit")).classes, 0);
    EXPECT_EQ(interfaces.counts(QStringLiteral("UnitX")).interfaces, 2);
}

TEST(InvokableRegistry, GuidLookupReturnsTheFirstRegisteredInterface) {
    InvokableRegistry r;
    r.RegisterInterface(first, ns, QStringLiteral("utf-8"));
    r.RegisterInterface(sameGuid, QStringLiteral("urn:b"), QStringLiteral("utf-8"));
    // The interface is already known, so neither the new namespace nor the new encoding is taken
    // over, and the number of interfaces stays at two.
    r.RegisterInterface(first, QStringLiteral("urn:again"), QStringLiteral("latin1"));

    EXPECT_EQ(r.interfaceByGuid(first.guid), &first);
    EXPECT_EQ(r.entry(first)->nameSpace, ns);
    EXPECT_EQ(r.entry(sameGuid)->nameSpace, QStringLiteral("urn:b"));
    // A null GUID belongs to no registered interface and finds nothing.
    EXPECT_EQ(r.interfaceByGuid(QUuid()), nullptr);
    EXPECT_EQ(r.interfaces().size(), 2u);
}

TEST(InvokableRegistry, SoapActionReplacesTheOperationName) {
    InvokableRegistry r;
    r.RegisterInterface(first, ns, QStringLiteral("utf-8"));
    r.RegisterInterface(sameGuid, ns, QStringLiteral("utf-8"));
    // The marker is filled in when the action is asked for, so one text serves every operation of
    // the interface.
    r.RegisterDefaultSOAPAction(first, ns + QStringLiteral("/IServico/%operationName%"));
    r.RegisterDefaultSOAPAction(sameGuid, QString());
    EXPECT_EQ(r.soapAction(first, QStringLiteral("Busca")), ns + QStringLiteral("/IServico/Busca"));
    // An empty default action stays empty; the operation name is not used in its place.
    EXPECT_EQ(r.soapAction(sameGuid, QStringLiteral("Busca")), QString());
}

TEST(InvokableRegistry, OperationEntriesKeepTheirOrderAndIgnoreRepeats) {
    InvokableRegistry r;
    r.RegisterInterface(first, ns, QStringLiteral("utf-8"));
    r.RegisterInvokeOptions(first, DocumentStyle);
    // B is registered before A so that a sorted result would fail the order check below.
    r.RegisterMethodInfo(first, QStringLiteral("B"), QString(),
                         QStringLiteral("[ReturnName=\"BResult\"]"), 5);
    r.RegisterParamInfo(first, QStringLiteral("B"), QStringLiteral("x"), QString(), QString(), 4);
    r.RegisterParamInfo(first, QStringLiteral("B"), QStringLiteral("BResult"), QString(),
                        QStringLiteral("[Namespace=\"urn:r\"]"), 4);
    // Repeats parameter x of the same operation, so its options are ignored and the list does not
    // grow.
    r.RegisterParamInfo(first, QStringLiteral("B"), QStringLiteral("x"), QString(),
                        QStringLiteral("ignored"), 0);
    r.RegisterMethodInfo(first, QStringLiteral("A"), QString(),
                         QStringLiteral("[ReturnName=\"AResult\"]"), 5);

    EXPECT_TRUE(r.entry(first)->options & DocumentStyle);
    const auto methods = r.methods(first);
    // ASSERT stops the test here, because indexing a shorter list below would be out of range.
    ASSERT_EQ(methods.size(), 2u);
    EXPECT_EQ(methods[0].name, QStringLiteral("B"));
    EXPECT_EQ(methods[1].name, QStringLiteral("A"));
    ASSERT_EQ(methods[0].params.size(), 2u);
    EXPECT_EQ(methods[0].params[0].name, QStringLiteral("x"));
    EXPECT_EQ(methods[0].params[0].options, QString());
    EXPECT_EQ(methods[0].params[1].name, QStringLiteral("BResult"));
    const auto c = r.counts(QStringLiteral("UnitA"));
    EXPECT_EQ(c.methods, 2);
    EXPECT_EQ(c.params, 2);
    EXPECT_EQ(c.options, 1);
}

TEST(InvokableRegistry, CallsAfterALookupFollowTheSameRules) {
    InvokableRegistry r;
    // Entries for an interface not yet registered are ignored, not kept for later.
    r.RegisterMethodInfo(first, QStringLiteral("Cedo"), QString(), QString(), 5);
    r.RegisterInterface(first, ns, QStringLiteral("utf-8"));
    r.RegisterDefaultSOAPAction(first, QStringLiteral("a/%operationName%"));
    r.RegisterMethodInfo(first, QStringLiteral("B"), QString(),
                         QStringLiteral("[ReturnName=\"BResult\"]"), 5);
    // Looks the operations up before more calls arrive, so those calls meet data that has already
    // been read.
    ASSERT_EQ(r.methods(first).size(), 1u);

    // A second default action for the same interface is ignored, which is why the action below
    // still starts with a/.
    r.RegisterDefaultSOAPAction(first, QStringLiteral("b/%operationName%"));
    r.RegisterMethodInfo(first, QStringLiteral("B"), QString(), QStringLiteral("ignored"), 9);
    // Unlike the repeats around it this entry is new, so it must show up in an operation that was
    // already looked up.
    r.RegisterParamInfo(first, QStringLiteral("B"), QStringLiteral("x"), QString(), QString(), 4);
    r.RegisterInterface(first, QStringLiteral("urn:again"), QStringLiteral("latin1"));
    EXPECT_EQ(r.soapAction(first, QStringLiteral("B")), QStringLiteral("a/B"));
    const auto b = r.method(first, QStringLiteral("B"));
    ASSERT_TRUE(b);
    // The first call gave 5 and the repeat 9; the first value stands.
    EXPECT_EQ(b->returnFlags, 5u);
    ASSERT_EQ(b->params.size(), 1u);
    EXPECT_EQ(b->params[0].flags, 4u);
    EXPECT_FALSE(r.method(first, QStringLiteral("Cedo")));
    EXPECT_EQ(r.entry(first)->nameSpace, ns);
    const auto c = r.counts(QStringLiteral("UnitA"));
    EXPECT_EQ(c.interfaces, 1);
    EXPECT_EQ(c.soapActions, 1);
    EXPECT_EQ(c.methods, 1);
    EXPECT_EQ(c.params, 1);
    // One interface, one action, one operation and one parameter; the ignored calls leave no trace
    // in the counts.
    EXPECT_EQ(r.counts().total(), 4);

    r.clear();
    EXPECT_TRUE(r.interfaces().empty());
    EXPECT_EQ(r.counts().total(), 0);
}

TEST(Registries, ReadersOnSeveralThreadsSeeConsistentLookupsWhileAWriterRegisters) {
    RemotableClassRegistry types;
    InvokableRegistry interfaces;
    types.RegisterXSClass(memberClass, ns, QStringLiteral("Ponto2"), QStringLiteral("Ponto"));
    interfaces.RegisterInterface(first, ns, QStringLiteral("utf-8"));
    // Readers only count wrong answers, and the check is made once on the main thread after all of
    // them have been joined.
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                // The right answer is the same at each moment, because what the writer adds comes
                // later than memberClass. Any other result means a reader saw a half-updated
                // index.
                if (types.typeByXSName(ns, QStringLiteral("Ponto")) != &memberClass ||
                    interfaces.interfaceByGuid(first.guid) != &first)
                    ++wrong;
            }
        });
    }
    // Static, because the registry refers to the descriptions themselves. Each element is filled
    // in before it is registered and not touched afterwards.
    static TypeInfo extra[500];
    for (int i = 0; i < 500; ++i) {
        extra[i] = TypeInfo{"Extra", "UnitC", TypeKind::Class};
        // Every new type claims the wire name the readers look up, so the writer keeps changing
        // the very index entry they depend on.
        types.RegisterXSClass(extra[i], ns, QStringLiteral("Extra%1").arg(i),
                              QStringLiteral("Ponto"));
    }
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    // The types have equal names and units but are separate objects, so all 500 are counted.
    EXPECT_EQ(types.counts(QStringLiteral("UnitC")).classes, 500);
}

TEST(Registries, RegistrationsInABatchCountAsTheSameCallsMadeOneByOne) {
    RemotableClassRegistry types;
    InvokableRegistry ports;
    // Lookups first: what the batches add must reach indexes that already exist.
    EXPECT_EQ(types.typeByXSName(ns, QStringLiteral("Ponto")), nullptr);
    EXPECT_EQ(ports.interfaceByGuid(first.guid), nullptr);
    {
        // Both batches end with this block, the type batch first, and the registries are queried
        // again only after that.
        InvokableRegistry::Batch portCalls(ports);
        RemotableClassRegistry::Batch typeCalls(types);
        typeCalls.RegisterXSClass(memberClass, ns, QStringLiteral("Ponto2"),
                                  QStringLiteral("Ponto"));
        // Claims the same wire name as the class before it, so the order of calls inside a batch
        // has to be kept.
        typeCalls.RegisterXSClass(laterUnitsClass, ns, QStringLiteral("Ponto2"),
                                  QStringLiteral("Ponto"));
        typeCalls.RegisterXSInfo(listType, ns, QStringLiteral("ArrayOfPonto"));
        typeCalls.RegisterExternalPropName(memberClass, QStringLiteral("Itens"),
                                           QStringLiteral("[ArrayItemName=\"A\"]"));
        portCalls.RegisterInterface(first, ns, QStringLiteral("utf-8"));
        portCalls.RegisterDefaultSOAPAction(first, QStringLiteral("urn:s#%operationName%"));
        portCalls.RegisterInvokeOptions(first, DocumentStyle);
        portCalls.RegisterMethodInfo(first, QStringLiteral("Buscar"), QString(),
                                     QStringLiteral("[ReturnName=\"R\"]"), 5);
        portCalls.RegisterParamInfo(first, QStringLiteral("Buscar"), QStringLiteral("codigo"),
                                    QString(), QString(), 1);
        // Has the same GUID as the first interface and comes later in the batch, so it must not be
        // the one found by GUID.
        portCalls.RegisterInterface(sameGuid, ns, QStringLiteral("utf-8"));
    }
    // Single calls after the batch follow the same first-registration rule.
    types.RegisterExternalPropName(memberClass, QStringLiteral("Itens"),
                                   QStringLiteral("[ArrayItemName=\"B\"]"));
    // The operation came in through the batch, so this repeat is ignored and the flags stay at 5.
    ports.RegisterMethodInfo(first, QStringLiteral("Buscar"), QString(), QString(), 9);

    EXPECT_EQ(types.typeByXSName(ns, QStringLiteral("Ponto")), &memberClass);
    // Lists registered with RegisterXSInfo are found through the same lookup as classes.
    EXPECT_EQ(types.typeByXSName(ns, QStringLiteral("ArrayOfPonto")), &listType);
    EXPECT_EQ(types.externalPropOptions(memberClass, QStringLiteral("Itens")),
              QStringLiteral("[ArrayItemName=\"A\"]"));
    // One class, one list and one member option; the other class belongs to UnitB.
    EXPECT_EQ(types.counts(QStringLiteral("UnitA")).total(), 3);
    EXPECT_EQ(types.counts(QStringLiteral("UnitB")).classes, 1);
    EXPECT_EQ(ports.interfaceByGuid(first.guid), &first);
    EXPECT_EQ(ports.entry(first)->options, unsigned(DocumentStyle));
    EXPECT_EQ(ports.soapAction(first, QStringLiteral("Buscar")), QStringLiteral("urn:s#Buscar"));
    const auto method = ports.method(first, QStringLiteral("Buscar"));
    ASSERT_TRUE(method);
    EXPECT_EQ(method->returnFlags, 5u);
    ASSERT_EQ(method->params.size(), 1u);
    EXPECT_EQ(method->params[0].name, QStringLiteral("codigo"));
    // Interface, action, invoke options, operation and parameter make five. The second interface
    // is counted under UnitB.
    EXPECT_EQ(ports.counts(QStringLiteral("UnitA")).total(), 5);
}

TEST(SoapOptions, ReadsSettingsOfABracketedList) {
    const QString both = QStringLiteral("[Namespace=\"urn:a, b\", ArrayItemName=\"fields\"]");
    // The comma stands inside the quotes, so it belongs to the value and does not start another
    // setting.
    EXPECT_EQ(SoapOptions::value(both, u"Namespace"), QStringLiteral("urn:a, b"));
    EXPECT_EQ(SoapOptions::value(both, u"ArrayItemName"), QStringLiteral("fields"));
    // A setting that is absent, or a list that is empty, gives a null string.
    EXPECT_TRUE(SoapOptions::value(both, u"ReturnName").isNull());
    EXPECT_TRUE(SoapOptions::value(QString(), u"Namespace").isNull());
    EXPECT_EQ(SoapOptions::value(QStringLiteral("[ReturnName=\"return\"]"), u"ReturnName"),
              QStringLiteral("return"));
}

TEST(XSDecimal, KeepsExactDecimalText) {
    struct Case {
        const char* in;
        bool ok;
        const char* out;
    };
    // Accepted text is brought to one form: no plus sign, no surplus zeros, no negative zero, and
    // a digit before the point. The long number has 23 digits, more than a double can hold, so it
    // shows that the value does not pass through one. Exponents are refused, and a new object
    // keeps its 0 after refused text.
    const Case cases[] = {
        {"12.50", true, "12.5"},
        {"-0.000", true, "0"},
        {"+007", true, "7"},
        {".5", true, "0.5"},
        {"1234567890123456789.0001", true, "1234567890123456789.0001"},
        {"1e5", false, "0"},
        {"", false, "0"},
        {"1.2.3", false, "0"},
        {"-", false, "0"},
    };
    for (const Case& c : cases) {
        XSDecimal d;
        EXPECT_EQ(d.setXSText(QString::fromUtf8(c.in)), c.ok) << c.in;
        EXPECT_EQ(d.xsText(), QString::fromUtf8(c.out)) << c.in;
    }
    XSDecimal d;
    // The nearest double to 0.1 is not exactly 0.1; the short text is expected, not the full
    // binary expansion.
    d.setAsDouble(0.1);
    EXPECT_EQ(d.xsText(), QStringLiteral("0.1"));
}

TEST(XSDateTime, WritesAndReadsXmlSchemaDateTimes) {
    // The zone is an offset of -3 * 3600 = -10800 seconds, written as -03:00, and the 250 ms
    // appear as three decimals.
    XSDateTime t(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0, 250), QTimeZone(-3 * 3600)));
    EXPECT_EQ(t.xsText(), QStringLiteral("2024-03-05T14:30:00.250-03:00"));
    XSDateTime back;
    ASSERT_TRUE(back.setXSText(t.xsText()));
    EXPECT_EQ(back.asDateTime(), t.asDateTime());
    // Refused text returns false and leaves the earlier value in place, as the next check shows.
    EXPECT_FALSE(back.setXSText(QStringLiteral("05/03/2024")));
    EXPECT_EQ(back.asDateTime(), t.asDateTime());
    // A value that was never set writes empty text, not some default date.
    EXPECT_EQ(XSDateTime().xsText(), QString());
}

TEST(XmlDocument, AcceptsOnlyWellFormedDocumentsWithOneRoot) {
    const auto doc = XmlDocument::fromXml(
        QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element "
                       "name=\"a\"/></xs:schema>"));
    ASSERT_TRUE(doc);
    // The root name comes without its xs prefix; the namespace is reported separately.
    EXPECT_EQ(doc->rootName(), QStringLiteral("schema"));
    EXPECT_EQ(doc->rootNamespace(), QStringLiteral("http://www.w3.org/2001/XMLSchema"));
    // A tag closed in the wrong order, a second root element and empty text are each refused.
    EXPECT_FALSE(XmlDocument::fromXml(QStringLiteral("<a><b></a>")));
    EXPECT_FALSE(XmlDocument::fromXml(QStringLiteral("<a/><b/>")));
    EXPECT_FALSE(XmlDocument::fromXml(QString()));
}

namespace {

// Two libraries' units of the same name: told apart by the address of their name text.
constexpr char ownUnit[] = "Cargas";
// A named array of its own, since equal string literals may be merged into one address and the two
// units could then not be told apart.
constexpr char otherLibrarysUnit[] = "Cargas";
constexpr TypeInfo ownClass{"Carga2", ownUnit, TypeKind::Class};
constexpr TypeInfo ownElement{"Carga", ownUnit, TypeKind::Class, &ownClass};
constexpr TypeInfo otherClass{"Carga2", otherLibrarysUnit, TypeKind::Class};
// Both ports share one GUID, as both classes share a wire name, so removing one side must uncover
// the other.
constexpr InterfaceInfo ownPort{"ICargas", ownUnit, first.guid};
constexpr InterfaceInfo otherPort{"ICargas", otherLibrarysUnit, first.guid};

} // namespace

TEST(Registries, UnregisteringUnitsLeavesOtherLibrariesRegistrationsInForce) {
    // Runs everything twice, because removal has to work both on indexes already built by a lookup
    // and on registrations that were never looked up.
    for (const bool lookedUp : {true, false}) {
        SCOPED_TRACE(lookedUp ? "looked up before" : "nothing looked up");
        RemotableClassRegistry types;
        InvokableRegistry ports;
        // Used for the first load and again for the reload, so that both make exactly the same
        // calls.
        const auto registerOwn = [&] {
            types.RegisterXSClass(ownClass, ns, QStringLiteral("Carga2"), QStringLiteral("Carga"));
            types.RegisterExternalPropName(ownClass, QStringLiteral("Itens"),
                                           QStringLiteral("[ArrayItemName=\"Own\"]"));
            types.RegisterXSClass(ownElement, ns, QStringLiteral("Carga"));
            ports.RegisterInterface(ownPort, ns, QStringLiteral("utf-8"));
            ports.RegisterMethodInfo(ownPort, QStringLiteral("Buscar"), QString(), QString(), 5);
        };
        registerOwn();
        types.RegisterXSClass(otherClass, ns, QStringLiteral("Carga2"), QStringLiteral("Carga"));
        types.RegisterExternalPropName(otherClass, QStringLiteral("Itens"),
                                       QStringLiteral("[ArrayItemName=\"Other\"]"));
        ports.RegisterInterface(otherPort, ns, QStringLiteral("utf-8"));
        ports.RegisterMethodInfo(otherPort, QStringLiteral("Buscar"), QString(), QString(), 9);
        // Unloading right after loading, with nothing looked up yet, or after lookups.
        if (lookedUp) {
            EXPECT_EQ(types.typeByXSName(ns, QStringLiteral("Carga")), &ownClass);
            EXPECT_EQ(ports.interfaceByGuid(first.guid), &ownPort);
            // Counting goes by the text of the unit name, so the three classes of both libraries
            // are added together here.
            EXPECT_EQ(types.counts(QStringLiteral("Cargas")).classes, 3);
        }

        // Removal goes by the address of the name, unlike counting. The list therefore has to hold
        // the very pointer used in the descriptions, not another copy of the text.
        const char* const units[] = {ownUnit};
        types.unregisterUnits(units);
        ports.unregisterUnits(units);

        // The other library's registrations answer as if ours had never been made.
        EXPECT_EQ(types.typeByXSName(ns, QStringLiteral("Carga")), &otherClass);
        EXPECT_FALSE(types.entry(ownClass));
        EXPECT_FALSE(types.entry(ownElement));
        EXPECT_EQ(types.externalPropOptions(otherClass, QStringLiteral("Itens")),
                  QStringLiteral("[ArrayItemName=\"Other\"]"));
        EXPECT_TRUE(types.externalPropOptions(ownClass, QStringLiteral("Itens")).isNull());
        // What remains is the other library's class and its member option; for the ports below it
        // is the interface and its operation.
        EXPECT_EQ(types.counts(QStringLiteral("Cargas")).total(), 2);
        EXPECT_EQ(ports.interfaceByGuid(first.guid), &otherPort);
        EXPECT_EQ(ports.interfaces(), std::vector<const InterfaceInfo*>{&otherPort});
        EXPECT_FALSE(ports.entry(ownPort));
        EXPECT_EQ(ports.method(otherPort, QStringLiteral("Buscar"))->returnFlags, 9u);
        EXPECT_EQ(ports.counts(QStringLiteral("Cargas")).total(), 2);

        // Loading again registers afresh, after what stayed.
        registerOwn();
        // The other library's class is now the earlier registration, so it keeps the wire name
        // although ours had it before the unload.
        EXPECT_EQ(types.typeByXSName(ns, QStringLiteral("Carga")), &otherClass);
        EXPECT_EQ(types.entry(ownElement)->name, QStringLiteral("Carga"));
        EXPECT_EQ(ports.interfaceByGuid(first.guid), &otherPort);
        EXPECT_TRUE(ports.entry(ownPort));
    }
}
