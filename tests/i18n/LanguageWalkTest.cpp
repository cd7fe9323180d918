#include "tests/support/DeliveryScreens.h"
#include "tests/support/QStringPrinter.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableView>

namespace {

using Texts = QMap<QString, QString>;

// Where a text sits, by object names from the window down ("F_Local_Entrega/DBGrid1").
QString pathOf(const QObject* o) {
    QStringList names;
    for (; o; o = o->parent()) {
        names.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                                : o->objectName());
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow())
            break;
    }
    return names.join(u'/');
}

void put(Texts& out, const QObject* o, const QString& what, const QString& text) {
    // Symbols and numbers ("...", "=", "<>") read the same in every language.
    static const QRegularExpression letters(QStringLiteral("\\p{L}"));
    if (!text.contains(letters))
        return;
    QString key = pathOf(o) + u'#' + what;
    while (out.contains(key))
        key += u'\'';
    out.insert(key, text);
}

// Every text a user reads in the window and in the windows it owns: titles, captions, labels,
// hints, menu items, tab and group titles, operator lists and grid column titles.
Texts textsOf(QWidget* window) {
    Texts out;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // A data-aware label shows its field's value.
        if (w->inherits("norva::platform::dbctrls::DBText"))
            continue;
        if (w->isWindow())
            put(out, w, QStringLiteral("title"), w->windowTitle());
        put(out, w, QStringLiteral("toolTip"), w->toolTip());
        put(out, w, QStringLiteral("hint"), w->property("hint").toString());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            put(out, w, QStringLiteral("text"), b->text());
        if (auto* l = qobject_cast<QLabel*>(w))
            put(out, w, QStringLiteral("text"), l->text());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            put(out, w, QStringLiteral("title"), g->title());
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                put(out, w, QStringLiteral("tab%1").arg(i), t->tabText(i));
        // The column box lists the columns of the caller's statement: data, not texts.
        if (auto* c = qobject_cast<QComboBox*>(w);
            c && c->objectName() != QLatin1String("ComboBox1"))
            for (int i = 0; i < c->count(); ++i)
                put(out, w, QStringLiteral("item%1").arg(i), c->itemText(i));
        if (auto* v = qobject_cast<QTableView*>(w); v && v->model())
            for (int i = 0; i < v->model()->columnCount(); ++i)
                put(out, w, QStringLiteral("column%1").arg(i),
                    v->model()->headerData(i, Qt::Horizontal).toString());
    }
    for (QAction* a : window->findChildren<QAction*>())
        if (!a->isSeparator())
            put(out, a, QStringLiteral("text"), a->text());
    return out;
}

// Texts that read the same in the language, or stay as they are on purpose.
const QSet<QString>& sameIn(int language) {
    // In every language: a proper name, and the detail screen's menu items for which its own
    // table of texts stores no translation.
    // (and the column of the statement this test gives the first-generation lookup).
    static const QStringList always = {QStringLiteral("CNPJ"), QStringLiteral("&Grava"),
                                       QStringLiteral("&Modifica"), QStringLiteral("DESCRICAO")};
    static const QSet<QString> spanish = [] {
        QSet<QString> s(always.begin(), always.end());
        for (const char* t :
             {"&Filtro",         "&Imprime", "E&xporta",   "Exportar...", "&Visualiza",
              "&Cancela",        "Cancela",  "Filtro",     "Operadores",  "Igual",
              "Diferente",       "Menor",    "Período",    "&Restaurar",  "Empresa",
              "Documento",       "Total:",   "&Localizar", "Localizar",   "Mi&núsculas",
              "Tipo:",           "Empresa:", "Período:",   "Página:",     "Exportar",
              "Desmarcar Todos", "I&mporta", "Importar..."})
            s.insert(QString::fromUtf8(t));
        return s;
    }();
    static const QSet<QString> english = [] {
        QSet<QString> s(always.begin(), always.end());
        for (const char* t : {"Default", "OK", "&OK", "Total:", "<< &Remove"})
            s.insert(QString::fromUtf8(t));
        return s;
    }();
    return language == 2 ? spanish : english;
}

class LanguageWalkTest : public DeliveryScreens {
protected:
    // As the host does: the language in the session rows, then DBSync.
    void useLanguage(int language) {
        host->db->writeSessionRows(language, 1);
        loader.dbSync(host->db->handle());
    }

    static QWidget* moduleWindow(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name))
                return w;
        ADD_FAILURE() << "no window " << name;
        return nullptr;
    }

    // The shared dialogs build their controls the first time they show.
    static void buildSharedDialogs() {
        for (const char* name : {"F_Erro", "F_PesquisaGlobal", "F_PesquisaGlobal2",
                                 "F_PesquisaGlobal5", "F_PesquisaGlobal5Report"}) {
            QWidget* w = moduleWindow(name);
            if (!w)
                continue;
            // The first generation opens its caller's statement when it shows.
            if (auto* q = w->findChild<norva::platform::db::Query*>(QStringLiteral("Query"));
                q && q->sqlText().trimmed().isEmpty())
                q->setSql({QStringLiteral("SELECT DESCRICAO FROM NORVA_FIN.CIDADE")});
            const QString erro = errorDialogText([w] {
                w->show();
                w->hide();
            });
            EXPECT_EQ(erro, QStringLiteral("<nenhum>")) << name;
            // A shown report lookup searches once its loop runs: there is no loop here.
            QCoreApplication::removePostedEvents(w, QEvent::MetaCall);
        }
    }

    // The list with its detail screen, the shared dialogs and the filter dialog of the list.
    Texts everything() {
        Texts all = textsOf(list);
        for (const char* name : {"F_Erro", "F_PesquisaGlobal", "F_PesquisaGlobal2",
                                 "F_PesquisaGlobal5", "F_PesquisaGlobal5Report"})
            if (QWidget* w = moduleWindow(name))
                all.insert(textsOf(w));
        norva::testsupport::WhenModal filter(
            [&](QWidget* dialog) {
                all.insert(textsOf(dialog));
                click(dialog, "B_Cancela");
            },
            QStringLiteral("F_FiltroGlobal"));
        click(list, "B_Filtro");
        EXPECT_TRUE(filter.ran()) << "the filter dialog did not open";
        return all;
    }

    // Texts found in one walk and not in the other ("+" only in `now`).
    static QStringList otherPlaces(const Texts& now, const Texts& expected) {
        QStringList out;
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (!expected.contains(it.key()))
                out << QStringLiteral("+") + it.key();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            if (!now.contains(it.key()))
                out << QStringLiteral("-") + it.key();
        return out;
    }

    static QStringList leftInPortuguese(const Texts& portuguese, const Texts& now, int language) {
        QStringList left;
        for (auto it = portuguese.cbegin(); it != portuguese.cend(); ++it) {
            const QString shown = now.value(it.key());
            if (shown == it.value() && !sameIn(language).contains(shown))
                left << it.key() + QStringLiteral(" = \"") + shown + u'"';
        }
        return left;
    }
};
NORVA_ON_EVERY_ENGINE(LanguageWalkTest);

TEST_P(LanguageWalkTest, EveryScreenAndDialogReadsInSpanishAndEnglishAndBack) {
    buildSharedDialogs();
    const Texts portuguese = everything();
    ASSERT_GT(portuguese.size(), 150);
    // Some texts as the system writes them, to be sure the walk looks at the right things.
    EXPECT_EQ(portuguese.value(QStringLiteral("F_Local_Entrega#title")),
              QStringLiteral("Locais de Entrega"));
    EXPECT_EQ(portuguese.value(QStringLiteral("F_Local_Entrega/ClientArea/DBGrid1#column3")),
              QStringLiteral("Default"));

    for (int language : {2, 3}) {
        useLanguage(language);
        const Texts now = everything();
        EXPECT_EQ(otherPlaces(now, portuguese), QStringList()) << "language " << language;
        EXPECT_EQ(leftInPortuguese(portuguese, now, language), QStringList())
            << "language " << language;
    }
    EXPECT_EQ(textsOf(list).value(QStringLiteral("F_Local_Entrega#title")),
              QStringLiteral("Delivery Locations"));
    useLanguage(1);
    const Texts back = everything();
    EXPECT_EQ(otherPlaces(back, portuguese), QStringList());
    QStringList changed;
    for (auto it = portuguese.cbegin(); it != portuguese.cend(); ++it)
        if (back.value(it.key()) != it.value())
            changed << it.key() + QStringLiteral(" = \"") + back.value(it.key()) + u'"';
    EXPECT_EQ(changed, QStringList());
}

// The open list and its detail screen change with each DBSync, 2 then 3 then 1, and the detail
// screen's own table keeps the last word on its menu items.
TEST_P(LanguageWalkTest, OpenScreensFollowEachLanguageTheHostSets) {
    QWidget* detalhe = list->findChild<QWidget*>(QStringLiteral("F_Local_Entrega_Detalhe"));
    ASSERT_NE(detalhe, nullptr);
    const auto captions = [&] {
        return QStringList{list->windowTitle(),
                           child<QAbstractButton>(list, "B_Novo")->text(),
                           child<QAction>(list, "Exporta1")->text(),
                           detalhe->windowTitle(),
                           child<QLabel>(detalhe, "Label8")->text(),
                           child<QAbstractButton>(detalhe, "B_Grava")->text(),
                           child<QAction>(detalhe, "Adiciona1")->text(),
                           child<QAction>(detalhe, "Grava1")->text()};
    };
    useLanguage(2);
    EXPECT_EQ(captions(), QStringList({"Lugares de Entrega", "&Nuevo", "Exportar...",
                                       "Detalles del Lugar de Entrega", "Inscripción estatal",
                                       "&Graba", "&Añade", "&Grava"}));
    useLanguage(3);
    EXPECT_EQ(captions(),
              QStringList({"Delivery Locations", "&New", "Export...", "Delivery Location Details",
                           "State registration", "&Save", "&Adds", "&Grava"}));
    useLanguage(1);
    EXPECT_EQ(captions(), QStringList({"Locais de Entrega", "&Novo", "Exportar...",
                                       "Detalhes do Local de Entrega", "Inscrição Estadual",
                                       "&Grava", "&Adiciona", "&Grava"}));
}

// Qt's own texts (the file dialog's, the print preview's tool tips, page set-up) follow the
// session's language from the first DBSync on, Portuguese included.
TEST_P(LanguageWalkTest, QtsOwnDialogsSpeakTheSessionLanguage) {
    const auto previewActions = [] {
        QPrintPreviewDialog preview;
        QStringList texts;
        for (const QAction* a : preview.findChildren<QAction*>())
            texts << a->text();
        return texts;
    };
    QString detailView;
    norva::testsupport::WhenModal export_(
        [&](QWidget* dialog) {
            if (auto* b = dialog->findChild<QAbstractButton*>(QStringLiteral("detailModeButton")))
                detailView = b->toolTip();
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        },
        QStringLiteral("ExportFileDialog"));
    click(list, "B_Exporta");
    EXPECT_EQ(detailView, QStringLiteral("Exibição detalhada"));
    const struct {
        int language;
        QString nextPage;
        QString pageSetup;
    } cases[] = {
        {2, QStringLiteral("Página siguiente"), QStringLiteral("Configuración de página")},
        {3, QStringLiteral("Next page"), QStringLiteral("Page setup")},
        {1, QStringLiteral("Próxima página"), QStringLiteral("Configuração da página")},
    };
    for (const auto& c : cases) {
        useLanguage(c.language);
        const QStringList actions = previewActions();
        EXPECT_TRUE(actions.contains(c.nextPage)) << c.language << actions.join(u'|').toStdString();
        EXPECT_TRUE(actions.contains(c.pageSetup))
            << c.language << actions.join(u'|').toStdString();
    }
}

} // namespace
