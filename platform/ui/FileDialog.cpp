#include "platform/ui/FileDialog.h"

#include "platform/ui/FileIconsByName.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace norva::platform::ui {

namespace {

// One for every dialog, for the life of the program: the dialog's model hands it to a gathering
// thread that may still run while the dialog is being destroyed.
FileIconsByName& iconsByName() {
    static FileIconsByName icons;
    return icons;
}

} // namespace

FileDialog::FileDialog(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter)
    : QFileDialog(parent, caption) {
    // Before anything lists a folder: the options decide which dialog is built.
    setOption(DontUseNativeDialog);
    setIconProvider(&iconsByName());
    if (!filter.isEmpty())
        setNameFilter(filter);
    setDirectory(existingFolder(folder));
}

QString FileDialog::existingFolder(const QString& preferred) {
    if (!preferred.isEmpty() && QFileInfo(preferred).isDir())
        return QFileInfo(preferred).absoluteFilePath();
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !docs.isEmpty() && QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

QString FileDialog::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter, const QString& objectName) {
    FileDialog dialog(parent, caption, folder, filter);
    dialog.setObjectName(objectName);
    dialog.setAcceptMode(AcceptOpen);
    dialog.setFileMode(ExistingFile);
    if (dialog.exec() != Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString FileDialog::saveFileName(QWidget* parent, const QString& caption, const QString& path,
                                 const QString& filter, Options options,
                                 const QString& objectName) {
    const QFileInfo suggested(path);
    FileDialog dialog(parent, caption, suggested.absolutePath(), filter);
    dialog.setObjectName(objectName);
    dialog.setOptions(dialog.options() | options);
    dialog.setAcceptMode(AcceptSave);
    dialog.setFileMode(AnyFile);
    dialog.selectFile(suggested.fileName());
    if (dialog.exec() != Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace norva::platform::ui
