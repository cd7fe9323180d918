/*
 * Checks how files get their icon and type name, and which folder a file dialog opens in. Real
 * files in a temporary folder are given to the icon provider directly, and the dialog is then
 * checked to carry that same provider. The dialogs are constructed but never shown.
 */
#include "platform/ui/FileDialog.h"
#include "platform/ui/FileIconsByName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using norva::platform::ui::FileDialog;
using norva::platform::ui::FileIconsByName;

// The type comes from the name alone: a file whose bytes say PDF but whose name says nothing is
// plain data, and a ".pdf" full of zeros is still a PDF document.
TEST(FileIconsByName, TypesAFileByItsNameNeverByItsContent) {
    QTemporaryDir dir;
    // Uses EXPECT because ASSERT needs a function returning void. The file is closed when the
    // lambda returns, before its type is asked for.
    const auto write = [&](const char* name, const QByteArray& content) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return QFileInfo(f.fileName());
    };
    const FileIconsByName icons;
    const QFileInfo sniffable = write("norva.db-wal", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    const QFileInfo named = write("listagem.pdf", QByteArray(64, '\0'));
    // The wording for an unknown type is taken from a second file, so the comparisons hold
    // whatever that text is.
    const QString unknown = icons.type(write("outro.db-shm", QByteArray(64, '\0')));
    EXPECT_EQ(icons.type(sniffable), unknown);
    EXPECT_NE(icons.type(named), unknown);
    EXPECT_TRUE(icons.type(named).contains(QStringLiteral("PDF")))
        << icons.type(named).toStdString();
    EXPECT_FALSE(icons.icon(named).isNull());
    EXPECT_FALSE(icons.icon(QFileInfo(dir.path())).isNull());
}

TEST(FileDialog, IsQtsOwnDialogWithNameOnlyIconsInAFolderThatExists) {
    QTemporaryDir dir;
    const FileDialog here(nullptr, QStringLiteral("Importar"), dir.path());
    // Qt consults an icon provider only in its own dialog, not in a native one.
    EXPECT_TRUE(here.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_NE(dynamic_cast<const FileIconsByName*>(here.iconProvider()), nullptr);
    // Comparing as QFileInfo accepts two spellings of one folder, such as a path through a
    // symbolic link.
    EXPECT_EQ(QFileInfo(here.directory().path()), QFileInfo(dir.path()));

    // This folder is never created, so the dialog must fall back to the one used for an empty
    // path.
    const QString gone = dir.filePath(QStringLiteral("removida"));
    const FileDialog elsewhere(nullptr, QStringLiteral("Importar"), gone);
    EXPECT_TRUE(elsewhere.directory().exists()) << elsewhere.directory().path().toStdString();
    EXPECT_EQ(FileDialog::existingFolder(gone), FileDialog::existingFolder(QString()));
    EXPECT_TRUE(QFileInfo(FileDialog::existingFolder(QString())).isDir());
}

} // namespace
