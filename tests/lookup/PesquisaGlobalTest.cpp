/*
 * Exercises a lookup dialog that runs the statement its caller puts into Query and returns one
 * column of the confirmed row. The tests set the SQL, ResultField and WordSearch first and then
 * call open(), whose lambda acts while the dialog is modal. In word mode the typed text reaches
 * the statement as a LIKE pattern in the WordSearch parameter, and a title click rewrites the
 * statement with a new order by. GetResults() reads the last confirmed row after the dialog has
 * closed, even when a later use was cancelled.
 */
#include "tests/lookup/LookupFixture.h"

#include "lookup/TF_PesquisaGlobal.h"

#include "platform/dbctrls/DBGrid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

using namespace norva::lookup;
using norva::platform::ui::MessageType;

namespace {

const QString kWordSql = QStringLiteral(
    "SELECT CODIGO, DESCRICAO FROM NORVA_FIN.CIDADE WHERE DESCRICAO LIKE :WordSearch");

class PesquisaGlobalTest : public LookupFixture {
protected:
    ~PesquisaGlobalTest() override { norva::platform::ui::destroyForm(dlg); }

    QVariant open(const std::function<void()>& inside) {
        norva::testsupport::WhenModal when([&](QWidget*) { inside(); });
        const QVariant r = dlg->Open();
        // Without this check, the expectations in a lambda that never ran would go unnoticed. An
        // exception from Open() skips it.
        EXPECT_TRUE(when.ran());
        return r;
    }
    QString bound() const {
        return dlg->Query->paramByName(QStringLiteral("WordSearch")).value().toString();
    }
    // Raises the header's signal directly, with no mouse event. Columns count from 0 here, while
    // ResultField and GetResults() count from 1.
    void clickTitle(int column) { dlg->DBGrid1->horizontalHeader()->sectionClicked(column); }

    TF_PesquisaGlobal* dlg = norva::platform::ui::createForm<TF_PesquisaGlobal>();
};
NORVA_ON_EVERY_ENGINE(PesquisaGlobalTest);

TEST_P(PesquisaGlobalTest, WordIsBoundAsAPatternOfTheSelectedMode) {
    dlg->Query->setSql({kWordSql});
    dlg->ResultField = 2;
    dlg->WordSearch = true;
    const QVariant r = open([&] {
        EXPECT_TRUE(dlg->Panel1->isVisible());
        EXPECT_EQ(bound(), QStringLiteral("%%"));
        // RadioButton1 puts % on both sides, RadioButton2 after the word and RadioButton3 before
        // it. The word is trimmed and its unaccented letters are raised, but an accented one keeps
        // its case: são becomes SãO. The apostrophe stays single because the pattern is bound, not
        // pasted into the SQL.
        const struct {
            QRadioButton* mode;
            const char* word;
            const char* pattern;
        } cases[] = {
            {dlg->RadioButton2, "", "%"},
            {dlg->RadioButton3, "", "%"},
            {dlg->RadioButton1, "", "%%"},
            {dlg->RadioButton1, " são ", "%SãO%"},
            {dlg->RadioButton2, "olho d'", "OLHO D'%"},
            {dlg->RadioButton3, "Água", "%ÁGUA"},
        };
        for (const auto& c : cases) {
            c.mode->setChecked(true);
            dlg->Word_Search->setText(QString::fromUtf8(c.word));
            dlg->B_Pesquisa->click();
            EXPECT_EQ(bound(), QString::fromUtf8(c.pattern)) << c.word;
        }
        // LIKE on the stored names is case-sensitive: only the exact spelling finds rows.
        dlg->RadioButton1->setChecked(true);
        dlg->Word_Search->setText(QStringLiteral("OLHO"));
        dlg->B_Pesquisa->click();
        EXPECT_TRUE(dlg->Query->isEmpty());
        // Setting the parameter by hand bypasses the upper-casing, so the stored spelling can
        // match; the close and open make the query run again with it.
        dlg->Query->paramByName(QStringLiteral("WordSearch"))
            .setAsString(QStringLiteral("Olho d'Água G%"));
        dlg->Query->close();
        dlg->Query->open();
        dlg->B_OK->click();
    });
    EXPECT_EQ(r.toString(), QStringLiteral("Olho d'Água Grande"));
    EXPECT_EQ(dlg->GetResults(2), r);
    const QVariant code = dlg->GetResults(1);
    EXPECT_FALSE(code.isNull());

    // A cancel keeps the last confirmed row; the word box is emptied at every show.
    dlg->Word_Search->setText(QStringLiteral("x"));
    EXPECT_TRUE(open([&] {
                    EXPECT_TRUE(dlg->Word_Search->text().isEmpty());
                    dlg->B_Cancela->click();
                }).isNull());
    EXPECT_EQ(dlg->GetResults(1), code);
    // The statement has two columns, so position 3 gives null rather than an error.
    EXPECT_TRUE(dlg->GetResults(3).isNull());
}

TEST_P(PesquisaGlobalTest, TitleClicksSplitTheStatementAndToggleTheDirection) {
    dlg->Query->setSql({kWordSql});
    dlg->ResultField = 1;
    dlg->WordSearch = true;
    open([&] {
        dlg->RadioButton2->setChecked(true);
        dlg->Word_Search->setText(QStringLiteral("S"));
        dlg->B_Pesquisa->click();
        clickTitle(1);
        EXPECT_EQ(dlg->Query->sqlText(),
                  QStringLiteral("SELECT CODIGO, DESCRICAO FROM NORVA_FIN.CIDADE  where DESCRICAO "
                                 "LIKE :WordSearch order by \"DESCRICAO\" ASC /* ORDER ASC */"));
        EXPECT_EQ(bound(), QStringLiteral("S%")); // the parameter survives
        snapshot(dlg, QStringLiteral("F_PesquisaGlobal"));
        const QStringList up = columnTexts(*dlg->Query, 1);
        clickTitle(1);
        EXPECT_TRUE(dlg->Query->sqlText().endsWith(QStringLiteral(" DESC /* ORDER DESC */")));
        const QStringList down = columnTexts(*dlg->Query, 1);
        // Reversing the order must swap the ends of the list, and the S shows that the bound
        // filter still applies to the rebuilt statement.
        EXPECT_EQ(down.first(), up.last());
        EXPECT_TRUE(down.first().startsWith(QLatin1Char('S')));
        clickTitle(1);
        EXPECT_TRUE(dlg->Query->sqlText().endsWith(QStringLiteral(" ASC /* ORDER ASC */")));
        // Another column starts ascending.
        clickTitle(0);
        EXPECT_TRUE(dlg->Query->sqlText().endsWith(
            QStringLiteral("order by \"CODIGO\" ASC /* ORDER ASC */")));
        dlg->B_Cancela->click();
    });

    // Without a where clause none is added; a statement already ordered by the bare column is
    // shown ascending, so the click turns it.
    dlg->WordSearch = false;
    dlg->Query->setSql({QStringLiteral("SELECT CODIGO, UF FROM NORVA_FIN.CIDADE"),
                        QStringLiteral("order by \"UF\"")});
    open([&] {
        EXPECT_FALSE(dlg->Panel1->isVisible());
        clickTitle(1);
        EXPECT_EQ(dlg->Query->sqlText(),
                  QStringLiteral("SELECT CODIGO, UF FROM NORVA_FIN.CIDADE\r\n order by \"UF\" DESC "
                                 "/* ORDER DESC */"));
        // TO is the last state code in the alphabet, so a descending order puts it first.
        EXPECT_EQ(dlg->Query->fieldValue(1).toString(), QStringLiteral("TO"));
        dlg->B_Cancela->click();
    });
}

TEST_P(PesquisaGlobalTest, RejectedOrderingIsPutBackAfterItsMessage) {
    // The first "where" stands inside a longer word: the rebuilt statement cannot run.
    const QStringList sql{
        QStringLiteral("SELECT CODIGO AS SOMEWHERE, UF FROM NORVA_FIN.CIDADE WHERE UF = 'AC'")};
    dlg->Query->setSql(sql);
    dlg->ResultField = 2;
    dlg->WordSearch = false;
    norva::testsupport::ScriptedMessages messages;
    messages.expect(MessageType::Error, QStringLiteral("Erro no filtro!"));
    const QVariant r = open([&] {
        clickTitle(0);
        // The click cuts the text inside SOMEWHERE and the engine refuses the result. After the
        // message the former statement is back and open with Acre's 22 rows, and no override
        // cursor is left behind.
        EXPECT_EQ(dlg->Query->sql(), sql);
        EXPECT_TRUE(dlg->Query->active());
        EXPECT_EQ(dlg->Query->recordCount(), 22);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        dlg->B_OK->click();
    });
    EXPECT_EQ(r.toString(), QStringLiteral("AC"));
}

TEST_P(PesquisaGlobalTest, ResultFieldOutsideTheListIsAnError) {
    dlg->Query->setSql({QStringLiteral("SELECT CODIGO FROM NORVA_FIN.CIDADE")});
    dlg->WordSearch = false;
    dlg->ResultField = 0; // never set
    // Positions start at 1, so 0 names no column. The exception leaves through Open(), yet the
    // query must be closed afterwards.
    EXPECT_THROW(open([&] { dlg->B_OK->click(); }), std::out_of_range);
    EXPECT_FALSE(dlg->Query->active());
}

} // namespace
