#pragma once

namespace testsupport {

// Makes every SQLite connection the test process opens afterwards skip fsync. A sync only
// guards what is written against a power cut, which no test outlives; on a busy disk it takes
// most of the time of a small write. VK_TEST_SYNC=1 keeps the syncs.
void skipDiskSyncs();

} // namespace testsupport
