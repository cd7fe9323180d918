/*
 * Puts demo companies, cities, postal codes and delivery locations into a host database that has
 * no company yet. One count query decides whether anything runs; after it, the inserts share a
 * single transaction, so a failure leaves the database as empty as it was found. The rows come
 * from ';'-separated files, looked up in the folder given to the entry point or else among the
 * resources built into the program. Cities go in before locations because the set of codes they
 * yield decides which locations keep their city.
 */
#include "erp_standin/DemoSeeder.h"

#include "erp_standin/HostDatabase.h"

#include "platform/dataset/Query.h"

#include <QFile>
#include <QSet>
#include <stdexcept>

namespace norva::erp_standin {

// Depends on m_directory, which seedIfEmpty() sets before any step asks for a file; the ":/"
// prefix makes QFile read from the Qt resources.
QString DemoSeeder::file(const QString& name) const {
    if (!m_directory.isEmpty())
        return m_directory + QLatin1Char('/') + name;
    return QStringLiteral(":/seed/") + name;
}

QList<QStringList> DemoSeeder::readCsv(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Arquivo de dados \"%1\" não encontrado.").arg(path).toStdString());
    QList<QStringList> rows;
    bool header = true;
    while (!f.atEnd()) {
        // Trimming takes off the line end, CR LF included, so a line of blanks counts as empty.
        // The first line with text is then the header, even when blank lines precede it.
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        if (header) {
            header = false;
            continue;
        }
        // Empty fields are kept, so positions hold: "a;;c" gives three fields, the second empty.
        // There is no quoting, so a field cannot contain ';'.
        rows.append(line.split(QLatin1Char(';')));
    }
    return rows;
}

void DemoSeeder::seedIfEmpty(const QString& directory) {
    m_directory = directory;
    norva::platform::db::Query probe;
    probe.setDatabaseName(m_db.alias());
    probe.setSql({QStringLiteral("SELECT COUNT(*) N FROM NORVA_FIS.EMPRESA")});
    probe.open();
    // Companies are the only table looked at: one row there is enough to skip the whole seeding.
    if (probe.field(0).asInteger() > 0)
        return;
    probe.close();

    norva::platform::db::Database& db = probe.database();
    db.startTransaction();
    try {
        seedCompanies();
        const QSet<QString> cities = seedCities();
        seedPostalCodes();
        seedLocations(cities);
        db.commit();
    } catch (...) {
        // Without the rollback, the company inserted first could remain after a later failure, and
        // the next start would take the database for a seeded one.
        db.rollback();
        throw;
    }
}

void DemoSeeder::seedCompanies() {
    QByteArray logo;
    QFile logoFile(file(QStringLiteral("logo.png")));
    // The logo is optional: when it cannot be opened the company gets a null one, whereas a CSV
    // file that cannot be opened stops the seeding.
    if (logoFile.open(QIODevice::ReadOnly))
        logo = logoFile.readAll();
    m_db.exec(
        QStringLiteral("INSERT INTO NORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, "
                       "LOGOTIPO) VALUES (1, :nome, :logo)"),
        {QStringLiteral("Transportes Exemplo Ltda"), logo.isEmpty() ? QVariant() : QVariant(logo)});
    m_db.exec(QStringLiteral("INSERT INTO NORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                             "VALUES (2, :nome)"),
              {QStringLiteral("Distribuidora Modelo S.A.")});
}

QSet<QString> DemoSeeder::seedCities() {
    // A city's CODIGO (what screens show and store) equals its ID_CIDADE (the key postal codes
    // use): both are the IBGE code. The delivery-location screen stores CODIGO and checks the
    // state through ID_CIDADE, so the two must name the same city.
    norva::platform::db::Query city;
    city.setDatabaseName(m_db.alias());
    city.setSql({QStringLiteral("INSERT INTO NORVA_FIN.CIDADE (CODIGO, DESCRICAO, UF, ID_CIDADE)"),
                 QStringLiteral("VALUES (:codigo, :descricao, :uf, :id)")});
    QSet<QString> cities;
    for (const QStringList& r : readCsv(file(QStringLiteral("municipios.csv")))) {
        if (r.size() < 3)
            continue;
        const qlonglong ibge = r.at(0).toLongLong();
        // The code is kept as the file's text, not as a number, and seedLocations() compares text
        // too: "0123" and "123" would not match.
        cities.insert(r.at(0));
        city.param(0).setAsInteger(ibge);
        city.param(1).setAsString(r.at(1));
        city.param(2).setAsString(r.at(2));
        city.param(3).setAsInteger(ibge);
        city.execSql();
    }
    return cities;
}

void DemoSeeder::seedPostalCodes() {
    norva::platform::db::Query cep;
    cep.setDatabaseName(m_db.alias());
    cep.setSql({QStringLiteral("INSERT INTO NORVA_FIN.CEP (CEP, LOGRADOURO, CODIGO_CIDADE)"),
                QStringLiteral("VALUES (:cep, :logradouro, :cidade)")});
    for (const QStringList& r : readCsv(file(QStringLiteral("ceps.csv")))) {
        if (r.size() < 3)
            continue;
        cep.param(0).setAsString(r.at(0));
        cep.param(1).setAsString(r.at(1));
        cep.param(2).setAsInteger(r.at(2).toLongLong());
        cep.execSql();
    }
}

void DemoSeeder::seedLocations(const QSet<QString>& cities) {
    norva::platform::db::Query local;
    local.setDatabaseName(m_db.alias());
    local.setSql(
        {QStringLiteral("INSERT INTO NORVA_MAT.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, "
                        "DESCRICAO_LOCAL, ENDERECO, BAIRRO, CEP, CODIGO_CIDADE, MENSAGEM, "
                        "LOCAL_DEFAULT, CGC, INSCRICAO_ESTADUAL)"),
         QStringLiteral("VALUES (NORVA_MAT.SQ_LOCAL_ENTREGA.NEXTVAL, :descricao, :endereco, "
                        ":bairro, :cep, :cidade, :mensagem, :padrao, :cgc, NULL)")});
    // descricao;endereco;numero;bairro;cep;ibge;cnpj;contato;telefone;padrao
    for (const QStringList& r : readCsv(file(QStringLiteral("locais.csv")))) {
        // Ten fields need nine separators; a shorter row is skipped without a message.
        if (r.size() < 10)
            continue;
        local.paramByName(QStringLiteral("descricao")).setAsString(r.at(0));
        // "Rua A" with number "10" becomes "Rua A, 10"; with no number it stays "Rua A".
        local.paramByName(QStringLiteral("endereco"))
            .setAsString(r.at(2).isEmpty() ? r.at(1) : r.at(1) + QStringLiteral(", ") + r.at(2));
        local.paramByName(QStringLiteral("bairro")).setAsString(r.at(3));
        local.paramByName(QStringLiteral("cep")).setAsString(r.at(4));
        local.paramByName(QStringLiteral("cidade"))
            .setValue(cities.contains(r.at(5)) ? QVariant(r.at(5).toLongLong()) : QVariant());
        local.paramByName(QStringLiteral("mensagem")).setValue(contactMessage(r.at(7), r.at(8)));
        // The comparison gives 1 for "1" and 0 for anything else, an empty field included.
        local.paramByName(QStringLiteral("padrao"))
            .setAsInteger(r.at(9).trimmed() == QLatin1String("1"));
        local.paramByName(QStringLiteral("cgc"))
            .setValue(r.at(6).isEmpty() ? QVariant() : QVariant(r.at(6)));
        local.execSql();
    }
}

QVariant DemoSeeder::contactMessage(const QString& contact, const QString& phone) {
    QString message;
    if (!contact.isEmpty())
        message = QStringLiteral("Contato: ") + contact;
    // The line break goes in only after a contact, so a telephone alone does not start with an
    // empty line.
    if (!phone.isEmpty())
        message += (message.isEmpty() ? QString() : QStringLiteral("\n")) +
                   QStringLiteral("Telefone: ") + phone;
    return message.isEmpty() ? QVariant() : QVariant(message);
}

} // namespace norva::erp_standin
