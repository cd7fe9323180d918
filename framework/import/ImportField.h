#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace norva::framework {

// A field a screen takes from a spreadsheet: its name, the title the user sees for it, and the
// column titles that mean it (the field's name and its title always do).
struct ImportField {
    QString name;
    QString title;
    QStringList aliases;
};

// Which column of the file goes into each field: by title, without regard to case, accents,
// blanks or punctuation. -1 for a field that no column means; a column goes to one field only.
QVector<int> matchImportColumns(const QVector<ImportField>& fields, const QStringList& titles);
// A title as the matching compares it: "Inscrição  Estadual" and "INSCRICAO_ESTADUAL" alike.
QString importTitleKey(const QString& title);

} // namespace norva::framework
