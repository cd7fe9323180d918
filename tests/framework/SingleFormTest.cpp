/*
 * Checks the behaviour that a screen inherits from TF_Single_Form5: its frame, its lifecycle
 * handlers, closing by Escape and the way Enter moves through controls. A derived Screen places
 * two edits, a memo and two grids in the client area and logs the handlers as they run. The
 * fixture seeds a small SQLite table, connects a query to it by alias and builds the screen on
 * that query. Keys are sent to real widgets, so tests about focus first show the screen and wait
 * for it to become active.
 */
#include "tests/support/ModalWatchdog.h"
#include "tests/support/WhenModal.h"

#include "tests/support/TempDir.h"

#include "framework/TF_Single_Form5.h"
#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/ui/Application.h"
#include "platform/ui/GridSite.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using norva::framework::TF_Single_Form5;
using namespace norva::platform::ui;

namespace {

// A screen as a derived one would build it: fields in the client area, handlers overridden.
// Grid1 is a plain table view (as the grid suite's are), DBGrid1 the module's data grid on a
// query of two rows and three columns.
class Screen : public TF_Single_Form5 {
public:
    // The order of creation is also Qt's default tab order: Edit1, Memo1, Grid1, DBGrid1, Edit2.
    // The Enter tests depend on it, so a control inserted here changes which one they should
    // expect next.
    explicit Screen(norva::platform::db::Query* rows) {
        setObjectName(QStringLiteral("F_Screen"));
        auto* layout = new QVBoxLayout(clientArea());
        Edit1 = add<QLineEdit>(layout, "Edit1");
        Memo1 = add<QPlainTextEdit>(layout, "Memo1");
        Grid1 = add<QTableView>(layout, "Grid1");
        DBGrid1 = add<norva::platform::dbctrls::DBGrid>(layout, "DBGrid1");
        Edit2 = add<QLineEdit>(layout, "Edit2");
        auto* model = new QStandardItemModel(2, 3, Grid1);
        Grid1->setModel(model);
        // Puts Grid1 on a valid cell, so the tests that compare the index before and after Enter
        // do not compare two invalid ones.
        Grid1->setCurrentIndex(model->index(1, 0));
        auto* source = new norva::platform::dbctrls::DataSource(this);
        source->setDataSet(rows);
        DBGrid1->setDataSource(source);
        rows->open();
        // Positions count from zero, so this is the second row. The column walk later reports row
        // 1 for that reason.
        rows->moveTo(1);
    }

    // T needs a constructor that takes the parent widget. The object name given here is what
    // focused() returns, so tests compare against these strings.
    template <class T> T* add(QVBoxLayout* layout, const char* name) {
        auto* w = new T(clientArea());
        w->setObjectName(QString::fromLatin1(name));
        layout->addWidget(w);
        return w;
    }

    // Logging Edit1's name needs Edit1 to exist, so the entry proves that the handler runs after
    // the derived constructor has finished and not from the base constructor.
    void FormCreate(QObject* Sender) override {
        TF_Single_Form5::FormCreate(Sender);
        log << QStringLiteral("create:") + Edit1->objectName();
    }
    void FormShow(QObject* Sender) override {
        TF_Single_Form5::FormShow(Sender);
        log << QStringLiteral("show");
    }
    void FormDestroy(QObject* Sender) override {
        TF_Single_Form5::FormDestroy(Sender);
        log << QStringLiteral("destroy");
    }
    // Logged before the base handler closes the screen. The sender's name is kept because it tells
    // whether the close came through the button or directly from the menu action.
    void B_SairClick(QObject* Sender) override {
        log << QStringLiteral("sair:") + Sender->objectName();
        TF_Single_Form5::B_SairClick(Sender);
    }

    QLineEdit* Edit1;
    QPlainTextEdit* Memo1;
    QTableView* Grid1;
    norva::platform::dbctrls::DBGrid* DBGrid1;
    QLineEdit* Edit2;
    // Handlers append in the order they run, as "create:", "show", "destroy" or "sair:" entries;
    // the tests read the last one or filter by prefix.
    QStringList log;
};

class SingleFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::init();
        {
            // Qt wants no QSqlDatabase or QSqlQuery to refer to a connection when it is removed.
            // The block ends the life of both before removeDatabase() is called.
            QSqlDatabase seed = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                          QStringLiteral("single-form-seed"));
            seed.setDatabaseName(tmp.file(QStringLiteral("rows.db")));
            ASSERT_TRUE(seed.open());
            QSqlQuery q(seed);
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE T (A INTEGER, B INTEGER, C INTEGER)")));
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO T VALUES (1, 2, 3), (4, 5, 6)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("single-form-seed"));
        database.setAliasName(QStringLiteral("Data_Base"));
        database.setParams(
            {QStringLiteral("SERVER NAME=sqlite:") + tmp.file(QStringLiteral("rows.db"))});
        // The query finds its database by this alias, so the text must equal the one passed to
        // setAliasName() above.
        rows.setDatabaseName(QStringLiteral("Data_Base"));
        // The ordering fixes the positions: row 0 holds 1, 2, 3 and row 1 holds 4, 5, 6.
        rows.setSqlText(QStringLiteral("SELECT A, B, C FROM T ORDER BY A"));
        rows.setCachedUpdates(true);
        screen = createForm<Screen>(&rows);
    }
    // Takes things down from the user to the used: the screen shows the query, and the query reads
    // from the database.
    void TearDown() override {
        destroyForm(screen);
        rows.close();
        database.close();
        Application::finalize();
    }

    // Focus changes and shortcuts depend on the window being active, and activation is
    // asynchronous on many platforms, hence the wait.
    void showActive() {
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    }

    void enterIn(QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
    }

    // Asks the screen and not the application, so it names the control that has the focus within
    // this window. An empty string means that none has.
    QString focused() const {
        return screen->focusWidget() ? screen->focusWidget()->objectName() : QString();
    }

    norva::testsupport::ModalWatchdog watchdog;
    // Declared before the database and the query because members are destroyed in reverse order:
    // the folder outlives both users of the file in it.
    norva::testsupport::TempDir tmp;
    norva::platform::db::Database database;
    norva::platform::db::Query rows;
    Screen* screen = nullptr;
};

TEST_F(SingleFormTest, BuildsTheFrameWithItsNamedComponents) {
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("<Inserir um Título>"));
    EXPECT_EQ(screen->B_Sair->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(screen->B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
    EXPECT_EQ(screen->B_Sair->size(), QSize(65, 26));
    // A click on the button leaves the focus, and with it any half-typed text, in the control
    // where it was.
    EXPECT_EQ(screen->B_Sair->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(screen->Sair1->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(screen->Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_TRUE(screen->keyPreview());
    EXPECT_EQ(screen->borderStyle(), BorderStyle::Sizeable);
    for (const char* name : {"Panel_ToolBar", "Bevel_Panel", "Panel_TopToolBar", "ToolBar1",
                             "Panel_Separator_1", "B_Sair", "PopupMenu3", "Sair1"})
        EXPECT_NE(screen->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(screen->Panel_ToolBar->height(), 37);

    norva::framework::TF_Global_Form5 frame;
    EXPECT_EQ(frame.size(), QSize(398, 210));
    EXPECT_EQ(frame.borderStyle(), BorderStyle::Single);
    // Equal limits keep the plain frame from being resized, in contrast to the sizeable screen
    // above.
    EXPECT_EQ(frame.minimumSize(), frame.maximumSize());
}

TEST_F(SingleFormTest, CreateRunsOnceTheDerivedScreenExistsAndShowAndDestroyFollow) {
    // The whole list is compared, so a second run of FormCreate or an early show would fail here.
    EXPECT_EQ(screen->log, QStringList({"create:Edit1"}));
    screen->show();
    EXPECT_EQ(screen->log.last(), QStringLiteral("show"));
    QStringList* log = &screen->log;
    // Called directly so that the log can still be read. It is a member of the screen and would be
    // gone after destroyForm().
    screen->beforeDestruction();
    EXPECT_EQ(log->last(), QStringLiteral("destroy"));
}

TEST_F(SingleFormTest, EscapeClosesTheScreenThroughTheSairButtonFromAnyControl) {
    showActive();
    for (QWidget* w :
         std::initializer_list<QWidget*>{screen->Edit1, screen->Memo1, screen->Grid1}) {
        // Escape hid the screen in the previous pass, so it is shown and activated again for the
        // next control.
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(screen->isVisible()) << w->objectName().toStdString();
    }
    // Escape is the shortcut of Sair1, yet the sender is B_Sair each time: the menu action goes
    // through the button, and an override of B_SairClick sees both ways of closing.
    EXPECT_EQ(screen->log.filter(QStringLiteral("sair:")),
              QStringList({"sair:B_Sair", "sair:B_Sair", "sair:B_Sair"}));
}

TEST_F(SingleFormTest, EscapeEndsAModalShowingWithCancel) {
    // Armed first because showModal() blocks until the key press ends it.
    norva::testsupport::WhenModal pressEscape([this](QWidget*) {
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        screen->Edit2->setFocus();
        QTest::keyClick(screen->Edit2, Qt::Key_Escape);
    });
    EXPECT_EQ(screen->showModal(), ModalResult::Cancel);
}

TEST_F(SingleFormTest, EnterInAnEditMovesToTheNextControlAndWrapsAfterTheLast) {
    showActive();
    enterIn(screen->Edit1);
    EXPECT_EQ(focused(), QStringLiteral("Memo1"));
    // The empty text shows that Return was used for navigation and left nothing in the edit.
    EXPECT_TRUE(screen->Edit1->text().isEmpty());
    // Edit2 is the last control in the tab order, so the next one is Edit1 again.
    enterIn(screen->Edit2);
    EXPECT_EQ(focused(), QStringLiteral("Edit1"));
}

TEST_F(SingleFormTest, EnterInAMemoInsertsALineBreak) {
    showActive();
    screen->Memo1->setFocus();
    QTest::keyClicks(screen->Memo1, QStringLiteral("rua"));
    QTest::keyClick(screen->Memo1, Qt::Key_Return);
    QTest::keyClicks(screen->Memo1, QStringLiteral("fundos"));
    EXPECT_EQ(screen->Memo1->toPlainText(), QStringLiteral("rua\nfundos"));
    EXPECT_EQ(focused(), QStringLiteral("Memo1"));
}

TEST_F(SingleFormTest, EnterInTheDataGridWalksTheColumnsOfTheRowAndWraps) {
    showActive();
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        enterIn(screen->DBGrid1);
        const QModelIndex current = screen->DBGrid1->currentIndex();
        seen << QStringLiteral("%1,%2").arg(current.row()).arg(current.column());
    }
    // The walk starts at row 1, column 0. With three columns, four presses give columns 1, 2, 0
    // and 1, and the row never changes.
    EXPECT_EQ(seen, QStringList({"1,1", "1,2", "1,0", "1,1"}));
    EXPECT_EQ(focused(), QStringLiteral("DBGrid1"));
}

TEST_F(SingleFormTest, EnterInADataGridCellEditorCountsAsTheGrid) {
    showActive();
    QAbstractItemModel* model = screen->DBGrid1->model();
    // The last column is chosen so that a single Return has to wrap, from (0,2) to (0,0).
    screen->DBGrid1->setCurrentIndex(model->index(0, 2));
    screen->DBGrid1->edit(screen->DBGrid1->currentIndex());
    // The editor is a widget of its own with the focus, so it is found through the application.
    // The two assertions make sure that the keys below go to it and not to the grid.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, screen->DBGrid1);
    // Selects the old content, 3, so that the typed 7 replaces it and is not added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(screen->DBGrid1->currentIndex(), model->index(0, 0));
    // Moving on must also commit the edit: the cell that was left now holds the typed value.
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("7"));
}

TEST_F(SingleFormTest, EnterInAnotherTableViewMovesToTheNextControl) {
    showActive();
    const QModelIndex before = screen->Grid1->currentIndex();
    enterIn(screen->Grid1);
    EXPECT_EQ(focused(), QStringLiteral("DBGrid1"));
    // Grid1 is not the module's data grid, so Enter leaves its current cell alone and just passes
    // the focus on.
    EXPECT_EQ(screen->Grid1->currentIndex(), before);
}

TEST_F(SingleFormTest, EnterOnAGridSuiteSiteIsLeftToTheGrid) {
    showActive();
    // The mark goes on the viewport, while the key is sent to the view itself. With it the form
    // keeps its hands off Enter, so the same key press as in the previous test no longer moves the
    // focus.
    GridSite::mark(screen->Grid1->viewport());
    const QModelIndex before = screen->Grid1->currentIndex();
    enterIn(screen->Grid1);
    EXPECT_EQ(screen->Grid1->currentIndex(), before);
    EXPECT_EQ(focused(), QStringLiteral("Grid1"));
}

TEST_F(SingleFormTest, EnterWithNothingFocusedFocusesAControl) {
    showActive();
    if (QWidget* w = screen->focusWidget())
        w->clearFocus();
    // Confirms the starting point; with a control still focused the last check would prove
    // nothing.
    ASSERT_EQ(screen->focusWidget(), nullptr);
    QTest::keyClick(screen, Qt::Key_Return);
    EXPECT_NE(screen->focusWidget(), nullptr);
}

} // namespace
