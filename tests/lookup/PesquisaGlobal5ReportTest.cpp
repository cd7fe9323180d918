/*
 * Drives a multi-select lookup dialog through its modal Open(), once per database engine. A test
 * fills parametrosPesquisa, then opens the dialog, usually with a lambda that works the controls
 * and ends by closing it. A confirmation gives a list of strings, while a cancel or a failed
 * statement gives no value at all. The parameters serve for one use: they return to their defaults
 * after a confirmation, a cancel and a failure alike, so a second Open() has to set them again.
 */
#include "tests/lookup/LookupFixture.h"

#include "lookup/TF_PesquisaGlobal5Report.h"

#include "platform/dbctrls/DataSetTableModel.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <functional>

using namespace norva::lookup;
using norva::platform::ui::MessageType;

namespace {

// Acre's 22 cities marked active, Amapá's 16 inactive.
const QString kSituacao =
    QStringLiteral("SELECT 0 SEL, CODIGO, DESCRICAO, CASE WHEN UF = 'AC' THEN 1 ELSE 0 END ATIVO "
                   "FROM NORVA_FIN.CIDADE WHERE UF IN ('AC', 'AP') ORDER BY CODIGO");

class PesquisaGlobal5ReportTest : public LookupFixture {
protected:
    ~PesquisaGlobal5ReportTest() override { norva::platform::ui::destroyForm(dlg); }

    std::optional<QStringList> open(const std::function<void()>& inside) {
        // The callback must be in place before Open(), which blocks while the dialog is modal; the
        // lambda therefore has to close it.
        norva::testsupport::WhenModal when([&](QWidget*) { inside(); });
        std::optional<QStringList> r = dlg->Open();
        return r;
    }
    void check(int row, bool on) {
        auto* model = dlg->cxGrid1->tableModel();
        EXPECT_TRUE(model->setData(model->index(row, 0), on ? Qt::Checked : Qt::Unchecked,
                                   Qt::CheckStateRole));
    }
    int marked() {
        // A mark still being edited has to be settled before column 0 is read, or the count could
        // miss it.
        dlg->Query->checkBrowseMode();
        int n = 0;
        for (const QString& t : columnTexts(*dlg->Query, 0))
            n += t == QLatin1String("1");
        return n;
    }
    // Called before the first use as well as after an exit, so the same values stand for the
    // initial state and for the reset. Positions count from 1: operator 3 is Contendo, and field 2
    // is DESCRICAO in the statements used here.
    void expectReset() {
        const TParametrosPesquisa& p = dlg->parametrosPesquisa;
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_EQ(p.ResultField.toInt(), 1);
        EXPECT_EQ(p.DefaultField.toInt(), 2);
        EXPECT_EQ(p.DefaultOperator.toInt(), 3);
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
        EXPECT_EQ(p.Style, pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }

    TF_PesquisaGlobal5Report* dlg = norva::platform::ui::createForm<TF_PesquisaGlobal5Report>();
};
NORVA_ON_EVERY_ENGINE(PesquisaGlobal5ReportTest);

TEST_P(PesquisaGlobal5ReportTest, MarkedRowsGiveTheirColumnAndNothingIsWritten) {
    expectReset();
    const QVariant before = scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_FIN.CIDADE"));
    dlg->parametrosPesquisa.Sql = kSituacao;
    dlg->parametrosPesquisa.utilizaMultiplasSelecao = true;
    // The mark column is not counted: with SEL in front, 2 still means DESCRICAO and not CODIGO.
    dlg->parametrosPesquisa.ResultField = 2; // DESCRICAO
    const auto list = open([&] {
        EXPECT_TRUE(dlg->pnlMultiplasSelecao->isVisible());
        EXPECT_TRUE(dlg->pnlAtivo->isVisible());
        EXPECT_EQ(dlg->ComboBox1->count(), 2); // neither SEL nor ATIVO
        EXPECT_EQ(dlg->ComboBox1->currentText(), QStringLiteral("DESCRICAO"));
        EXPECT_EQ(dlg->ComboBox2->currentText(), QStringLiteral("Contendo"));
        // The first locate ran with "Ativos" only.
        EXPECT_EQ(dlg->Query->recordCount(), 22);
        EXPECT_EQ(dlg->Query->sql().last(), QStringLiteral(" AND ATIVO = 1 "));
        EXPECT_FALSE(dlg->cxGrid1->isColumnHidden(0));
        EXPECT_TRUE(dlg->cxGrid1->isColumnHidden(3)); // ATIVO's own data column
        EXPECT_TRUE(dlg->cxGrid1->isColumnHidden(10));
        dlg->b_SelecionarTodos->click();
        EXPECT_EQ(marked(), 22);
        dlg->b_DesmarcarTodos->click();
        EXPECT_EQ(marked(), 0);
        check(0, true);
        check(2, true);
        // Two of 22 rows are marked, so inverting gives 22 - 2 = 20, and inverting again restores
        // the two.
        dlg->b_InverterSelecao->click();
        EXPECT_EQ(marked(), 20);
        dlg->b_InverterSelecao->click();
        EXPECT_EQ(marked(), 2);
        snapshot(dlg, QStringLiteral("F_PesquisaGlobal5Report"));
        dlg->B_OK->click();
    });
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, (QStringList{QStringLiteral("Acrelândia"), QStringLiteral("Brasiléia")}));
    expectReset();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_FIN.CIDADE")), before);
    EXPECT_FALSE(dlg->Query->updatesPending());

    // The next use runs with the defaults: no mark column, single select, every column.
    dlg->parametrosPesquisa.Sql =
        QStringLiteral("SELECT CODIGO, DESCRICAO, UF, ID_CIDADE, CODIGO * 2 DOBRO FROM "
                       "NORVA_FIN.CIDADE WHERE UF = 'AP' ORDER BY CODIGO");
    const auto single = open([&] {
        EXPECT_FALSE(dlg->pnlMultiplasSelecao->isVisible());
        EXPECT_FALSE(dlg->pnlAtivo->isVisible());
        // Grid column 0 stays reserved for the mark even when the statement has none, so the five
        // fields sit in columns 1 to 5.
        EXPECT_TRUE(dlg->cxGrid1->isColumnHidden(0));
        for (int c = 1; c <= 5; ++c)
            EXPECT_FALSE(dlg->cxGrid1->isColumnHidden(c)) << c;
        EXPECT_TRUE(dlg->cxGrid1->isColumnHidden(6));
        dlg->Query->moveTo(1);
        dlg->OK1->trigger();
    });
    ASSERT_TRUE(single.has_value());
    // In single select the list describes the current row, one entry per field; ResultField, back
    // at 1, does not narrow it.
    EXPECT_EQ(single->size(), 5);
}

TEST_P(PesquisaGlobal5ReportTest, SituationFilterAndRedInactiveRows) {
    dlg->parametrosPesquisa.Sql = kSituacao;
    norva::testsupport::ScriptedMessages messages;
    messages.expect(MessageType::Information,
                    QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    const auto list = open([&] {
        // Only Ativos is checked at the start. This click adds the inactive rows, 22 + 16 = 38,
        // and the next one drops the active ones, leaving 16.
        dlg->chkInativos->click();
        EXPECT_EQ(dlg->Query->recordCount(), 38);
        EXPECT_EQ(dlg->Query->sql().last(), QString());
        dlg->chkAtivos->click();
        EXPECT_EQ(dlg->Query->recordCount(), 16);
        snapshot(dlg, QStringLiteral("F_PesquisaGlobal5Report_inativos"));
        // Inactive rows in red, selected rows white on dark blue.
        norva::platform::dbctrls::DBGrid::CellStyle style{false, {}, {}};
        // Calling the handler directly checks the colours without painting. Only inactive rows are
        // listed at this point, so row and column 1 will do.
        dlg->cxGrid1->drawCellHandler()(1, 1, style);
        EXPECT_EQ(style.text, QColor(Qt::red));
        style.selected = true;
        dlg->cxGrid1->drawCellHandler()(1, 1, style);
        EXPECT_EQ(style.background, QColor(10, 36, 106));
        dlg->chkInativos->click(); // neither: the message, and the list stays
        EXPECT_EQ(dlg->Query->recordCount(), 16);
        dlg->B_Cancela->click();
    });
    EXPECT_FALSE(list.has_value());
    expectReset();
}

TEST_P(PesquisaGlobal5ReportTest, OneRowLeftConfirmsWithEveryColumn) {
    dlg->parametrosPesquisa.Sql = kSituacao;
    dlg->parametrosPesquisa.utilizaMultiplasSelecao = true;
    dlg->parametrosPesquisa.DefaultOperator = 4; // "="
    const auto list = open([&] {
        dlg->Word_Search->setText(QStringLiteral("xapuri"));
        // The = search ignores case, so xapuri meets exactly one row and the locate itself
        // confirms; no button closes the dialog. With nothing marked, the result is the whole row:
        // SEL, CODIGO, DESCRICAO and ATIVO, although multiple selection is on.
        dlg->B_Localiza->click();
    });
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 4);
    EXPECT_EQ(list->at(0), QStringLiteral("0"));
    EXPECT_EQ(list->at(2), QStringLiteral("Xapuri"));
    EXPECT_EQ(list->at(3), QStringLiteral("1"));
}

TEST_P(PesquisaGlobal5ReportTest, FailuresReturnNoListAndResetTheParameters) {
    norva::testsupport::ScriptedMessages none;
    // More columns than the grid holds, then a statement the engine rejects.
    QString wide = QStringLiteral("SELECT 0 SEL");
    // arg() fills both places of %1, so i = 3 adds the value 3 as column C3. With SEL that makes
    // 12 columns.
    for (int i = 1; i <= 11; ++i)
        wide += QStringLiteral(", %1 C%1").arg(i);
    for (const QString& sql : {wide + QStringLiteral(" FROM DUAL"),
                               QStringLiteral("SELECT NADA FROM NORVA_FIN.CIDADE")}) {
        dlg->parametrosPesquisa.Sql = sql;
        dlg->parametrosPesquisa.utilizaMultiplasSelecao = true;
        // Called without the modal callback, since a failing statement ends Open() before the
        // dialog is shown.
        EXPECT_FALSE(dlg->Open().has_value());
        EXPECT_FALSE(dlg->isVisible());
        expectReset();
    }
    // Confirming an empty list gives a list without entries. (Two columns, so that the default
    // column exists: a search on no column is a statement the server refuses.)
    dlg->parametrosPesquisa.Sql =
        QStringLiteral("SELECT CODIGO, DESCRICAO FROM NORVA_FIN.CIDADE WHERE 1 = 0");
    // A list without entries means confirmed on nothing, which a caller has to tell apart from the
    // missing list of a cancel.
    const auto empty = open([&] { dlg->B_OK->click(); });
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
}

} // namespace
