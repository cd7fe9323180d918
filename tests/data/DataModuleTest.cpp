/*
 * Exercises the library data module in two situations: opening its own Database1 on each engine of
 * the host fixture, and loading a grid text file from a directory passed to its constructor. The
 * connection tests build a parameter list from the module's built-in one and open with it, and the
 * role password travels through the process environment, so it has to be set before the open. The
 * localisation tests need no database. They put the file in place first, because the outcome is
 * already settled when the constructor returns.
 */
#include "tests/support/HostFixture.h"

#include "data/DatabaseRoutines.h"
#include "data/TDataModule_Library.h"
#include "erp_standin/schema/SqliteHostFunctions.h"

#include "platform/sql/SqlError.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using norva::data::TDataModule_Library;

namespace {

// The module connecting by itself (no DBSync): role, language settings and company.
class OwnConnectionTest : public HostEngineTest {
protected:
    void SetUp() override {
        HostEngineTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so this one
        // has to stop by itself before it touches host.
        if (IsSkipped() || HasFatalFailure())
            return;
        qputenv("NORVA_ROLE_PASSWORD", "TESTEROLE123");
        // The password expected for the role must equal the one in the environment, or every open
        // in these tests would fail as in the wrong-password test.
        if (sqlite())
            norva::erp_standin::SqliteHostFunctions::setRolePassword(
                QStringLiteral("NORVA_USER"), QStringLiteral("TESTEROLE123"));
        else
            host->db->loadRolePassword(); // the server keeps it
    }
    // The environment belongs to the whole process, so the value, including one a test has
    // overwritten, must not reach the next test.
    void TearDown() override { qunsetenv("NORVA_ROLE_PASSWORD"); }

    // Works by position in builtInParams(): entry 0 is replaced by the fixture's server and the
    // last entry is dropped, so that DEFAULT COMPANY is present only when the caller gives a
    // company. Reordering that list would break this helper.
    void connectWith(TDataModule_Library& dm, const QString& company) {
        QStringList params = TDataModule_Library::builtInParams();
        params[0] = QStringLiteral("SERVER NAME=") + host->server->serverName();
        params.removeLast();
        // Tests for null, not for empty: QString() leaves the entry out, while an empty but
        // non-null text would still add it without a value.
        if (!company.isNull())
            params.append(QStringLiteral("DEFAULT COMPANY=") + company);
        dm.Database1->setParams(params);
        dm.Database1->open();
    }
};
NORVA_ON_EVERY_ENGINE(OwnConnectionTest);

// A numeric company is taken as it is (12 gives 12). A missing entry and one that is not a number
// ("abc") both end at company 1.
TEST_P(OwnConnectionTest, AfterConnectSetsRoleAndCompany) {
    const struct {
        QString company;
        qint64 expected;
    } cases[] = {{QStringLiteral("12"), 12}, {QString(), 1}, {QStringLiteral("abc"), 1}};
    for (const auto& c : cases) {
        TDataModule_Library dm;
        connectWith(dm, c.company);
        EXPECT_FALSE(dm.Database1->adopted());
        EXPECT_EQ(norva::data::GetEmpresaAtual().toLongLong(), c.expected)
            << c.company.toStdString();
    }
}

TEST_P(OwnConnectionTest, WrongRolePasswordFailsButConnectionStaysOpen) {
    // Replaces the value from SetUp before the module opens, so the environment no longer agrees
    // with what the engine expects.
    qputenv("NORVA_ROLE_PASSWORD", "ERRADA999");
    TDataModule_Library dm;
    EXPECT_THROW(connectWith(dm, QStringLiteral("1")), std::exception);
    // The error comes out of open() after the connection is made, so a caller that catches it
    // still holds an open connection.
    EXPECT_TRUE(dm.Database1->connected());
}

TEST_P(OwnConnectionTest, UnsafeRolePasswordIsNeverSent) {
    qputenv("NORVA_ROLE_PASSWORD", "X; DROP TABLE DUAL");
    TDataModule_Library dm;
    try {
        connectWith(dm, QStringLiteral("1"));
        FAIL();
    } catch (const std::exception& e) {
        // The error text must not repeat the password, so a piece of it is searched for and has to
        // be absent (-1).
        EXPECT_EQ(QString::fromUtf8(e.what()).indexOf(QStringLiteral("DROP")), -1);
    }
    // DUAL still answers with its single row, so the statement inside the password did not run.
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL")).toInt(), 1);
}

// The grid localisation file beside the host's executable.
class LocalizerTest : public ::testing::Test {
protected:
    // WriteOnly truncates, so each case replaces the file of the one before. The QFile closes at
    // the end of the function, which puts the content on disk before a module is built.
    void write(const QByteArray& content) {
        QFile f(tmp.file(QStringLiteral("traducaodevexpress.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    norva::testsupport::TempDir tmp;
};

// A missing file is a normal state: the localizer stays inactive and nothing goes to the error
// callback.
TEST_F(LocalizerTest, NoFileKeepsBuiltInTexts) {
    std::vector<std::string> errors;
    TDataModule_Library dm(
        nullptr, [&](const std::exception& e) { errors.push_back(e.what()); }, tmp.path());
    EXPECT_FALSE(dm.cxLocalizer.active());
    EXPECT_TRUE(errors.empty());
}

// With sections 3082, 1046 and 1033 the second one, 1046, is chosen; the custom strings section
// does not count as a language. A single language is used as it is, and with none the locale is 0
// and text() hands back the caller's fallback.
TEST_F(LocalizerTest, SecondLanguageOfTheFileIsSelected) {
    const struct {
        QByteArray content;
        int locale;
        QString text;
    } cases[] = {
        {"[Custom Resource Strings]\nX=\"y\"\n[3082]\nscxGridNoDataInfoText=\"Sin datos\"\n"
         "[1046]\nscxGridNoDataInfoText=\"<Sem dados>\"\n[1033]\nscxGridNoDataInfoText=\"<No "
         "data>\"\n",
         1046, QStringLiteral("<Sem dados>")},
        {"[1046]\nscxGridNoDataInfoText=\"<Nada>\"\n", 1046, QStringLiteral("<Nada>")},
        {"[Custom Resource Strings]\n", 0, QStringLiteral("fallback")},
    };
    for (const auto& c : cases) {
        write(c.content);
        TDataModule_Library dm(nullptr, {}, tmp.path());
        EXPECT_EQ(dm.cxLocalizer.activeLocale(), c.locale);
        EXPECT_EQ(dm.cxLocalizer.text(QStringLiteral("scxGridNoDataInfoText"),
                                      QStringLiteral("fallback")),
                  c.text);
    }
}

TEST_F(LocalizerTest, UnreadableFileIsReportedAndModuleLoads) {
    // A directory under the file's name exists but cannot be read as a file.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("traducaodevexpress.ini")));
    std::vector<std::string> errors;
    TDataModule_Library dm(
        nullptr, [&](const std::exception& e) { errors.push_back(e.what()); }, tmp.path());
    // One report, not an exception out of the constructor, and the rest of the module is set up
    // all the same.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(dm.cxLocalizer.active());
    EXPECT_EQ(dm.Database1->aliasName(), QStringLiteral("Data_Base"));
}

} // namespace
