#include "tests/support/EditingFixture.h"

#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSetTableModel.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/dbctrls/GridFooter.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

using namespace norva::platform::db;
using namespace norva::platform::dbctrls;

namespace {

class DataGrid : public EditingFixture {
protected:
    void SetUp() override {
        EditingFixture::SetUp();
        exec("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 2006) "
             "INSERT INTO LOCAL (ID, NOME, VALOR) SELECT i, 'L' || i, i * 0.5 FROM n");
        ds.setDataSet(&q);
        grid.setObjectName(QStringLiteral("DBGrid1"));
        grid.setDataSource(&ds);
        grid.resize(400, 300);
    }
    DataSource ds;
    DBGrid grid;
};

NORVA_EDITING_ON_EVERY_ENGINE(DataGrid);

TEST_P(DataGrid, ModelStaysConsistentThroughFetchingAndEditing) {
    DataSetTableModel* model = grid.tableModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    q.open();
    EXPECT_EQ(grid.columnCount(), 6); // one per field until columns are given
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_TRUE(model->canFetchMore({}));
    model->fetchMore({});
    EXPECT_EQ(model->rowCount(), 1 + DataSetTableModel::kFetchBatch);

    q.moveTo(5);
    q.insert();
    f("ID").setAsInteger(5000);
    f("NOME").setAsString(QStringLiteral("Nova"));
    q.post();
    EXPECT_EQ(model->data(model->index(5, 1), Qt::DisplayRole).toString(), QStringLiteral("Nova"));
    q.deleteRecord();
    q.first();
    q.edit();
    f("NOME").setAsString(QStringLiteral("Sede"));
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("Sede"));
    q.cancelUpdates();
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(),
              QStringLiteral("Matriz"));

    while (model->canFetchMore({}))
        model->fetchMore({});
    EXPECT_EQ(model->rowCount(), 2000);
    q.close();
    EXPECT_EQ(model->rowCount(), 0);
    q.open();
    EXPECT_EQ(model->rowCount(), 1);
}

// Dropping a new row (cancel, or cancelling the cache) must not post it: the grid moves its
// current row off the row being removed, which once posted the row on its way out.
TEST_P(DataGrid, CancellingANewRowNeverPostsIt) {
    int posts = 0;
    q.setBeforePost([&](Query&) { ++posts; });
    grid.show();
    q.open();
    const int rows = q.recordCount();
    for (const bool wholeCache : {false, true}) {
        q.moveTo(1);
        grid.setCurrentIndex(grid.model()->index(1, 0));
        q.insert();
        f("ID").setAsInteger(7000);
        f("NOME").setAsString(QStringLiteral("Nova"));
        if (wholeCache)
            q.cancelUpdates();
        else
            q.cancel();
        EXPECT_EQ(posts, 0);
        EXPECT_FALSE(q.updatesPending());
        EXPECT_EQ(q.state(), DataSetState::Browse);
        EXPECT_EQ(q.recordCount(), rows);
        EXPECT_EQ(f("NOME").asString(), QStringLiteral("Filial"));
    }
}

TEST_P(DataGrid, ReadsMoreRowsOnlyAsTheUserScrolls) {
    q.open();
    grid.show();
    // A loaded machine may need more than one turn of the event loop to lay the grid out.
    (void)QTest::qWaitFor([&] { return q.fetchedRowCount() > 1; }, 5000);
    QTest::qWait(50);
    // What the grid shows, and the one row past it by which the view tells there is more.
    const int firstScreen = q.fetchedRowCount();
    const int rowHeight = grid.verticalHeader()->defaultSectionSize();
    const int shown = (grid.viewport()->height() + rowHeight - 1) / rowHeight;
    EXPECT_GT(shown, 3);
    EXPECT_EQ(firstScreen, shown + 1);
    EXPECT_FALSE(grid.viewport()->rect().intersects(
        grid.visualRect(grid.tableModel()->index(firstScreen - 1, 0))));
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    (void)QTest::qWaitFor([&] { return q.fetchedRowCount() > firstScreen; }, 5000);
    EXPECT_GT(q.fetchedRowCount(), firstScreen);
    EXPECT_LT(q.fetchedRowCount(), 2000);
}

// Ctrl+End reads the result to its real end (under the wait cursor) and lands on its last row
// with it in view; End, Home and PageDown move over the rows read so far without reading more.
TEST_P(DataGrid, CtrlEndReadsToTheEndAndLandsOnTheLastRow) {
    grid.setColumns(
        {DBGridColumn::of(QStringLiteral("ID")), DBGridColumn::of(QStringLiteral("NOME"))});
    q.open();
    grid.show();
    (void)QTest::qWaitFor([&] { return q.fetchedRowCount() > 1; }, 5000);
    const int read = q.fetchedRowCount();
    ASSERT_LT(read, 2000);

    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_EQ(grid.currentIndex(), grid.tableModel()->index(0, 1)); // End: the last column
    QTest::keyClick(&grid, Qt::Key_PageDown);
    EXPECT_GT(q.recNo(), 0);
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.currentIndex().column(), 0);
    EXPECT_LE(q.fetchedRowCount(), read + DataSetTableModel::kFetchBatch);

    bool waitCursorWhileReading = false;
    QObject::connect(&q, &Query::rowsFetched, &grid, [&] {
        const QCursor* c = QApplication::overrideCursor();
        waitCursorWhileReading = c && c->shape() == Qt::WaitCursor;
    });
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(waitCursorWhileReading);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(q.fetchedRowCount(), 2000);
    EXPECT_FALSE(q.canFetchMore());
    EXPECT_EQ(q.recNo(), 1999);
    EXPECT_EQ(f("ID").asInteger(), 2006);
    const QModelIndex last = grid.currentIndex();
    EXPECT_EQ(last.row(), 1999);
    EXPECT_EQ(last.column(), 0); // the column stays
    EXPECT_EQ(grid.tableModel()->rowCount(), 2000);
    QApplication::processEvents();
    EXPECT_EQ(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
    EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualRect(last)));
    EXPECT_EQ(grid.cellText(1999, 1), QStringLiteral("L2006"));

    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(q.recNo(), 0);
}

TEST_P(DataGrid, ColumnsCurrentRowAndEvents) {
    DBGridColumn hidden = DBGridColumn::of(QStringLiteral("VALOR"), QStringLiteral("Valor"), 60);
    hidden.visible = false;
    grid.setColumns({DBGridColumn::of(QStringLiteral("NOME"), QStringLiteral("Local")),
                     DBGridColumn::of(QStringLiteral("CEP"), QStringLiteral("Cep"), 73), hidden});
    q.setAfterOpen([](Query& d) {
        d.fieldByName(QStringLiteral("CEP")).setEditMask(QStringLiteral("00000\\-000;1;_"));
    });
    int clicked = -1;
    int doubleClicks = 0;
    grid.setOnTitleClick([&](int column) { clicked = column; });
    grid.setOnDblClick([&](QObject* sender) {
        EXPECT_EQ(sender, &grid);
        ++doubleClicks;
    });
    grid.show();
    q.open();
    DataSetTableModel* model = grid.tableModel();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Local"));
    EXPECT_EQ(grid.columnWidth(1), 73);
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("01001-000"));
    EXPECT_TRUE(model->data(model->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignRight); // a number

    grid.setCurrentIndex(model->index(3, 0)); // the user picks a row
    EXPECT_EQ(q.recNo(), 3);
    q.next(); // the code moves
    EXPECT_EQ(grid.currentIndex().row(), 4);
    grid.setSelectedIndex(1);
    EXPECT_EQ(grid.selectedField()->fieldName(), QStringLiteral("CEP"));

    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid.horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(clicked, 1);
    const QRect cell = grid.visualRect(model->index(1, 0));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(q.state(), DataSetState::Browse); // a double click does not start an edit
}

TEST_P(DataGrid, ReadOnlyAutoEditAndCheckBoxColumn) {
    exec("ALTER TABLE LOCAL ADD COLUMN SEL NUMBER(1) DEFAULT 0");
    DBGridColumn sel;
    sel.fieldName = QStringLiteral("SEL");
    sel.checkBox = true;
    sel.name = QStringLiteral("grdColunSelecionado");
    grid.setColumns({sel, DBGridColumn::of(QStringLiteral("NOME"))});
    q.open();
    DataSetTableModel* model = grid.tableModel();
    model->fetchMore({});
    const QModelIndex box = model->index(2, 0);
    EXPECT_TRUE(model->flags(box) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model->setData(box, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(f("SEL").asInteger(), 1);
    EXPECT_EQ(model->data(box, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    q.post();

    grid.setReadOnly(true);
    EXPECT_FALSE(model->flags(box) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model->setData(model->index(0, 1), QStringLiteral("x"), Qt::EditRole));
    grid.setReadOnly(false);
    ds.setAutoEdit(false); // typing in the grid never starts an edit
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    ds.setAutoEdit(true);
    EXPECT_TRUE(model->setData(model->index(0, 1), QStringLiteral("Nome novo"), Qt::EditRole));
    EXPECT_EQ(grid.findColumn(QStringLiteral("grdColunSelecionado")), 0);
}

TEST_P(DataGrid, FooterCountAndCellColours) {
    grid.setFooterVisible(true);
    grid.setFooterSummary(0, QStringLiteral("Total:,0"));
    QVector<int> drawnRows;
    grid.setOnDrawCell([&](int row, int, DBGrid::CellStyle& style) {
        drawnRows << row;
        if (!style.selected && grid.cellText(row, 0) == QLatin1String("Filial"))
            style.text = Qt::red;
    });
    grid.setColumns({DBGridColumn::of(QStringLiteral("NOME"), {}, 120)});
    grid.show();
    q.open();
    EXPECT_EQ(grid.footerText(0), QStringLiteral("Total:2.000"));
    EXPECT_LT(q.fetchedRowCount(), 2000); // counted by the engine
    const QImage shot = grid.grab().toImage();
    EXPECT_FALSE(drawnRows.isEmpty());
    bool red = false;
    const QRect filial =
        grid.visualRect(grid.tableModel()->index(1, 0)).translated(grid.viewport()->pos());
    for (int x = filial.left(); x < filial.right() && !red; ++x)
        for (int y = filial.top(); y < filial.bottom() && !red; ++y) {
            const QColor c = shot.pixelColor(x, y);
            red = c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    EXPECT_TRUE(red);
    EXPECT_EQ(GridFooter::formatCount(QStringLiteral("0"), 1234567), QStringLiteral("1234567"));
}

} // namespace
