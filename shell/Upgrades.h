#pragma once

namespace db {
class Database;
}

namespace shell {

// Numbers the rows an older data folder left without their running number, and has its tables
// number every row stored later. Under another workstation's write it is left for the next
// start.
void upgradeNumbering(db::Database &school);

} // namespace shell
