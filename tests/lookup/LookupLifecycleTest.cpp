/*
 * Checks which shared dialogs go away at library exit, in what order, and which one stays until
 * the module itself is destroyed. The single test records each object's name as its destroyed
 * signal fires, calls libExit, and compares the record; leaving the inner block then destroys the
 * ModuleLifecycle and with it the last dialog. The global pointers read as null once their objects
 * are gone, so they can be tested after the exit.
 */
#include "host/core/ModuleGlobals.h"
#include "host/core/ModuleLifecycle.h"

#include "data/TDataModule_Library.h"
#include "errors/TF_Erro.h"
#include "lookup/LookupGlobals.h"
#include "lookup/TF_PesquisaGlobal.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "platform/ui/Application.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace norva::lookup;
using norva::host::ModuleLifecycle;

namespace {

TEST(LookupLifecycleTest, SharedDialogsComeWithTheModuleAndGoInOrder) {
    // Declared outside the inner block because the last name arrives when the block ends.
    QStringList gone;
    auto watch = [&gone](QObject* o) {
        // The name is copied while the object is alive, since the slot runs during its
        // destruction.
        const QString name = o->objectName();
        QObject::connect(o, &QObject::destroyed, [&gone, name] { gone << name; });
    };
    {
        ModuleLifecycle module;
        ASSERT_TRUE(F_PesquisaGlobal && F_PesquisaGlobal2 && F_PesquisaGlobal5 &&
                    F_PesquisaGlobal5Report);
        // Created before the error dialog, owned by the module's application object, and with no
        // controls until first used.
        const QObjectList order = {
            F_PesquisaGlobal.data(),    F_PesquisaGlobal2.data(),
            F_PesquisaGlobal5.data(),   F_PesquisaGlobal5Report.data(),
            norva::host::F_Erro.data(), norva::host::DataModule_Library.data()};
        for (QObject* o : order)
            watch(o);
        EXPECT_EQ(F_PesquisaGlobal->DBGrid1, nullptr);
        EXPECT_EQ(F_PesquisaGlobal2->DBGrid1, nullptr);
        EXPECT_EQ(F_PesquisaGlobal5->DBGrid1, nullptr);
        EXPECT_EQ(F_PesquisaGlobal5Report->DBGrid1, nullptr);
        EXPECT_NE(F_PesquisaGlobal->Query, nullptr); // callers write into it before Open

        module.libExit();
        // Six objects are watched but five names are expected here, as the report lookup outlives
        // libExit.
        EXPECT_EQ(gone, (QStringList{QStringLiteral("F_PesquisaGlobal"),
                                     QStringLiteral("F_PesquisaGlobal2"),
                                     QStringLiteral("F_PesquisaGlobal5"), QStringLiteral("F_Erro"),
                                     QStringLiteral("DataModule_Library")}));
        EXPECT_FALSE(F_PesquisaGlobal || F_PesquisaGlobal2 || F_PesquisaGlobal5);
        ASSERT_TRUE(F_PesquisaGlobal5Report); // left to the application object
    }
    EXPECT_EQ(gone.last(), QStringLiteral("F_PesquisaGlobal5Report"));
    EXPECT_FALSE(F_PesquisaGlobal5Report);
}

} // namespace
