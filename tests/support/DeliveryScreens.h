#pragma once

#include "erp_standin/ModuleLoader.h"
#include "tests/support/HostFixture.h"
#include "tests/support/ModalWatchdog.h"
#include "tests/support/WhenModal.h"

#include "platform/dataset/Query.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <gtest/gtest.h>

using norva::erp_standin::ModuleLoader;

// The real module loaded into this process as the host loads it, synchronised with a seeded
// host database on one engine, and its delivery-locations list open (non-modal), driven through
// its controls.
class DeliveryScreens : public HostEngineTest {
public:
    explicit DeliveryScreens(bool open = true)
        : m_open(open) {}

protected:
    void SetUp() override {
        HostEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A user with every right, as the ERP always has one: a session without a user may do
        // nothing.
        host->db->setUserRights(QStringLiteral("TESTE"), false, false, false);
        host->db->setSessionUser(QStringLiteral("TESTE"));
        loader.load();
        host->db->writeSessionRows(1, 1);
        loader.dbSync(host->db->handle());
        if (m_open)
            openList();
    }
    void TearDown() override {
        if (loader.loaded())
            loader.unload();
    }

    void openList() {
        loader.openScreen(false);
        list = visibleTopLevel(QStringLiteral("F_Local_Entrega"));
        ASSERT_NE(list, nullptr);
        query = list->findChild<norva::platform::db::Query*>(QStringLiteral("Q_Local_Entrega"));
        ASSERT_NE(query, nullptr);
        ASSERT_TRUE(query->active());
    }

public:
    static QWidget* visibleTopLevel(const QString& name) {
        QWidget* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                found = w;
        return found;
    }

    template <class T = QWidget> static T* child(QWidget* parent, const char* name) {
        T* c = parent->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    static void click(QWidget* parent, const char* button) {
        child<QAbstractButton>(parent, button)->click();
    }

    // Opens the detail screen with a button of the list and runs `inside` in it; `inside` must
    // end by closing it (or leave it for the caller to find still open).
    void detail(const char* listButton, const std::function<void(QWidget*)>& inside) {
        norva::testsupport::WhenModal when(inside, QStringLiteral("F_Local_Entrega_Detalhe"));
        click(list, listButton);
        EXPECT_TRUE(when.ran()) << "the detail screen did not open";
    }

    // Typing into an edit of the detail screen as the user does: focus, replace, then leave it
    // for the next control (which writes the text and runs the edit's exit handler).
    static void type(QWidget* screen, const char* edit, const QString& text, bool leave = true) {
        auto* e = child<QLineEdit>(screen, edit);
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        if (text.isEmpty()) {
            QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QApplication::sendEvent(e, &del);
        }
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &press);
        }
        if (leave)
            leaveControl(e);
    }
    static void leaveControl(QWidget* w) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }

    // The text the error dialog showed while `action` ran (empty when it did not show).
    static QString errorDialogText(const std::function<void()>& action) {
        QString shown = QStringLiteral("<nenhum>");
        norva::testsupport::WhenModal close(
            [&](QWidget* erro) {
                if (auto* memo = erro->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                    shown = memo->toPlainText();
                erro->close();
            },
            QStringLiteral("F_Erro"));
        action();
        return shown;
    }

protected:
    // Oracle statements on the host's connection.
    QVariant scalar(const QString& sql) const { return host->scalar(sql); }
    int count(const QString& where = QString()) const {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_MAT.LOCAL_ENTREGA") +
                      (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toInt();
    }
    QString defaults() const {
        return host->rows(QStringLiteral("SELECT DESCRICAO_LOCAL FROM NORVA_MAT.LOCAL_ENTREGA "
                                         "WHERE LOCAL_DEFAULT = 1 ORDER BY DESCRICAO_LOCAL"));
    }
    int sequence() const { return host->lastLocationKey(); }

    ModuleLoader loader{QStringLiteral(NORVA_MODULE_PATH)};
    norva::testsupport::ModalWatchdog watchdog{30000};
    QWidget* list = nullptr;
    norva::platform::db::Query* query = nullptr;

private:
    bool m_open;
};
