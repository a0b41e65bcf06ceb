#pragma once

namespace data {

// Names every table of the school (and the datasets named otherwise) by what it holds, for the
// messages of the data layer. Both programs call it at start; calling it again changes nothing.
void registerTableCaptions();

} // namespace data
