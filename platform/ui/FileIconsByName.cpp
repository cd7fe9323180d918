#include "platform/ui/FileIconsByName.h"

#include <QApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStyle>

namespace norva::platform::ui {

namespace {

// The type the name gives; files whose name says nothing are plain data ("unknown").
QMimeType typeByName(const QFileInfo& info) {
    const QMimeDatabase db;
    // Globs only: this overload never opens the file.
    const QList<QMimeType> byName = db.mimeTypesForFileName(info.fileName());
    return byName.isEmpty() ? db.mimeTypeForName(QStringLiteral("application/octet-stream"))
                            : byName.constFirst();
}

} // namespace

QIcon FileIconsByName::icon(IconType type) const {
    const QStyle* style = QApplication::style();
    if (!style)
        return {};
    switch (type) {
    case Computer:
        return style->standardIcon(QStyle::SP_ComputerIcon);
    case Desktop:
        return style->standardIcon(QStyle::SP_DesktopIcon);
    case Trashcan:
        return style->standardIcon(QStyle::SP_TrashIcon);
    case Network:
        return style->standardIcon(QStyle::SP_DriveNetIcon);
    case Drive:
        return style->standardIcon(QStyle::SP_DriveHDIcon);
    case Folder:
        return style->standardIcon(QStyle::SP_DirIcon);
    case File:
        break;
    }
    return style->standardIcon(QStyle::SP_FileIcon);
}

QIcon FileIconsByName::icon(const QFileInfo& info) const {
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    return QIcon::fromTheme(typeByName(info).iconName(), icon(File));
}

QString FileIconsByName::type(const QFileInfo& info) const {
    // Qt's own answer for folders, drives and links reads no content; for a file it would.
    if (!info.isFile())
        return QAbstractFileIconProvider::type(info);
    const QMimeType mime = typeByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

} // namespace norva::platform::ui
