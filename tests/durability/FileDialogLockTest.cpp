// An SQLite database keeps working for every process while the program's file dialogs list its
// folder: a dialog that opened the database's files to type them would drop the locks that tell
// other processes the write-ahead log is in use, and the next one to close a connection would
// delete the log the program still writes into. The dialogs are the real ones; the other process
// is the sqlite3 command-line shell.
#include "tests/support/HostFixture.h"
#include "tests/support/ModalWatchdog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/WhenModal.h"

#include "framework/export/ExportFileDialog.h"
#include "framework/import/ImportFileDialog.h"
#include "platform/report/PdfFileSaver.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using norva::testsupport::TestEngine;

// What the sqlite3 shell prints for a statement on the file, as another workstation runs it.
QString shell(const QString& file, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {file, sql});
    if (!p.waitForFinished(30000))
        return QStringLiteral("<sqlite3 não terminou>");
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// Runs the event loop until `done` holds (or a long while has passed).
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.hasExpired(15000))
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
    return true;
}

class FileDialogBesideDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            GTEST_SKIP() << "sqlite3 (the command-line shell) is not installed";
        host = std::make_unique<HostFixture>(TestEngine::SQLite);
        file = QFileInfo(host->db->location()).absoluteFilePath();
        ASSERT_TRUE(host->execNative(QStringLiteral("CREATE TABLE probe (n INTEGER)")))
            << host->lastError.toStdString();
        write(1);
        ASSERT_TRUE(QFile::exists(file + QStringLiteral("-wal")));
        ASSERT_TRUE(QFile::exists(file + QStringLiteral("-shm")));
    }

    // One row written by the host's connection in a transaction of its own, as a save does.
    void write(int n) {
        host->native->begin();
        host->native->execute({QStringLiteral("INSERT INTO probe VALUES (%1)").arg(n), {}, {}});
        host->native->commit();
    }

    // Shows the dialog the folder of the database, lets it list and type the files there, types
    // the folder in the file-name box (its completer lists it again) and leaves with Esc.
    void browseDatabaseFolder(QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        const QString folder = QFileInfo(file).absolutePath();
        // Every file in view, as the import's "all files" shows them (the save dialogs' filters
        // hide them from the list, not from the typing).
        dialog->setNameFilter(QStringLiteral("*"));
        dialog->setDirectory(folder);
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QStringList listed{file, file + QStringLiteral("-wal"),
                                 file + QStringLiteral("-shm")};
        EXPECT_TRUE(waitFor([&] {
            for (const QString& f : listed) {
                const QModelIndex i = model->index(f);
                if (!i.isValid() || model->type(i).isEmpty() || model->fileIcon(i).isNull())
                    return false;
            }
            return true;
        })) << "the dialog did not list the database's files";
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, folder + QLatin1Char('/'));
        QTest::qWait(300);
        for (int i = 0; i < 3 && dialog->isVisible(); ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog,
                            Qt::Key_Escape);
            QTest::qWait(50);
        }
        if (dialog->isVisible())
            dialog->reject();
    }

    // The host's connection goes, the file stays.
    void closeHost() {
        host->native.reset();
        host->db.reset();
    }

    std::unique_ptr<HostFixture> host;
    QString file;
};

TEST_F(FileDialogBesideDatabase, OtherProcessesAndTheProgramKeepSeeingOneDatabase) {
    norva::platform::report::Report report;
    const struct {
        const char* dialog;
        QString objectName;
        std::function<void()> open;
    } cases[] = {
        {"Importar", QStringLiteral("ImportFileDialog"),
         [] { EXPECT_FALSE(norva::framework::ImportFileDialog::choose(nullptr).has_value()); }},
        {"Exportar", QStringLiteral("ExportFileDialog"),
         [] {
             EXPECT_FALSE(norva::framework::ExportFileDialog::choose(nullptr, QStringLiteral("L"))
                              .has_value());
         }},
        {"Salvar como PDF", QStringLiteral("PdfFileDialog"),
         [&] {
             EXPECT_EQ(norva::platform::report::PdfFileSaver::save(report, nullptr,
                                                                   QStringLiteral("PDF")),
                       norva::platform::report::PdfFileSaver::Result::Cancelled);
         }},
    };
    int rows = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        {
            norva::testsupport::ModalWatchdog watchdog(30000);
            norva::testsupport::WhenModal browse([&](QWidget* w) { browseDatabaseFolder(w); },
                                                 c.objectName);
            c.open();
            ASSERT_TRUE(browse.ran());
        }
        // Another workstation reads and closes: while the program holds its locks, it must
        // leave the log alone.
        EXPECT_EQ(shell(file, QStringLiteral("SELECT count(*) FROM probe")), QString::number(rows));
        EXPECT_TRUE(QFile::exists(file + QStringLiteral("-wal")));
        ASSERT_NO_THROW(write(++rows));
        EXPECT_EQ(shell(file, QStringLiteral("SELECT count(*) FROM probe")), QString::number(rows));
    }
    closeHost();
    EXPECT_EQ(shell(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(shell(file, QStringLiteral("SELECT count(*) FROM probe")), QString::number(rows));
}

// The next thing that opens the file behind SQLite's back is caught before a write: the save is
// refused with a message that says why, and closing the program writes nothing stale over what
// other workstations saved meanwhile.
TEST_F(FileDialogBesideDatabase, AWriteAfterTheLocksWereDroppedIsRefusedAndTheFileStaysWhole) {
    {
        QFile foreign(file);
        ASSERT_TRUE(foreign.open(QIODevice::ReadOnly));
        foreign.read(100);
    } // closing drops the process's locks on the database
    EXPECT_EQ(shell(file, QStringLiteral("INSERT INTO probe VALUES (2); SELECT count(*) FROM "
                                         "probe")),
              QStringLiteral("2"));
    try {
        write(3);
        ADD_FAILURE() << "the write went on without the locks";
    } catch (const norva::platform::db::SqlError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Nada foi gravado"))) << e.what();
    }
    if (host->native->inTransaction())
        host->native->rollback();
    EXPECT_THROW(write(4), norva::platform::db::SqlError);
    closeHost();
    EXPECT_EQ(shell(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(shell(file, QStringLiteral("SELECT group_concat(n) FROM probe")),
              QStringLiteral("1,2"));
}

} // namespace
