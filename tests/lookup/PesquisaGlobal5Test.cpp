#include "tests/lookup/LookupFixture.h"

#include "lookup/TF_PesquisaGlobal5.h"

#include "platform/dbctrls/DBGrid.h"
#include "platform/sql/SqlError.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>

using namespace norva::lookup;

namespace {

class PesquisaGlobal5Test : public LookupFixture {
protected:
    ~PesquisaGlobal5Test() override { norva::platform::ui::destroyForm(dlg); }

    QVariant open(const QString& sql, int defaultField, int defaultOperator,
                  const QString& orderField, const std::function<void()>& inside) {
        norva::testsupport::WhenModal when([&](QWidget*) { inside(); });
        const QVariant r =
            dlg->Open(sql, 1, defaultField, defaultOperator, pgWordSearch, orderField);
        EXPECT_TRUE(when.ran());
        return r;
    }

    TF_PesquisaGlobal5* dlg = norva::platform::ui::createForm<TF_PesquisaGlobal5>();
};
NORVA_ON_EVERY_ENGINE(PesquisaGlobal5Test);

TEST_P(PesquisaGlobal5Test, LocateWithOneTwoAndNoRows) {
    norva::testsupport::ScriptedMessages none; // the silent abort shows nothing
    // One row: confirmed at once.
    QVariant r = open(kCidades, 2, 1, QString(), [&] {
        EXPECT_EQ(dlg->ComboBox2->currentText(), QStringLiteral("Iniciado"));
        EXPECT_FALSE(dlg->B_Localiza->isEnabled());
        dlg->Word_Search->setText(QStringLiteral("SÃO PAULO DE"));
        EXPECT_TRUE(dlg->B_Localiza->isEnabled());
        dlg->B_Localiza->click();
    });
    EXPECT_EQ(r.toInt(), scalar(QStringLiteral("SELECT CODIGO FROM NORVA_FIN.CIDADE WHERE "
                                               "DESCRICAO = 'São Paulo de Olivença'"))
                             .toInt());

    // Two or more: the first row is current, the dialog stays; Enter in the word box leaves the
    // focus there. None: Enter moves on to the grid.
    r = open(kCidades, 2, 1, QString(), [&] {
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        dlg->Word_Search->setFocus();
        dlg->Word_Search->setText(QStringLiteral("SÃO PAULO D"));
        QTest::keyClick(dlg->Word_Search, Qt::Key_Return);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->Query->recNo(), 0);
        EXPECT_EQ(dlg->Query->fetchedRowCount(), 3);
        snapshot(dlg, QStringLiteral("F_PesquisaGlobal5"));
        EXPECT_TRUE(dlg->Word_Search->hasFocus());
        dlg->Word_Search->setText(QStringLiteral("NENHUMA"));
        QTest::keyClick(dlg->Word_Search, Qt::Key_Return);
        EXPECT_TRUE(dlg->Query->isEmpty());
        EXPECT_TRUE(dlg->DBGrid1->hasFocus());
        // An empty word box still locates by F3, with the button disabled.
        dlg->Word_Search->clear();
        EXPECT_FALSE(dlg->B_Localiza->isEnabled());
        QTest::keyClick(dlg->DBGrid1, Qt::Key_F3);
        EXPECT_GT(dlg->Query->fetchedRowCount(), 2);
        dlg->Cancela1->trigger();
    });
    EXPECT_TRUE(r.isNull());
}

TEST_P(PesquisaGlobal5Test, RowIdIsHiddenAndCountsForTheDefaultField) {
    const QString sql = QStringLiteral("select rowid, codigo \"Código\", descricao \"Cidade\" "
                                       "from norva_fin.cidade where uf = 'AC'");
    if (GetParam() == norva::testsupport::TestEngine::PostgreSQL) {
        // The server's row id has no counterpart on this engine: the statement is refused at
        // open, with the engine's error, and never runs with another meaning.
        EXPECT_THROW(dlg->Open(sql, 1, 2, 4, pgWordSearch, QStringLiteral(" Cidade ")),
                     norva::platform::db::SqlError);
        EXPECT_FALSE(dlg->isVisible());
        return;
    }
    const QVariant r = open(sql, 2, 4, QStringLiteral(" Cidade "), [&] {
        EXPECT_EQ(dlg->ComboBox1->count(), 2);
        EXPECT_EQ(dlg->ComboBox1->findText(QStringLiteral("ROWID"), Qt::MatchFixedString), -1);
        EXPECT_EQ(dlg->ComboBox1->currentText(), QStringLiteral("Código"));
        ASSERT_EQ(dlg->DBGrid1->columnCount(), 3);
        EXPECT_TRUE(dlg->DBGrid1->isColumnHidden(0));
        EXPECT_FALSE(dlg->DBGrid1->isColumnHidden(1));
        // The initial ordering, and after a locate the column stays hidden.
        EXPECT_EQ(dlg->Query->sql().last(), QStringLiteral("ORDER BY \"Cidade\""));
        EXPECT_EQ(columnTexts(*dlg->Query, 2).first(), QStringLiteral("Acrelândia"));
        dlg->ComboBox1->setCurrentIndex(1);
        dlg->ComboBox2->setCurrentIndex(2); // Contendo
        dlg->Word_Search->setText(QStringLiteral("a"));
        dlg->B_Localiza->click();
        EXPECT_TRUE(dlg->DBGrid1->isColumnHidden(0));
        dlg->B_OK->click();
    });
    EXPECT_FALSE(r.isNull()); // the row id
}

} // namespace
