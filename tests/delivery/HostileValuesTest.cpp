// Odd values typed (or pasted) into every edit of the detail screen: each one is either stored
// exactly as the screen shows it, or refused with a message in Portuguese that leaves the stored
// row as it was. Never a crash, an overflow (the sanitizer build checks float conversions), or a
// value silently stored as something else.
#include "tests/support/DeliveryScreens.h"

#include "platform/dataset/Field.h"
#include "platform/ui/MessageResponder.h"
#include "platform/ui/Messages.h"

#include <QPlainTextEdit>

namespace {

using norva::platform::ui::MessageResult;
using norva::platform::ui::MessageType;

// Records every message box but the CNPJ warning (which does not stop a save); answers No to
// questions (the unsaved-changes one on leaving a refused row), OK to the rest.
class Recorder : public norva::platform::ui::MessageResponder {
public:
    Recorder() { norva::platform::ui::Messages::setResponder(this); }
    ~Recorder() override { norva::platform::ui::Messages::setResponder(nullptr); }
    MessageResult message(const norva::platform::ui::MessageRequest& r) override {
        if (r.type == MessageType::Confirmation)
            return MessageResult::No;
        if (r.text != QStringLiteral("CNPJ Inválido !"))
            shown << r.text;
        return MessageResult::Ok;
    }
    std::optional<QString> input(const norva::platform::ui::InputRequest&) override {
        return std::nullopt;
    }
    QStringList shown;
};

struct Edit {
    const char* name;
    const char* column;
    bool number;
    bool masked; // takes only what its mask lets through, so nothing of it is ever refused
};

struct Value {
    const char* what;
    QString text;
    bool refusedInText;   // must be refused by a text edit
    bool refusedInNumber; // must be refused by the city code
};

// What a user can paste: replaces the edit's text as a paste does (within its length and mask).
void paste(QWidget* edit, const QString& text) {
    edit->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        line->selectAll();
        line->insert(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(edit)) {
        memo->selectAll();
        memo->insertPlainText(text);
    }
}

QString shownText(QWidget* edit) {
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        return line->text();
    return qobject_cast<QPlainTextEdit*>(edit)->toPlainText();
}

bool portuguese(const QString& message) {
    for (const char* word : {"campo", "Campo", "UF da Cidade", "inválido", "Valor"})
        if (message.contains(QLatin1String(word)))
            return true;
    return false;
}

using HostileValues = DeliveryScreens;
NORVA_ON_EVERY_ENGINE(HostileValues);

TEST_P(HostileValues, EachEditStoresWhatItShowsOrRefusesInPortugueseChangingNothing) {
    const Edit edits[] = {
        {"DBEdit1", "DESCRICAO_LOCAL", false, false},
        {"DBEdit2", "ENDERECO", false, false},
        {"DBEdit3", "BAIRRO", false, false},
        {"DBEdit4", "CEP", false, true},
        {"DBEdit5", "CODIGO_CIDADE", true, false},
        {"DBEdit6", "CGC", false, false},
        {"DBEdit7", "INSCRICAO_ESTADUAL", false, false},
        {"DBMemo1", "MENSAGEM", false, false},
    };
    const Value values[] = {
        {"huge", QStringLiteral("99999999999999999999999999"), false, true},
        {"negative", QStringLiteral("-9223372036854775808"), false, true},
        {"exponent", QStringLiteral("1e20"), false, true},
        {"NUL", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), true, true},
        {"invalid UTF-8", QStringLiteral("ab") + QChar(0xD800) + QStringLiteral("cd"), true, true},
        {"very long", QString(5000, QLatin1Char('7')), false, true},
    };
    const QString key = query->fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asString();
    Recorder messages;
    for (const Edit& e : edits) {
        for (const Value& v : values) {
            SCOPED_TRACE(testing::Message() << e.name << " <- " << v.what);
            watchdog.restart();
            const QString sql = QStringLiteral("SELECT %1 FROM NORVA_MAT.LOCAL_ENTREGA WHERE "
                                               "SEQUENCIAL_LOCAL_ENTREGA = %2")
                                    .arg(QLatin1String(e.column), key);
            const QVariant before = scalar(sql);
            messages.shown.clear();
            QString dialog, shown;
            bool stayedOpen = false;
            detail("B_Altera", [&](QWidget* d) {
                QWidget* edit = child<QWidget>(d, e.name);
                paste(edit, v.text);
                shown = shownText(edit);
                if (e.masked && !child<QLineEdit>(d, e.name)->hasAcceptableInput() &&
                    shown.size() <= 1)
                    shown.clear(); // an empty masked edit reads its literals alone
                dialog = errorDialogText([&] { click(d, "B_Grava"); });
                stayedOpen = d->isVisible();
                if (stayedOpen)
                    click(d, "B_Sair");
            });
            const QString after = norva::platform::db::Field::textOf(scalar(sql));
            if (dialog != QStringLiteral("<nenhum>"))
                messages.shown << dialog;
            if (messages.shown.isEmpty()) {
                EXPECT_FALSE(stayedOpen);
                // The field's text form: a number is shown as the field reads it back.
                EXPECT_EQ(after, e.number ? query->fieldByName(QLatin1String(e.column)).asString()
                                          : shown);
                EXPECT_FALSE(!e.masked && (e.number ? v.refusedInNumber : v.refusedInText))
                    << "stored: " << after.left(80).toStdString();
            } else {
                EXPECT_TRUE(stayedOpen);
                EXPECT_TRUE(portuguese(messages.shown.constLast()))
                    << messages.shown.constLast().toStdString();
                EXPECT_EQ(after, norva::platform::db::Field::textOf(before));
            }
        }
    }
}

// Text another program stored in the SQLite file that is not UTF-8: saving the row after changing
// another field leaves those bytes exactly as they were, including in the first edit, which the
// focus enters and leaves.
class BytesFromAnotherProgramOnSqlite : public DeliveryScreens {
public:
    BytesFromAnotherProgramOnSqlite()
        : DeliveryScreens(false) {}
};
INSTANTIATE_TEST_SUITE_P(SqliteOnly, BytesFromAnotherProgramOnSqlite,
                         ::testing::Values(norva::testsupport::TestEngine::SQLite),
                         norva::testsupport::engineName);

TEST_P(BytesFromAnotherProgramOnSqlite, UntouchedColumnsKeepTheirBytesThroughTheDetailScreen) {
    const QString key =
        scalar(QStringLiteral("SELECT MIN(SEQUENCIAL_LOCAL_ENTREGA) FROM NORVA_MAT.LOCAL_ENTREGA"))
            .toString();
    // "Depósito Jundiaí" and a message as a Latin-1 program writes them.
    ASSERT_TRUE(host->execNative(
        QStringLiteral("UPDATE \"NORVA_MAT.LOCAL_ENTREGA\" SET DESCRICAO_LOCAL = "
                       "CAST(X'446570F37369746F204A756E646961ED' AS TEXT), MENSAGEM = "
                       "CAST(X'456E7472656761206170F373203868' AS TEXT) WHERE "
                       "SEQUENCIAL_LOCAL_ENTREGA = %1")
            .arg(key)))
        << host->lastError.toStdString();
    const QString bytes =
        QStringLiteral("SELECT hex(DESCRICAO_LOCAL) || '/' || typeof(DESCRICAO_LOCAL) "
                       "|| '/' || hex(MENSAGEM) FROM \"NORVA_MAT.LOCAL_ENTREGA\" "
                       "WHERE SEQUENCIAL_LOCAL_ENTREGA = %1")
            .arg(key);
    const QString before = host->scalarNative(bytes).toString();
    ASSERT_EQ(before, QStringLiteral("446570F37369746F204A756E646961ED/text/"
                                     "456E7472656761206170F373203868"));
    openList();
    bool found = false;
    for (int row = 0; !found && query->moveTo(row); ++row)
        found = query->fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asString() == key;
    ASSERT_TRUE(found);
    Recorder messages;
    bool stayedOpen = true;
    detail("B_Altera", [&](QWidget* d) {
        QWidget* first = child<QWidget>(d, "DBEdit1");
        first->setFocus(Qt::TabFocusReason);
        leaveControl(first);
        type(d, "DBEdit3", QStringLiteral("Vila Arens"));
        click(d, "B_Grava");
        stayedOpen = d->isVisible();
        if (stayedOpen)
            click(d, "B_Sair");
    });
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(host->scalarNative(bytes).toString(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT BAIRRO FROM NORVA_MAT.LOCAL_ENTREGA WHERE "
                                    "SEQUENCIAL_LOCAL_ENTREGA = %1")
                         .arg(key))
                  .toString(),
              QStringLiteral("Vila Arens"));
}

} // namespace
