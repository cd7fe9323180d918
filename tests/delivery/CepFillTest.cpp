#include "tests/support/DeliveryScreens.h"
#include "tests/support/ScriptedMessages.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>

namespace {

using norva::platform::ui::MessageButtons;
using norva::platform::ui::MessageResult;
using norva::platform::ui::MessageType;

// The question names the address the postal code would give.
const QString kSubstituir =
    QStringLiteral("Substituir o endereço pelo do CEP 01310-100?\n\nEndereço: Avenida Paulista\n"
                   "Bairro: Bela Vista\nCidade: São Paulo (3550308)");
const QString kDadosAlterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");

// The detail screen on a new row, with the postal-code base knowing the district of Avenida
// Paulista, and the fill-in switched on or off by the host's configuration.
class CepFill : public DeliveryScreens {
protected:
    void SetUp() override {
        DeliveryScreens::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(host->exec(QStringLiteral(
            "UPDATE NORVA_FIN.CEP SET BAIRRO = 'Bela Vista' WHERE CEP = '01310-100'")));
    }
    void switchOn(bool on) {
        ASSERT_TRUE(host->exec(
            QStringLiteral("UPDATE NORVA.CONFIG_NORVA SET PREENCHER_ENDERECO_CEP = %1").arg(on)));
    }
    static QString text(QWidget* d, const char* edit) { return child<QLineEdit>(d, edit)->text(); }
    static QString status(QWidget* d) { return child<QLabel>(d, "StatusCep")->text(); }
    // The note beside the postal code shows whole, within the screen.
    static void noteFits(QWidget* d) {
        auto* note = child<QLabel>(d, "StatusCep");
        const QFontMetrics fm(note->font());
        const QRect need = note->wordWrap() ? fm.boundingRect(QRect(0, 0, note->width(), 1000),
                                                              Qt::TextWordWrap, note->text())
                                            : fm.boundingRect(note->text());
        EXPECT_LE(need.width(), note->width()) << note->text().toStdString();
        EXPECT_LE(need.height(), note->height()) << note->text().toStdString();
        EXPECT_LE(note->geometry().right(), note->parentWidget()->width());
    }
    static QString cidade(QWidget* d) { return child<QLabel>(d, "DBText1")->text(); }
    static void closeDropping(QWidget* d) {
        norva::testsupport::ScriptedMessages m;
        m.expect(MessageType::Confirmation, kDadosAlterados, MessageResult::No);
        click(d, "B_Sair");
    }
};
NORVA_ON_EVERY_ENGINE(CepFill);

// Off (the host's default): leaving the postal code does what it always did, known or not.
TEST_P(CepFill, SwitchedOffLeavesTheAddressAlone) {
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT PREENCHER_ENDERECO_CEP FROM NORVA.CONFIG_NORVA")).toInt(), 0);
    detail("B_Novo", [&](QWidget* d) {
        norva::testsupport::ScriptedMessages none;
        for (const char* cep : {"01310100", "99999999"}) {
            type(d, "DBEdit4", QString::fromLatin1(cep));
            EXPECT_TRUE(text(d, "DBEdit2").isEmpty());
            EXPECT_TRUE(text(d, "DBEdit3").isEmpty());
            EXPECT_TRUE(text(d, "DBEdit5").isEmpty());
            EXPECT_TRUE(status(d).isEmpty());
        }
        closeDropping(d);
    });
}

TEST_P(CepFill, KnownPostalCodeFillsEmptyFieldsAndSaves) {
    switchOn(true);
    detail("B_Novo", [&](QWidget* d) {
        norva::testsupport::ScriptedMessages none;
        type(d, "DBEdit1", QStringLiteral("Loja Paulista"));
        type(d, "DBEdit4", QStringLiteral("01310100"));
        EXPECT_EQ(text(d, "DBEdit2"), QStringLiteral("Avenida Paulista"));
        EXPECT_EQ(text(d, "DBEdit3"), QStringLiteral("Bela Vista"));
        EXPECT_EQ(text(d, "DBEdit5"), QStringLiteral("3550308"));
        EXPECT_EQ(cidade(d), QStringLiteral("São Paulo"));
        // A picture of the filled screen, to look at, where NORVA_SCREENSHOTS points.
        if (const QString dir = qEnvironmentVariable("NORVA_SCREENSHOTS"); !dir.isEmpty()) {
            QDir().mkpath(dir);
            d->grab().save(QDir(dir).filePath(sqlite() ? QStringLiteral("detalhe_cep_sqlite.png")
                                                       : QStringLiteral("detalhe_cep_pg.png")));
        }
        // The number typed after the street agrees with the base: nothing to ask on a new exit.
        type(d, "DBEdit2", QStringLiteral("Avenida Paulista, 1578"));
        type(d, "DBEdit4", QStringLiteral("01310100"));
        EXPECT_EQ(text(d, "DBEdit2"), QStringLiteral("Avenida Paulista, 1578"));
        click(d, "B_Grava");
    });
    EXPECT_EQ(host->rows(QStringLiteral(
                  "SELECT ENDERECO, BAIRRO, CEP, CODIGO_CIDADE FROM NORVA_MAT.LOCAL_ENTREGA "
                  "WHERE DESCRICAO_LOCAL = 'Loja Paulista'")),
              QStringLiteral("Avenida Paulista, 1578:Bela Vista:01310-100:3550308"));
}

// What the user typed is replaced only when the user agrees; empty fields are filled anyway.
TEST_P(CepFill, AsksBeforeReplacingTypedValues) {
    switchOn(true);
    detail("B_Novo", [&](QWidget* d) {
        type(d, "DBEdit2", QStringLiteral("Rua Augusta, 10"));
        {
            norva::testsupport::ScriptedMessages m;
            m.expect(MessageType::Confirmation, kSubstituir, MessageResult::No,
                     MessageButtons::YesNo);
            type(d, "DBEdit4", QStringLiteral("01310100"));
        }
        EXPECT_EQ(text(d, "DBEdit2"), QStringLiteral("Rua Augusta, 10"));
        EXPECT_EQ(text(d, "DBEdit3"), QStringLiteral("Bela Vista"));
        EXPECT_EQ(text(d, "DBEdit5"), QStringLiteral("3550308"));
        {
            // Declined once for this postal code: leaving it again does not ask again.
            norva::testsupport::ScriptedMessages none;
            type(d, "DBEdit4", QStringLiteral("01310100"));
        }
        {
            // Another postal code of the same city, whose base has no district: only the street
            // is in question, and Yes takes it.
            norva::testsupport::ScriptedMessages m;
            m.expect(MessageType::Confirmation,
                     QStringLiteral("Substituir o endereço pelo do CEP 01001-000?\n\n"
                                    "Endereço: Praça da Sé"),
                     MessageResult::Yes);
            type(d, "DBEdit4", QStringLiteral("01001000"));
        }
        EXPECT_EQ(text(d, "DBEdit2"), QStringLiteral("Praça da Sé"));
        EXPECT_EQ(text(d, "DBEdit3"), QStringLiteral("Bela Vista"));
        closeDropping(d);
    });
}

TEST_P(CepFill, UnknownPostalCodeSaysSoAndChangesNothing) {
    switchOn(true);
    detail("B_Altera", [&](QWidget* d) {
        norva::testsupport::ScriptedMessages none;
        const QString rua = text(d, "DBEdit2");
        const QString codigo = text(d, "DBEdit5");
        type(d, "DBEdit4", QStringLiteral("99999999"));
        EXPECT_EQ(status(d), QStringLiteral("CEP 99999-999 não encontrado na base de CEPs."));
        noteFits(d);
        EXPECT_EQ(text(d, "DBEdit2"), rua);
        EXPECT_EQ(text(d, "DBEdit5"), codigo);
        closeDropping(d);
    });
}

// A postal code of another state than the city typed: kept, the save-time state check refuses
// it; taken, the city follows the postal code and the save goes through.
TEST_P(CepFill, PostalCodeOfAnotherStateThanTheTypedCity) {
    switchOn(true);
    detail("B_Novo", [&](QWidget* d) {
        type(d, "DBEdit1", QStringLiteral("Loja Paulista"));
        type(d, "DBEdit5", QStringLiteral("4314902"));
        norva::testsupport::ScriptedMessages m;
        m.expect(MessageType::Confirmation, kSubstituir, MessageResult::No);
        type(d, "DBEdit4", QStringLiteral("01310100"));
        EXPECT_EQ(cidade(d), QStringLiteral("Porto Alegre"));
        m.expect(
            MessageType::Error,
            QStringLiteral("UF da Cidade [RS] Diferente da UF do CEP [SP] ! Favor Verificar. "));
        click(d, "B_Grava");
        EXPECT_TRUE(d->isVisible());
        // The city emptied, the postal code gives its own.
        type(d, "DBEdit5", QString());
        type(d, "DBEdit4", QStringLiteral("01310100"));
        EXPECT_EQ(cidade(d), QStringLiteral("São Paulo"));
        click(d, "B_Grava");
    });
    EXPECT_EQ(count(QStringLiteral("DESCRICAO_LOCAL = 'Loja Paulista' AND CODIGO_CIDADE = 3550308 "
                                   "AND ENDERECO = 'Avenida Paulista'")),
              1);
}

// A district longer than the location's 40 characters is cut at the end of a word, the screen
// says so, and the rest of the address is filled all the same; the location saves.
TEST_P(CepFill, ALongDistrictIsCutAtAWordAndTheAddressFilledWhole) {
    const QString longo = QStringLiteral("Jardim Paulista e Bela Vista Cerqueira César Consolação");
    ASSERT_GT(longo.size(), 40);
    ASSERT_TRUE(host->exec(
        QStringLiteral("UPDATE NORVA_FIN.CEP SET BAIRRO = :b WHERE CEP = '01310-100'"), {longo}));
    switchOn(true);
    detail("B_Novo", [&](QWidget* d) {
        norva::testsupport::ScriptedMessages none;
        type(d, "DBEdit1", QStringLiteral("Loja Paulista"));
        type(d, "DBEdit4", QStringLiteral("01310100"));
        EXPECT_EQ(text(d, "DBEdit2"), QStringLiteral("Avenida Paulista"));
        EXPECT_EQ(text(d, "DBEdit3"), QStringLiteral("Jardim Paulista e Bela Vista Cerqueira"));
        EXPECT_EQ(text(d, "DBEdit5"), QStringLiteral("3550308"));
        EXPECT_EQ(cidade(d), QStringLiteral("São Paulo"));
        EXPECT_EQ(status(d), QStringLiteral("Bairro do CEP cortado no fim de uma palavra para "
                                            "caber no campo."));
        noteFits(d);
        click(d, "B_Grava");
    });
    EXPECT_EQ(host->rows(QStringLiteral(
                  "SELECT ENDERECO, BAIRRO, CODIGO_CIDADE FROM NORVA_MAT.LOCAL_ENTREGA "
                  "WHERE DESCRICAO_LOCAL = 'Loja Paulista'")),
              QStringLiteral("Avenida Paulista:Jardim Paulista e Bela Vista Cerqueira:3550308"));
}

} // namespace
