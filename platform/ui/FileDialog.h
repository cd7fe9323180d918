#pragma once

#include <QFileDialog>

namespace norva::platform::ui {

// Every file dialog of the program: Qt's own widget dialog, never the desktop's (a GTK or portal
// dialog loaded into the process reads the files it lists to type them, as Qt's default icon
// provider does), with icons and types told from the names alone (FileIconsByName). So no file
// of a listed folder is ever opened behind its owner's back: an open database in that folder
// keeps its locks. It opens in a folder that exists.
class FileDialog : public QFileDialog {
    Q_OBJECT
public:
    FileDialog(QWidget* parent, const QString& caption, const QString& folder,
               const QString& filter = QString());

    // `preferred` when it is a folder that exists, else the user's documents, else home.
    static QString existingFolder(const QString& preferred);

    // The file chosen to open, or "" when the user cancels.
    static QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter, const QString& objectName = QString());
    // The file chosen to save into, or "" when the user cancels; `path` is the suggested file,
    // in its folder (the user's documents when that folder is gone).
    static QString saveFileName(QWidget* parent, const QString& caption, const QString& path,
                                const QString& filter, Options options = Options(),
                                const QString& objectName = QString());
};

} // namespace norva::platform::ui
