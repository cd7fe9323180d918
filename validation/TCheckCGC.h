#pragma once

#include "validation/EditExitHandler.h"

#include <QObject>
#include <QString>

class QLineEdit;

namespace norva::validation {

// Checks a Brazilian company registration number (CNPJ) by its two check digits.
//
// Two ways to use it: give it a text through SetCGC() and read Valid(), or attach it to a line
// edit through SetFocusControl(), so that leaving the edit with an invalid number beeps (or calls
// OnError), selects the text and puts the user back in the edit.
//
// Attaching takes over the edit's exit handler (see EditExitHandler): the handler the edit had
// is kept and runs, with the edit as sender, only when the edit is left with an acceptable
// number; it is given back to the edit when another edit (or none) is attached and when the
// component is destroyed before the edit.
//
// Acceptable numbers: fourteen significant characters whose last two check the first twelve, in
// any punctuation of blanks, full stops, slashes and hyphens. The first twelve may be letters
// A to Z (lower case counts as upper case) as well as digits: each counts as its character code
// minus 48, so a digits-only number computes as it always has. A text with no significant
// character at all is accepted (an empty field is somebody else's business); an 11-digit CPF is
// not.
class TCheckCGC : public QObject {
    Q_OBJECT
public:
    enum class TOperation { opInsert, opRemove };

    explicit TCheckCGC(QObject* AOwner = nullptr);
    ~TCheckCGC() override;

    // Whether S is an acceptable CNPJ; touches nothing.
    static bool IsValid(const QString& S);

    QString CGC() const { return FCGC; }
    // Stores and validates the text, only when it differs from the stored one.
    void SetCGC(const QString& Value);

    // The result of the last validation of the stored text; false until a text is given.
    bool Valid() const { return FValid; }
    // The value is ignored: the stored text is validated again.
    void SetValid(bool Value);

    QLineEdit* FocusControl() const { return FFocusControl; }
    void SetFocusControl(QLineEdit* Value);

    TNotifyEvent OnError() const { return FOnError; }
    void SetOnError(TNotifyEvent Value) { FOnError = std::move(Value); }

    // Told when a component it refers to goes away; forgets the attached edit when that is the
    // one removed.
    void Notification(QObject* AComponent, TOperation Operation);

private:
    void ExitCheck(QObject* Sender);
    void Detach();

    QString FCGC;
    // Not owned; cleared through Notification() when the edit is destroyed.
    QLineEdit* FFocusControl = nullptr;
    // The same edit seen as a plain object, taken while it was whole: by the time its removal is
    // announced only that part of it is left to compare with.
    QObject* FFocusControlObject = nullptr;
    bool FValid = false;
    TNotifyEvent FOnError;
    TNotifyEvent FOnExit;
    QMetaObject::Connection FRemovalWatch;
};

} // namespace norva::validation
