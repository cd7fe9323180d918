#pragma once

#include "platform/sql/SqlDialect.h"

namespace norva::platform::db {

// How statements written for the server are written for this engine.
const SqlDialect& sqliteDialect();

} // namespace norva::platform::db
