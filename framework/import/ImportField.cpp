/*
 * Pairs the fields of a screen with the columns of a file by reducing both sides' titles to plain
 * keys and comparing those, one column index per field in field order.
 */
#include "framework/import/ImportField.h"

namespace norva::framework {

QString importTitleKey(const QString& title) {
    // The decomposition splits "ç" into "c" and a mark that is neither letter nor number, so
    // "Inscrição" ends as "inscricao".
    const QString decomposed = title.normalized(QString::NormalizationForm_KD);
    QString key;
    for (QChar c : decomposed)
        if (c.isLetterOrNumber())
            key += c.toLower();
    return key;
}

QVector<int> matchImportColumns(const QVector<ImportField>& fields, const QStringList& titles) {
    QVector<int> map(fields.size(), -1);
    QVector<bool> taken(titles.size(), false);
    QStringList keys;
    for (const QString& t : titles)
        keys << importTitleKey(t);
    for (qsizetype f = 0; f < fields.size(); ++f) {
        QStringList wanted{importTitleKey(fields.at(f).name), importTitleKey(fields.at(f).title)};
        for (const QString& a : fields.at(f).aliases)
            wanted << importTitleKey(a);
        // Name, then title, then aliases; a title of punctuation alone has an empty key and
        // matches nothing.
        for (const QString& w : wanted) {
            const qsizetype c = keys.indexOf(w);
            if (!w.isEmpty() && c >= 0 && !taken.at(c)) {
                map[f] = int(c);
                taken[c] = true;
                break;
            }
        }
    }
    return map;
}

} // namespace norva::framework
