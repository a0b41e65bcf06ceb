// Temporary bodies so that the tree links while the layer is written.
#include "platform/db/Db.h"

namespace db {

// Gives the layer's classes bodies that can be called: most end in notDone(), which throws, so a
// caller gets an exception instead of a made-up result. [[noreturn]] tells the compiler that
// control never comes back, so a function with a return type can consist of that call alone. What
// does work is object life and plain state: a Database, Dataset, Table or Query allocates an empty
// Private, a Transaction carries its database and flags, and a Field holds its name, type, size,
// kind and index. No constructor or destructor here calls notDone(), so objects can be made and
// destroyed even though using them throws.
[[noreturn]] static void notDone()
{
    // Being an Error, it is taken by the layer's ordinary handlers, such as the catch (const Error
    // &) around resumeEdit() in StoreTogether::restore().
    throw Error(QStringLiteral("not implemented yet"));
}

// Database
struct Database::Private {};
// The three texts are left unnamed because nothing keeps them; name(), folder() and fileName()
// throw whatever was passed.
Database::Database(const QString &, const QString &, const QString &) : d(new Private) {}
// Must not call close(), which throws here: a destructor is noexcept by default, so an exception
// leaving it would end the program.
Database::~Database() = default;
QString Database::name() const { notDone(); }
void Database::setName(const QString &) { notDone(); }
QString Database::folder() const { notDone(); }
void Database::setFolder(const QString &) { notDone(); }
QString Database::fileName() const { notDone(); }
void Database::setFileName(const QString &) { notDone(); }
QString Database::filePath() const { notDone(); }
bool Database::isExclusive() const { notDone(); }
void Database::setExclusive(bool) { notDone(); }
void Database::open() { notDone(); }
void Database::close() { notDone(); }
// Throws instead of answering false, so even a test made before open() needs a handler for Error.
bool Database::isOpen() const { notDone(); }
int Database::execSql(const QString &, const QVariantMap &) { notDone(); }
QVariant Database::scalar(const QString &, const QVariantMap &) { notDone(); }
QString Database::translateSql(const QString &) { notDone(); }
void Database::attach(const QString &, const QString &, const QString &) { notDone(); }
void Database::detach(const QString &) { notDone(); }
// The Transaction is built directly in the caller's object, and its constructor only stores the
// database's address. The call therefore succeeds, and the first commit() or rollback() is what
// throws.
Transaction Database::transaction() { return Transaction(*this); }
bool Database::inTransaction() const { notDone(); }
QStringList Database::tableNames() { notDone(); }
bool Database::tableExists(const QString &) { notDone(); }
TableDef Database::tableDef(const QString &) { notDone(); }
void Database::createTable(const TableDef &) { notDone(); }
void Database::emptyTable(const QString &) { notDone(); }
void Database::deleteTable(const QString &) { notDone(); }
void Database::renameTable(const QString &, const QString &) { notDone(); }
void Database::addIndex(const QString &, const IndexDef &) { notDone(); }
void Database::restructure(const TableDef &) { notDone(); }
void Database::copyTo(const QString &, const QString &) { notDone(); }
sqlite3 *Database::handle() { notDone(); }
void Database::setPathResolver(std::function<QString(const QString &)>) { notDone(); }
QString Database::resolvePath(const QString &) { notDone(); }
Database &Database::forFolder(const QString &, const QString &) { notDone(); }
Database &Database::work() { notDone(); }
// The Dataset constructor doesn't call this; if it did, no Dataset, Table or Query could be
// constructed, since the throw would leave the constructor.
void Database::registerDataset(Dataset *) { notDone(); }
void Database::unregisterDataset(Dataset *) { notDone(); }

// Keeps a pointer, not a copy, and begins nothing on the database. m_done and m_outer are left to
// their declarations.
Transaction::Transaction(Database &database) : m_database(&database) {}
// Takes over the database and both flags as they stand, so moving a finished transaction gives
// another finished one. With noexcept, a std::vector of transactions can move its elements when it
// grows.
Transaction::Transaction(Transaction &&other) noexcept
    : m_database(other.m_database), m_done(other.m_done), m_outer(other.m_outer)
{
    // Leaves one live owner. If m_done was false, the new object holds false and the old one now
    // holds true; moving the old one again would only hand on true.
    other.m_done = true;
}
// Doesn't roll back: rollback() throws here, and an exception leaving a destructor would end the
// program.
Transaction::~Transaction() = default;
void Transaction::commit() { notDone(); }
void Transaction::rollback() { notDone(); }
// Answers without touching the database, and the answer survives a move because the flag is copied
// with it.
bool Transaction::isOuter() const { return m_outer; }

// Field
Field::Field(Dataset *dataset, const QString &name, FieldType type, int size, FieldKind kind)
    : m_dataset(dataset), m_name(name), m_type(type), m_size(size), m_kind(kind) {}
Dataset *Field::dataset() const { return m_dataset; }
QString Field::name() const { return m_name; }
FieldType Field::type() const { return m_type; }
int Field::size() const { return m_size; }
int Field::index() const { return m_index; }
FieldKind Field::kind() const { return m_kind; }
// isCalculated() and isLookup() compare this one value, so both follow a change at once and can't
// both be true.
void Field::setKind(FieldKind kind) { m_kind = kind; }
bool Field::isCalculated() const { return m_kind == FieldKind::Calculated; }
bool Field::isLookup() const { return m_kind == FieldKind::Lookup; }
bool Field::isNull() const { notDone(); }
QVariant Field::value() const { notDone(); }
QString Field::asString() const { notDone(); }
qint64 Field::asInteger() const { notDone(); }
double Field::asFloat() const { notDone(); }
QDate Field::asDate() const { notDone(); }
QDateTime Field::asDateTime() const { notDone(); }
bool Field::asBoolean() const { notDone(); }
// Throws before anything is stored, as do the typed setters below, so a failed assignment leaves
// the field's members unchanged.
void Field::setValue(const QVariant &) { notDone(); }
void Field::setAsString(const QString &) { notDone(); }
void Field::setAsInteger(qint64) { notDone(); }
void Field::setAsFloat(double) { notDone(); }
void Field::setAsDate(const QDate &) { notDone(); }
void Field::setAsDateTime(const QDateTime &) { notDone(); }
void Field::setAsBoolean(bool) { notDone(); }
void Field::clear() { notDone(); }
QString Field::displayText() const { notDone(); }
QString Field::editText() const { notDone(); }
void Field::setText(const QString &) { notDone(); }
void Field::setIndex(int index) { m_index = index; }
// Type and size are replaced together, so a caller changing one must pass the other again. No
// value is converted.
void Field::setType(FieldType type, int size) { m_type = type; m_size = size; }
QVariant Field::convert(const QVariant &) const { notDone(); }
QString formatNumber(double, const QString &) { notDone(); }
QString formatDate(const QDate &, const QString &) { notDone(); }

// Dataset
struct Dataset::Private {};
// The database pointer is dropped, also when Table or Query passes it on, so a non-null argument
// doesn't make database() answer.
Dataset::Dataset(Database *) : d(new Private) {}
Dataset::~Dataset() = default;
QString Dataset::name() const { notDone(); }
void Dataset::setName(const QString &) { notDone(); }
Database *Dataset::database() const { notDone(); }
void Dataset::setDatabase(Database *) { notDone(); }
void Dataset::open() { notDone(); }
void Dataset::close() { notDone(); }
void Dataset::setActive(bool) { notDone(); }
// storeUserRecords() reaches this first through recordHoldsUserInput(), so a non-empty list ends
// in the Error before any row is set aside; an empty list never gets here.
bool Dataset::isActive() const { notDone(); }
void Dataset::refresh() { notDone(); }
State Dataset::state() const { notDone(); }
// storeRow() asks this before anything else, so the Error leaves it before its post().
bool Dataset::isEditing() const { notDone(); }
void Dataset::first() { notDone(); }
void Dataset::next() { notDone(); }
void Dataset::prior() { notDone(); }
void Dataset::last() { notDone(); }
void Dataset::moveBy(int) { notDone(); }
bool Dataset::eof() const { notDone(); }
bool Dataset::bof() const { notDone(); }
bool Dataset::isEmpty() const { notDone(); }
int Dataset::recordCount() const { notDone(); }
int Dataset::recNo() const { notDone(); }
void Dataset::setRecNo(int) { notDone(); }
void Dataset::edit() { notDone(); }
void Dataset::insert() { notDone(); }
void Dataset::append() { notDone(); }
void Dataset::post() { notDone(); }
void Dataset::cancel() { notDone(); }
void Dataset::remove() { notDone(); }
void Dataset::checkBrowseMode() { notDone(); }
int Dataset::fieldCount() const { notDone(); }
Field &Dataset::field(int) { notDone(); }
const Field &Dataset::field(int) const { notDone(); }
Field &Dataset::field(const QString &) { notDone(); }
Field *Dataset::findField(const QString &) { notDone(); }
int Dataset::fieldIndex(const QString &) const { notDone(); }
QList<Field *> Dataset::fields() const { notDone(); }
QStringList Dataset::fieldNames() const { notDone(); }
QVariant Dataset::value(const QString &) { notDone(); }
void Dataset::setValue(const QString &, const QVariant &) { notDone(); }
Field &Dataset::addCalculatedField(const QString &, FieldType, int) { notDone(); }
Field &Dataset::addLookupField(const QString &, FieldType, int, Dataset *, const QString &,
                               const QString &, const QString &) { notDone(); }
bool Dataset::locate(const QString &, const QVariantList &, LocateOptions) { notDone(); }
bool Dataset::locate(const QString &, const QVariant &, LocateOptions) { notDone(); }
QVariant Dataset::lookup(const QString &, const QVariantList &, const QString &) { notDone(); }
Bookmark Dataset::bookmark() const { notDone(); }
bool Dataset::gotoBookmark(const Bookmark &) { notDone(); }
QString Dataset::filter() const { notDone(); }
void Dataset::setFilter(const QString &) { notDone(); }
bool Dataset::isFiltered() const { notDone(); }
void Dataset::setFiltered(bool) { notDone(); }
QString Dataset::indexFieldNames() const { notDone(); }
void Dataset::setIndexFieldNames(const QString &) { notDone(); }
QString Dataset::indexName() const { notDone(); }
void Dataset::setIndexName(const QString &) { notDone(); }
QStringList Dataset::orderFields() const { notDone(); }
DataSource *Dataset::masterSource() const { notDone(); }
void Dataset::setMasterSource(DataSource *, const QString &) { notDone(); }
QString Dataset::masterFields() const { notDone(); }
void Dataset::setMasterFields(const QString &) { notDone(); }
void Dataset::disableControls() { notDone(); }
void Dataset::enableControls() { notDone(); }
bool Dataset::controlsDisabled() const { notDone(); }
// Empty instead of throwing, like removeDataSource(), so a data source can be attached and
// detached without an exception, even during destruction.
void Dataset::addDataSource(DataSource *) {}
void Dataset::removeDataSource(DataSource *) {}
QVariant Dataset::currentValue(int) const { notDone(); }
void Dataset::setCurrentValue(int, const QVariant &) { notDone(); }
QVariant Dataset::rowValue(int, int) const { notDone(); }
// Table and Query define their own readRow(), writeRow(), deleteRow() and canModify(); of the two,
// only Table also defines indexFields().
bool Dataset::readRow(qint64, Row &) { notDone(); }
qint64 Dataset::writeRow(const Row *, const Row &, bool) { notDone(); }
void Dataset::deleteRow(const Row &) { notDone(); }
bool Dataset::canModify() const { notDone(); }
QStringList Dataset::indexFields(const QString &) { notDone(); }
QList<QPair<QString, QVariant>> Dataset::masterRange() const { notDone(); }
void Dataset::notifyDataChanged(Field *) { notDone(); }
void Dataset::requery() { notDone(); }
Database &Dataset::effectiveDatabase() const { notDone(); }

// Table
struct Table::Private {};
// Inside Table the name Private means Table::Private, which hides the one in Dataset, so this
// allocates a second object beside the base's. The table name is not kept.
Table::Table(Database *database, const QString &) : Dataset(database), t(new Private) {}
Table::~Table() = default;
QString Table::tableName() const { notDone(); }
void Table::setTableName(const QString &) { notDone(); }
bool Table::isExclusive() const { notDone(); }
void Table::setExclusive(bool) { notDone(); }
bool Table::isReadOnly() const { notDone(); }
void Table::setReadOnly(bool) { notDone(); }
bool Table::findKey(const QVariantList &) { notDone(); }
void Table::findNearest(const QVariantList &) { notDone(); }
bool Table::exists() { notDone(); }
TableDef Table::definition() { notDone(); }
void Table::createTable(const TableDef &) { notDone(); }
void Table::emptyTable() { notDone(); }
void Table::deleteTable() { notDone(); }
void Table::addIndex(const IndexDef &) { notDone(); }
void Table::readRows(std::vector<Column> &, std::vector<Row> &) { notDone(); }
bool Table::readRow(qint64, Row &) { notDone(); }
qint64 Table::writeRow(const Row *, const Row &, bool) { notDone(); }
void Table::deleteRow(const Row &) { notDone(); }
bool Table::canModify() const { notDone(); }
QStringList Table::indexFields(const QString &) { notDone(); }
QString tableNameOf(const QString &) { notDone(); }

// Query
struct Query::Private {};
// As with Table, Dataset is constructed first and Query then allocates a Private of its own. The
// SQL text is not kept, so sql() can't give it back.
Query::Query(Database *database, const QString &) : Dataset(database), q(new Private) {}
Query::~Query() = default;
QString Query::sql() const { notDone(); }
void Query::setSql(const QString &) { notDone(); }
void Query::addSql(const QString &) { notDone(); }
void Query::setParam(const QString &, const QVariant &) { notDone(); }
QVariant Query::param(const QString &) const { notDone(); }
QStringList Query::paramNames() const { notDone(); }
void Query::clearParams() { notDone(); }
DataSource *Query::paramSource() const { notDone(); }
void Query::setParamSource(DataSource *) { notDone(); }
// Throws before any statement runs, so there is no count of rows to rely on.
int Query::execSql() { notDone(); }
bool Query::isLive() const { notDone(); }
void Query::setLive(bool) { notDone(); }
void Query::readRows(std::vector<Column> &, std::vector<Row> &) { notDone(); }
bool Query::readRow(qint64, Row &) { notDone(); }
qint64 Query::writeRow(const Row *, const Row &, bool) { notDone(); }
void Query::deleteRow(const Row &) { notDone(); }
bool Query::canModify() const { notDone(); }

// Throws before either dataset is touched, so source and target stay as they were. The parameters
// are unnamed because the body reads none of them.
int batchMove(Dataset &, Table &, BatchMode, const QStringList &, const QStringList &)
{
    notDone();
}

} // namespace db
