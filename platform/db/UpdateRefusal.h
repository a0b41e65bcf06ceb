#pragma once

namespace db {

class DataSource;

// Called from an updateData slot by a control whose pending text the field refused (the
// control has told the user): the post or move that asked for the pending values stops
// silently (Abort), the row still in edit.
void refuseUpdate(DataSource &source);

} // namespace db
