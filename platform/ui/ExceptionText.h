#pragma once

#include <QString>
#include <exception>

namespace norva::platform::ui {

// The text an error carries, for showing to the user. Errors of this system keep UTF-8 in what().
QString exceptionText(const std::exception& e);

} // namespace norva::platform::ui
