#pragma once

#include "tests/support/WorkDir.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace db {
class Database;
}

namespace testsupport {

// Field values of one row, by field name: {{"Nom", "بن علي"}, {"Niv", 1}, {"NumClass", 2}}.
// A value given here wins over the builder's default; an invalid QVariant makes it empty.
using Row = QVariantMap;

// A school for one test: a new, empty data folder DATA (tables made from the layouts, reference
// rows seeded) below a temporary working folder that is current for the builder's life, and
// short calls that add the rows a test needs. Rows are written straight into the tables, with
// none of the data module's rules. A field name that the table does not have, or a text longer
// than its field, throws std::invalid_argument: a fixture never holds what the program could not.
class School
{
public:
    // Copied: DATA/school.db is a copy of the empty school made once per build (quick).
    // Built: made here by schema::createEmptySchool, as the program makes one (same content).
    enum class Making { Copied, Built };

    School();
    explicit School(Making making);
    ~School();
    School(const School &) = delete;
    School &operator=(const School &) = delete;

    WorkDir &workDir();
    QString dataFolder() const; // <working folder>/DATA
    // The builder's own connection over DATA/school.db.
    db::Database &database();

    // School year: Societe.Ann1 (the first calendar year) and Ann2 = Ann1 + 1. Defaults to 2024.
    void setYear(int ann1);
    int year() const;
    // "2025-2024": Ann2, "-", Ann1, as the yearly tables store it in Annee.
    QString yearLabel() const;

    // A level (Divs) holding `classes` classes; replaces the level's row when it exists.
    void addLevel(int niv, int classes = 1, const Row &fields = {});
    // A whole class (Classes, Groupe 0) labelled as the program labels it ("1.م.2").
    void addClass(int niv, int numClass, const Row &fields = {});
    // A subject's coefficient in every level (Coof1..Coof4), and the fields given: updates only
    // those on the subject's row when the code exists (the empty school lists the subjects),
    // else adds a row (order 1, after the listed subjects).
    void addSubject(int numMat, int coefficient = 1, const Row &fields = {});

    // A pupil; returns his registration code Mat ("24/0001": year and running number).
    // Defaults: level 1, class 1, group 0, a boy with a full birth date, day pupil, no repeat.
    QString addPupil(const Row &fields = {});
    // A staff member; returns his code Mat. Teachers (Nature 1, the default) are numbered from
    // 101, administrative staff (Nature 2) from 1.
    int addStaff(const Row &fields = {});

    // A grade line (Note_Lig) of a pupil in a subject: level, class, names and group from the
    // pupil, coefficients from the subject at the pupil's level. Marks are empty unless given.
    void addGradeLine(const QString &mat, int matiere, const Row &fields = {});
    // The pupil's results sheet (Notes), with his level, class, group and name.
    void addResultsSheet(const QString &mat, const Row &fields = {});
    // An absence of a pupil (Abs), a full unjustified day on 1 October by default; returns
    // NumAbs.
    int addAbsence(const QString &mat, const Row &fields = {});
    // An absence of a staff member (Absences), one unjustified day by default; returns Num.
    int addStaffAbsence(int mat, const Row &fields = {});
    // A lateness of a staff member (Retards), ten unjustified minutes on 1 October by default;
    // returns Num.
    int addLateness(int mat, const Row &fields = {});

    // Any table, fields as given; an auto-increment field left out is numbered (max + 1).
    // Returns the value of the table's auto-increment field, or 0 when it has none.
    qint64 insert(const QString &table, const Row &fields);

    // Reading back: rows of the table matching every field of where (equality; an invalid
    // QVariant matches an empty field), and one field of the first such row.
    int count(const QString &table, const Row &where = {});
    QVariant value(const QString &table, const QString &field, const Row &where = {});

    // Every table of DATA/school.db: its definition, then each row in rowid order with every
    // value's storage type and bytes. Two equal dumps mean byte-identical tables.
    QByteArray dump() const;

    // Makes dataFolder (created when missing) a new, empty school exactly as
    // schema::createEmptySchool does, from a copy of the one made once per build. Throws
    // db::Error when the folder already holds a school.db.
    static void makeEmptySchool(const QString &dataFolder);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace testsupport
