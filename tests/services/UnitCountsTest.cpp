#include "services/ServicesRegistration.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableClassRegistry.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace norva::platform::soap;

namespace {

struct Expected {
    const char* unit;
    int interfaces, soapActions, options, methods, params;
    int classes, xsInfos, memberOptions;
};

// Registration entries per unit: interfaces, SOAP actions, binding options, operation and
// parameter entries, classes, list/enumeration/alias entries and member options.
const Expected expected[] = {
    {"WS_CEP", 1, 1, 0, 0, 0, 1, 1, 0},
    {"WSIntegracaoRavex", 3, 3, 1, 0, 0, 35, 16, 6},
    {"WSIntegracaoSafeTrace", 1, 1, 1, 0, 0, 0, 0, 0},
    {"WS_PamCard", 1, 1, 1, 1, 2, 2, 1, 1},
    {"InvoiceCareServices1", 1, 1, 1, 0, 0, 0, 2, 0},
    // The logistics platform's member options are those of the members written out (result
    // wrappers, CargaIntegracao); its other types carry no members yet, so no options.
    {"WSCargas", 1, 1, 1, 101, 187, 468, 180, 30},
    {"WSNFe", 1, 1, 1, 34, 82, 174, 80, 5},
    {"WSCTe", 1, 1, 1, 42, 110, 238, 111, 8},
    {"WSMDFe", 1, 1, 1, 11, 28, 94, 49, 1},
    {"U_RoterizacaoVisilogWS", 1, 1, 1, 0, 0, 0, 0, 0},
    {"ApisulLogProd", 1, 1, 1, 12, 23, 88, 19, 29},
    {"U_AverbacaoSeguroATM", 1, 1, 0, 0, 0, 0, 0, 0},
    {"WS_MDE", 1, 1, 0, 0, 0, 1, 1, 0},
    {"ApisulLog", 1, 1, 1, 12, 23, 88, 19, 29},
};

void expectCounts() {
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.unit);
        const auto i = InvRegistry().counts(QString::fromUtf8(e.unit));
        const auto t = RemClassRegistry().counts(QString::fromUtf8(e.unit));
        EXPECT_EQ(i.interfaces, e.interfaces);
        EXPECT_EQ(i.soapActions, e.soapActions);
        EXPECT_EQ(i.options, e.options);
        EXPECT_EQ(i.methods, e.methods);
        EXPECT_EQ(i.params, e.params);
        EXPECT_EQ(t.classes, e.classes);
        EXPECT_EQ(t.xsInfos, e.xsInfos);
        EXPECT_EQ(t.memberOptions, e.memberOptions);
    }
    EXPECT_EQ(InvRegistry().counts().total() + RemClassRegistry().counts().total(), 2488);
}

} // namespace

TEST(ServiceUnits, EachUnitRegistersTheEntriesItsContractDescribes) {
    services_RegisterAll();
    expectCounts();
}

TEST(ServiceUnits, UnitsRegisterInTheirFixedOrder) {
    services_RegisterAll();
    QStringList units;
    for (const InterfaceInfo* intf : InvRegistry().interfaces()) {
        const QString unit = QString::fromUtf8(intf->unit);
        if (units.isEmpty() || units.last() != unit)
            units.append(unit);
    }
    EXPECT_EQ(units, QStringList({"WS_CEP", "WSIntegracaoRavex", "WSIntegracaoSafeTrace",
                                  "WS_PamCard", "InvoiceCareServices1", "WSCargas", "WSNFe",
                                  "WSCTe", "WSMDFe", "U_RoterizacaoVisilogWS", "ApisulLogProd",
                                  "U_AverbacaoSeguroATM", "WS_MDE", "ApisulLog"}));
}

TEST(ServiceUnits, RegistrationHappensOncePerLoadAndAgainAfterUnload) {
    services_RegisterAll();
    services_RegisterAll();
    EXPECT_TRUE(services_IsRegistered());
    expectCounts();

    services_UnregisterAll();
    EXPECT_FALSE(services_IsRegistered());
    EXPECT_EQ(InvRegistry().counts().total() + RemClassRegistry().counts().total(), 0);
    EXPECT_TRUE(InvRegistry().interfaces().empty());

    services_RegisterAll();
    expectCounts();
}
