#pragma once

namespace norva::platform::report {
class ReportImage;
}

namespace norva::framework {

// Fills a report's logo box with the current company's logo, once per report object: the box's
// tag marks the first attempt. A company without a logo leaves the box empty; errors are ignored.
void CarregaLogotipo(platform::report::ReportImage* box);

} // namespace norva::framework
