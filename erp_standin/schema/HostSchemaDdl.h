#pragma once

namespace norva::erp_standin {

// The versioned DDL of the host schema, one script per version and engine; script n takes a
// database from version n - 1 to n.
class HostSchemaDdl {
public:
    // Both engines are always at the same version.
    static constexpr int sqliteLatest = 8;
    static const char* sqlite(int version);
    static const char* postgresql(int version);
};

} // namespace norva::erp_standin
