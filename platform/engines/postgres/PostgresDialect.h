#pragma once

#include "platform/sql/SqlDialect.h"

namespace norva::platform::db {

// How statements written for the server are written for this engine.
const SqlDialect& postgresDialect();

} // namespace norva::platform::db
