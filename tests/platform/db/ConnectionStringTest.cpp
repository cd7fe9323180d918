// Connection strings read as libpq reads them, and shown without their password.
#include "platform/db/ConnectionString.h"
#include "platform/sql/SqlError.h"

#include <QSqlDatabase>
#include <QUrl>
#include <gtest/gtest.h>

using norva::platform::db::ConnectionString;
using norva::platform::db::SqlError;

namespace {

// A password with every character that breaks a hand-made reading of a URI.
const QString kPassword = QStringLiteral("p#w/o?r@d:1 '\\x");

struct Case {
    const char* what;
    QString text;
    QString host, port, dbname, user;
    QString extraKey, extraValue;
};

TEST(ConnectionString, ReadsEveryFormAndShowsNoPassword) {
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(kPassword));
    QString quotedPassword = kPassword;
    quotedPassword.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\''), QLatin1String("\\'"));
    const Case cases[] = {
        {"URI",
         QStringLiteral("postgres://erp:%1@db.local:5433/norva").arg(encoded),
         QStringLiteral("db.local"),
         QStringLiteral("5433"),
         QStringLiteral("norva"),
         QStringLiteral("erp"),
         {},
         {}},
        {"URI with options",
         QStringLiteral("postgresql://erp:%1@a:5432,b:5433/norva?target_session_attrs=read-write")
             .arg(encoded),
         QStringLiteral("a,b"), QStringLiteral("5432,5433"), QStringLiteral("norva"),
         QStringLiteral("erp"), QStringLiteral("target_session_attrs"),
         QStringLiteral("read-write")},
        {"words",
         QStringLiteral("host=a,b port=5432 dbname=norva user=erp password='%1' "
                        "target_session_attrs=read-write")
             .arg(quotedPassword),
         QStringLiteral("a,b"), QStringLiteral("5432"), QStringLiteral("norva"),
         QStringLiteral("erp"), QStringLiteral("target_session_attrs"),
         QStringLiteral("read-write")},
        {"client key's password",
         QStringLiteral("postgres://erp@db.local/norva?sslmode=verify-full&sslpassword=%1")
             .arg(encoded),
         QStringLiteral("db.local"),
         {},
         QStringLiteral("norva"),
         QStringLiteral("erp"),
         QStringLiteral("sslmode"),
         QStringLiteral("verify-full")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ConnectionString::isPostgres(c.text));
        const ConnectionString parsed = ConnectionString::parse(c.text);
        const bool keyPassword = c.text.contains(QStringLiteral("sslpassword"));
        const QString secretKey =
            keyPassword ? QStringLiteral("sslpassword") : QStringLiteral("password");
        EXPECT_TRUE(parsed.hasPassword());
        EXPECT_EQ(parsed.value(secretKey), kPassword);
        EXPECT_EQ(parsed.value(QStringLiteral("host")), c.host);
        EXPECT_EQ(parsed.value(QStringLiteral("port")), c.port);
        EXPECT_EQ(parsed.value(QStringLiteral("dbname")), c.dbname);
        EXPECT_EQ(parsed.value(QStringLiteral("user")), c.user);
        if (!c.extraKey.isEmpty()) {
            EXPECT_EQ(parsed.value(c.extraKey), c.extraValue);
        }

        // What may be shown reaches the same place, without the password or a piece of it.
        const QString shown = parsed.withoutPassword();
        EXPECT_FALSE(shown.contains(QStringLiteral("p#w"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("password"))) << shown.toStdString();
        const ConnectionString again = ConnectionString::parse(shown);
        EXPECT_FALSE(again.hasPassword());
        EXPECT_EQ(again.options(), parsed.options());

        // The driver gets the password; what it reports back does not show it.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("cs_test"));
        parsed.applyTo(db);
        if (keyPassword) {
            // The driver has no field for it: it travels among the options, to libpq alone.
            EXPECT_TRUE(db.password().isEmpty());
            EXPECT_TRUE(db.connectOptions().contains(QStringLiteral("sslpassword=")));
        } else {
            EXPECT_EQ(db.password(), kPassword);
            EXPECT_FALSE(db.connectOptions().contains(QStringLiteral("p#w")));
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("cs_test"));
    }
}

TEST(ConnectionString, RefusalNeverRepeatsTheText) {
    const char* const bad[] = {"postgres://erp:p%zz#w@host/db", "host=a password='p#w",
                               "host=a bogus_key=p#w"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            ConnectionString::parse(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted";
        } catch (const SqlError& e) {
            EXPECT_FALSE(e.message().contains(QStringLiteral("p#w")));
            EXPECT_FALSE(e.message().contains(QStringLiteral("p%zz")));
        }
    }
}

TEST(ConnectionString, TellsServerStringsFromFilesAndNames) {
    EXPECT_TRUE(ConnectionString::isPostgres(QStringLiteral("postgres://h/db")));
    EXPECT_TRUE(ConnectionString::isPostgres(QStringLiteral("service=erp")));
    EXPECT_FALSE(ConnectionString::isPostgres(QStringLiteral("/home/u/norva.db")));
    EXPECT_FALSE(ConnectionString::isPostgres(QStringLiteral("sqlite:/tmp/x.db")));
    EXPECT_FALSE(ConnectionString::isPostgres(QStringLiteral("ORCL")));
}

} // namespace
