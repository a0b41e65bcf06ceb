#pragma once

namespace db {
class Dataset;
}

namespace data {

// The subjects table keeps an empty reference row (code 0) that heads every order by position.
// A window listing the subjects opens on the first real one: on the empty row its teachers'
// lists would be empty. A cursor already on a subject, or a table holding only that row,
// stays where it is.
void skipEmptySubject(db::Dataset &subjects);

} // namespace data
