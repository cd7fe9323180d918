#pragma once

#include <QPointer>

namespace norva::data {
class TDataModule_Library;
}

// The module-wide instances, under the names the screens use to find one another.
namespace norva::host {

extern QPointer<norva::data::TDataModule_Library> DataModule_Library;

} // namespace norva::host
