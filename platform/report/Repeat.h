#pragma once

namespace report {

class Band;

// A sub-detail's header printed again at the top of each new page its records run onto.
void setRepeatOnNewPage(Band *header, bool repeat = true);
bool repeatsOnNewPage(const Band *header);

} // namespace report
