/*
 * Runs a dialog's life through overridable steps (create, show, activate, key press, close query,
 * close, destroy), each called inside guarded(). Showing modally, setting a modal result and
 * done() all meet in closeEvent(), which asks the handlers, picks the close action and alone ends
 * the dialog. Keys are previewed by an application-wide filter before the focused control gets
 * them. Since a handler may destroy the form, the code that must go on after one checks a QPointer
 * before touching members.
 */
#include "platform/ui/Form.h"

#include "platform/ui/Guard.h"
#include "platform/ui/PopupMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <stdexcept>

namespace norva::platform::ui {

Form::Form(QWidget* parent)
    : QDialog(parent) {
    // Closing a module window must never end the host's event loop.
    setAttribute(Qt::WA_QuitOnClose, false);
    applyWindowFlags();
}

Form::~Form() = default;

// The flag is set before the call, so doCreate() runs at most once, even if it leads back here.
void Form::afterConstruction() {
    if (m_created)
        return;
    m_created = true;
    guarded(this, [this] { doCreate(); });
}

// Must run while the object is still a complete Form, not from a destructor. It can be reached by
// a deferred delete, destroyForm() or an owner, and the flag lets only the first through. Directly
// owned forms follow, because their parent's destructor deletes them without any such step.
void Form::beforeDestruction() {
    if (m_destroying)
        return;
    m_destroying = true;
    guarded(this, [this] { doDestroy(); });
    for (Form* owned : findChildren<Form*>(Qt::FindDirectChildrenOnly))
        owned->beforeDestruction();
}

int Form::showModal() {
    if (isVisible())
        throw std::runtime_error("Não é possível exibir modalmente uma janela já visível.");
    // The form may be destroyed while exec() runs; the result is then returned from the local copy
    // alone.
    QPointer<Form> self(this);
    m_modalResult = ModalResult::None;
    m_inModal = true;
    setWindowModality(Qt::ApplicationModal);
    const int result = exec();
    if (self) {
        m_inModal = false;
        m_modalResult = result;
    }
    return result;
}

void Form::setModalResult(int result) {
    m_modalResult = result;
    // Outside showModal() the value is only stored. During it, close() still lets the handlers
    // refuse.
    if (m_inModal && result != ModalResult::None)
        close();
}

void Form::setKeyPreview(bool on) {
    if (on == m_keyPreview)
        return;
    m_keyPreview = on;
    // Key events go to the focused control, not to the form, so the filter has to sit on the
    // application.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

QWidget* Form::activeControl() const {
    return focusWidget();
}

void Form::setActiveControl(QWidget* control) {
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

void Form::selectNext(bool forward) {
    focusNextPrevChild(forward);
}

void Form::setPopupMenu(PopupMenu* menu) {
    m_popupMenu = menu;
    if (menu)
        menu->attachShortcutsTo(this);
}

void Form::setBorderStyle(BorderStyle style) {
    m_borderStyle = style;
    if (style == BorderStyle::Sizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // Freezes the size the form has now; setClientSize() changes it later.
        setFixedSize(size());
    }
    applyWindowFlags();
}

void Form::setBorderIcons(bool systemMenu, bool minimize, bool maximize) {
    m_systemMenu = systemMenu;
    m_minimize = minimize;
    m_maximize = maximize;
    applyWindowFlags();
}

void Form::applyWindowFlags() {
    Qt::WindowFlags flags;
    if (m_borderStyle == BorderStyle::None) {
        flags = Qt::Dialog | Qt::FramelessWindowHint;
    } else {
        const bool sizeable = m_borderStyle == BorderStyle::Sizeable;
        // A maximize button counts only on a sizeable form: maximize alone on a fixed style leaves
        // a Qt::Dialog without that button, while on a sizeable one it gives a Qt::Window.
        flags = ((m_minimize || (m_maximize && sizeable)) ? Qt::Window : Qt::Dialog) |
                Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_systemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (m_systemMenu && m_minimize)
            flags |= Qt::WindowMinimizeButtonHint;
        if (m_systemMenu && m_maximize && sizeable)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    // Qt hides a window when its flags change, so a form altered while visible has to be shown
    // again.
    setWindowFlags(flags);
}

void Form::setClientSize(int width, int height) {
    // On a fixed-size form the old limits hold this resize back; setFixedSize() below is what
    // moves them.
    resize(width, height);
    if (m_borderStyle != BorderStyle::Sizeable)
        setFixedSize(width, height);
}

void Form::setColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

void Form::release() {
    deleteLater();
}

void Form::done(int result) {
    // Every way of ending the dialog goes through the close events, which may refuse it.
    m_modalResult = result == QDialog::Rejected ? ModalResult::Cancel : result;
    close();
}

bool Form::event(QEvent* event) {
    // deleteLater() ends in this event, the last moment before the delete when doDestroy() can
    // still run on the whole form.
    if (event->type() == QEvent::DeferredDelete)
        beforeDestruction();
    if (event->type() == QEvent::WindowActivate)
        guarded(this, [this] { doActivate(); });
    return QDialog::event(event);
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (m_keyPreview && event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* target = focusWidget() ? focusWidget() : this;
        // The filter sees the keys of the whole application; only one bound for this window's
        // focused control, or for the form when nothing has focus, is previewed. The m_delivering
        // test lets the same event through when it is sent again below.
        if (event != m_delivering && widget == target && widget->window() == this) {
            if (previewKey(static_cast<QKeyEvent*>(event)))
                return true;
            // Deliver the key now: on its way up to the parents it must not be previewed again,
            // even when the preview moved the focus to one of them.
            QPointer<Form> self(this);
            m_delivering = event;
            QCoreApplication::sendEvent(watched, event);
            if (self)
                m_delivering = nullptr;
            // The key has already travelled up the parents in sendEvent(). Left unaccepted, Qt
            // would carry it up to them a second time.
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true when the key must go no further: doKeyPress() did not finish, or the key is null
// afterwards. Return gives 13, Ctrl+Return 10, and "a" itself; a key without text, such as Shift,
// skips the preview.
bool Form::previewKey(QKeyEvent* event) {
    QChar key;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = QChar(event->modifiers() & Qt::ControlModifier ? 10 : 13);
    else if (!event->text().isEmpty())
        key = event->text().at(0);
    else
        return false;
    bool failed = true;
    guarded(this, [&] {
        doKeyPress(key);
        failed = false;
    });
    return failed || key.isNull();
}

void Form::closeEvent(QCloseEvent* event) {
    // Ignored from the start, so each early return below leaves the window open. A close() called
    // from inside the handlers stops at m_closing.
    event->ignore();
    if (m_closing)
        return;
    m_closing = true;
    // Settled before the handlers run: a result they set does not alter it. Closing by the title
    // bar leaves None, which becomes Cancel.
    const int result = m_modalResult != ModalResult::None ? m_modalResult : ModalResult::Cancel;
    CloseAction action = CloseAction::Hide;
    bool proceed = false;
    QPointer<Form> self(this);
    guarded(this, [&] {
        if (!doCloseQuery())
            return;
        doClose(action);
        proceed = true;
    });
    if (!self)
        return;
    m_closing = false;
    if (!proceed || action == CloseAction::None) {
        // Cleared so that a refused result, say OK, is not reported by a later close from the
        // title bar.
        m_modalResult = ModalResult::None;
        return;
    }
    if (action == CloseAction::Minimize) {
        m_modalResult = ModalResult::None;
        showMinimized();
        return;
    }
    event->accept();
    // Calls the base directly, since Form::done() would begin another close. Release comes after
    // it and is deferred, as this event is still being handled.
    QDialog::done(result);
    if (action == CloseAction::Free)
        release();
}

void Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimized window is restored;
    // centring and doShow() are not repeated for it.
    if (event->spontaneous())
        return;
    if (m_position == Position::ScreenCenter)
        centerOnScreen();
    guarded(this, [this] { doShow(); });
}

void Form::centerOnScreen() {
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // On a 1920x1080 area at the origin the centre is (959, 539), so a 400x300 form goes to (759,
    // 389).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void Form::keyPressEvent(QKeyEvent* event) {
    // Unlike a plain dialog, Esc and Enter do nothing by themselves: the form's shortcuts decide.
    QWidget::keyPressEvent(event);
}

void Form::contextMenuEvent(QContextMenuEvent* event) {
    if (m_popupMenu) {
        m_popupMenu->exec(event->globalPos());
        event->accept();
        return;
    }
    QDialog::contextMenuEvent(event);
}

void destroyForm(Form* form) {
    if (!form)
        return;
    // A plain delete sends no deferred-delete event, so the destruction steps are run here first.
    form->beforeDestruction();
    delete form;
}

} // namespace norva::platform::ui
