#include "platform/dbctrls/DBCheckBox.h"

#include "platform/dataset/Field.h"
#include "platform/dbctrls/ControlGuard.h"
#include "platform/dbctrls/FieldDataLink.h"

namespace norva::platform::dbctrls {

DBCheckBox::DBCheckBox(QWidget* parent)
    : QCheckBox(parent)
    , DataControl(this) {}

DBCheckBox::~DBCheckBox() = default;

void DBCheckBox::setValueChecked(const QString& v) {
    m_checked = v;
    load();
}

void DBCheckBox::setValueUnchecked(const QString& v) {
    m_unchecked = v;
    load();
}

void DBCheckBox::load() {
    const db::Field* f = field();
    const bool on = f && f->asString().compare(m_checked, Qt::CaseInsensitive) == 0;
    setChecked(on);
}

void DBCheckBox::nextCheckState() {
    db::Field* f = field();
    if (!f)
        return;
    const bool want = !isChecked();
    ControlGuard::run(this, [&] {
        writing([&] {
            if (!link()->edit())
                return;
            f = field(); // an automatic insert may have made the row anew
            if (f)
                f->setAsString(want ? m_checked : m_unchecked);
        });
    });
    load();
}

} // namespace norva::platform::dbctrls
