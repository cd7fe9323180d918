/*
 * Anchors the abstract writer's out-of-line virtual destructor in one translation unit.
 */
#include "framework/export/ExportWriter.h"

namespace norva::framework {

ExportWriter::~ExportWriter() = default;

} // namespace norva::framework
