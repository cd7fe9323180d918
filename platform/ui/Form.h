#pragma once

#include "platform/ui/PopupMenu.h"

#include <QChar>
#include <QDialog>
#include <QPointer>
#include <utility>

namespace norva::platform::ui {

// What happens to a form that is being closed.
enum class CloseAction { None, Hide, Free, Minimize };
enum class BorderStyle { None, Single, Sizeable };
enum class Position { Designed, ScreenCenter };

// The results a modal showing ends with.
namespace ModalResult {
constexpr int None = 0;
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace ModalResult

// A window of the module, shown modally or not. Its create, show, close and destroy events are
// the protected virtual do...() functions below, each run inside the exception guard; derived
// screens override them. Create forms with createForm() so that the create event runs once the
// whole object exists, and destroy them with destroyForm(), release() or through their owner so
// that the destroy event runs while the whole object still exists.
class Form : public QDialog {
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Runs the create event. createForm() calls it; calling it again does nothing.
    void afterConstruction();
    // Runs the destroy event, first of this form, then of the forms it owns. Idempotent.
    void beforeDestruction();

    // Shows the form and waits until it is closed; returns its modal result.
    int showModal();
    int modalResult() const { return m_modalResult; }
    // A non-zero result closes a modal form (the close may still be refused).
    void setModalResult(int result);
    bool isShowingModal() const { return m_inModal; }

    // Key preview: character keys reach doKeyPress() before the focused control.
    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on);

    QWidget* activeControl() const;
    void setActiveControl(QWidget* control);
    // Moves the focus to the next (or previous) control in tab order, wrapping at the ends.
    void selectNext(bool forward = true);

    // The menu shown on a right click on the form; its items' shortcuts work on the whole form.
    void setPopupMenu(PopupMenu* menu);
    PopupMenu* popupMenu() const { return m_popupMenu; }

    void setBorderStyle(BorderStyle style);
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderIcons(bool systemMenu, bool minimize, bool maximize);
    void setPosition(Position position) { m_position = position; }
    // The size of the area inside the frame.
    void setClientSize(int width, int height);
    void setColor(const QColor& color);

    // Destroys the form once the event being handled now has been handled.
    void release();

protected:
    virtual void doCreate() {}
    virtual void doShow() {}
    // The form became the active window.
    virtual void doActivate() {}
    virtual void doDestroy() {}
    virtual bool doCloseQuery() { return true; }
    virtual void doClose(CloseAction& action) { Q_UNUSED(action); }
    // A character key, before the focused control; set key to 0 to swallow it.
    virtual void doKeyPress(QChar& key) { Q_UNUSED(key); }

    void done(int result) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void applyWindowFlags();
    void centerOnScreen();
    bool previewKey(QKeyEvent* event);

    int m_modalResult = ModalResult::None;
    bool m_inModal = false;
    bool m_keyPreview = false;
    bool m_created = false;
    bool m_destroying = false;
    bool m_closing = false;
    bool m_systemMenu = true;
    bool m_minimize = true;
    bool m_maximize = true;
    BorderStyle m_borderStyle = BorderStyle::Sizeable;
    Position m_position = Position::Designed;
    QPointer<PopupMenu> m_popupMenu;
    QEvent* m_delivering = nullptr;
};

// Creates a form and runs its create event.
template <class T, class... Args> T* createForm(Args&&... args) {
    T* form = new T(std::forward<Args>(args)...);
    form->afterConstruction();
    return form;
}

// Runs the form's destroy event and deletes it now.
void destroyForm(Form* form);

} // namespace norva::platform::ui
