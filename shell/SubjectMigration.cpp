/*
 * Converts a school's database to the current subject list inside one transaction. The subject
 * table is rewritten first, then each pupil's lines of 52 and 53 are folded into one line of 50,
 * and last the assignments of 50 are rebuilt from those of 51. Grade lines and assignments are
 * handled only for levels below 4 or empty. migrate does not test whether the work is needed; the
 * caller asks needsMigration, which answers no after a success because code 52 has left the
 * subject table.
 */
#include "shell/SubjectMigration.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QVariant>
#include <QVariantMap>

namespace shell::subjects {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

struct Subject
{
    // The code by which writeSubject finds the row to rewrite.
    int numMat;
    int order;
    // The rank in the list, 1 to 14. It must stay below the 100 that rewriteSubjects adds to the
    // older rows.
    int no;
    const char *name;
    int p6;
    int reduction; // R_nombre
    const char *bef;
    // The other fields set, as SQL assignments of constants.
    const char *more;
};

// The current list, in the order it is written; 52 and 53 go after 50.
const Subject currentList[] = {
    {40, 1, 1, "اللغة العربية", 40, 1, "نعم", ""},
    {60, 1, 2, "اللغة الفرنسية", 60, 1, "نعم", ""},
    {70, 1, 3, "اللغة الإنجليزية", 70, 1, "نعم", ""},
    {120, 1, 4, "اللغة الأمازيغية", 120, 1, "نعم",
     "A1 = coalesce(A1, 2), A2 = coalesce(A2, 2), A3 = coalesce(A3, 2), A4 = coalesce(A4, 2)"},
    {10, 1, 5, "الرياضيات", 10, 1, "نعم", "Coof1 = 2, Coof2 = 3, Coof3 = 3"},
    {20, 1, 6, "علوم الطبيعة و الحياة", 20, 0, "نعم", "Coof1 = 1, Coof2 = 2, Coof3 = 2"},
    {30, 1, 7, "ع. الفيزيائية والتكنولوجية", 30, 0, "نعم", "Coof1 = 1, Coof2 = 2, Coof3 = 2"},
    {110, 1, 8, "إعلام آلي", 110, 1, "لا",
     "A1 = coalesce(A1, 1), A2 = coalesce(A2, 1), A3 = coalesce(A3, 1), A4 = coalesce(A4, 1)"},
    {41, 2, 9, "التربية الإسلامية", 0, 1, "نعم", ""},
    {51, 2, 10, "التربية المدنية", 51, 1, "نعم",
     "Coof1 = 1, Coof2 = 1, Coof3 = 1, Coof4 = 1, A1 = 1, A2 = 1, A3 = 1, A4 = 1"},
    {50, 1, 11, "التاريخ والجغرافيا", 50, 1, "نعم",
     "Coof1 = 2, Coof2 = 2, Coof3 = 2, Coof4 = 3, A1 = 2, A2 = 2, A3 = 2, A4 = 2"},
    {80, 1, 12, "التربية التشكيلية", 80, 1, "نعم",
     "A1 = coalesce(A1, 1), A2 = coalesce(A2, 1), A3 = coalesce(A3, 1), A4 = coalesce(A4, 1)"},
    {90, 1, 13, "التربية الموسيقية", 90, 1, "نعم",
     "A1 = coalesce(A1, 1), A2 = coalesce(A2, 1), A3 = coalesce(A3, 1), A4 = coalesce(A4, 1)"},
    {100, 1, 14, "التربية البدنية والرياضية", 100, 1, "نعم", ""},
};

// Finds or creates the row, then runs the same update on it, so old and new rows end with the same
// listed values. Fields that are not named keep what they held.
void writeSubject(db::Database &school, const Subject &subject)
{
    // The subject's first row in the table's order, else a new one.
    const QVariant row = school.scalar(
        s("select rowid from Matieres where NumMat = :m order by NO, NumMat, \"Order\" limit 1"),
        {{s("m"), subject.numMat}});
    qint64 rowid = 0;
    if (row.isNull()) {
        school.execSql(s("insert into Matieres (NumMat, \"Order\") values (:m, :o)"),
                       {{s("m"), subject.numMat}, {s("o"), subject.order}});
        // SQLite keeps this value per connection, so it has to be read before anything else is
        // inserted.
        rowid = school.scalar(s("select last_insert_rowid()")).toLongLong();
    } else {
        rowid = row.toLongLong();
    }
    QString sql = s("update Matieres set \"Order\" = :o, NO = :no, NomAr = :name, P6 = :p6,"
                    " R_nombre = :r, Bef = :bef");
    // The comma is added only when something follows, as a trailing one would break the statement.
    // A plain assignment such as Coof1 = 2 overwrites, while A1 = coalesce(A1, 2) keeps a stored 3
    // and fills only an empty field.
    if (*subject.more)
        sql += s(", ") + s(subject.more);
    school.execSql(sql + s(" where rowid = :id"),
                   {{s("o"), subject.order},
                    {s("no"), subject.no},
                    {s("name"), s(subject.name)},
                    {s("p6"), subject.p6},
                    {s("r"), subject.reduction},
                    {s("bef"), s(subject.bef)},
                    {s("id"), rowid}});
}

// Shifts the existing ranks by 100 before writing the list: an old NO of 3 becomes 103 and an
// empty one 100, both behind the last new rank, 14. Rows found in the list then get their new
// rank, and codes outside it keep the shifted one, except 52 and 53, which are deleted.
void rewriteSubjects(db::Database &school)
{
    // The rows of before sort after the new list.
    school.execSql(s("update Matieres set NO = coalesce(NO, 0) + 100"));
    for (const Subject &subject : currentList) {
        writeSubject(school, subject);
        if (subject.numMat == 50)
            school.execSql(s("delete from Matieres where NumMat in (52, 53)"));
    }
}

// One grade line of the pupil in the subject (the first in code, level, class order).
QVariantMap gradeLine(db::Database &school, const QString &mat, int subject)
{
    // The rowid is selected under the name id, so that the caller can update exactly the line it
    // has read.
    db::Query line(&school, s("select rowid as id, * from Note_Lig where Mat = :m and Matiere = :s"
                              " order by Mat, Niv, NumClass, Matiere, rowid limit 1"));
    line.setParam(s("m"), mat);
    line.setParam(s("s"), subject);
    line.open();
    // Stays empty when the pupil has no line in the subject; the callers rely on isEmpty to tell
    // this. The keys are in lower case, so a lookup does not depend on how the table spells its
    // columns.
    QVariantMap values;
    if (!line.eof()) {
        for (int i = 0; i < line.fieldCount(); ++i)
            values.insert(line.field(i).name().toLower(), line.field(i).value());
    }
    line.close();
    return values;
}

// A missing field, an empty mark and an empty line all give 0, so mergeLines can ask for a mark
// without testing first.
double number(const QVariantMap &line, const QString &field)
{
    return line.value(field.toLower()).toDouble();
}

// The pupil's history and geography in one line of subject 50: the mean of the 52 and 53
// lines in each term either has an average; a lone line gives its own marks.
void mergeLines(db::Database &school, const QVariantMap &pupil, const QVariantMap &history,
                const QVariantMap &geography)
{
    const QString mat = pupil.value(s("mat")).toString();
    // A line of 50 that already exists is reused. Otherwise a bare one is inserted and read back
    // for its id, and the update below fills either kind.
    QVariantMap target = gradeLine(school, mat, 50);
    if (target.isEmpty()) {
        school.execSql(s("insert into Note_Lig (Mat, Niv, NumClass, \"Order\", Matiere)"
                         " values (:m, :n, :c, 11, 50)"),
                       {{s("m"), mat},
                        {s("n"), pupil.value(s("niv"))},
                        {s("c"), pupil.value(s("numclass"))}});
        target = gradeLine(school, mat, 50);
    }
    // The line of 51 supplies Profs, sex, Redoublant and Ordre, in keeping with moveAssignments,
    // which gives subject 50 to the teachers of 51. The pupil's names come from the pupil's own
    // record.
    const QVariantMap civic = gradeLine(school, mat, 51);
    const QVariant id = target.value(s("id"));
    school.execSql(s("update Note_Lig set Mat = :m, Niv = :n, NumClass = :c, Enom = :nom,"
                     " Eprenom = :prenom, Matiere = 50, \"Order\" = 11, Coof1 = 2, Coof2 = 2,"
                     " Coof3 = 2, CoofR = 2, Profs = :profs, sex = :sex,"
                     " Redoublant = :redoublant, Ordre = :ordre, D1 = null, D2 = null,"
                     " D3 = null where rowid = :id"),
                   {{s("m"), mat},
                    {s("n"), pupil.value(s("niv"))},
                    {s("c"), pupil.value(s("numclass"))},
                    {s("nom"), pupil.value(s("nom"))},
                    {s("prenom"), pupil.value(s("prenom"))},
                    {s("profs"), civic.value(s("profs"))},
                    {s("sex"), civic.value(s("sex"))},
                    {s("redoublant"), civic.value(s("redoublant"))},
                    {s("ordre"), civic.value(s("ordre"))},
                    {s("id"), id}});
    const bool both = !history.isEmpty() && !geography.isEmpty();
    // Source of the marks when one line is alone, and of the copied fields in both cases; history
    // comes first when both exist.
    const QVariantMap &first = history.isEmpty() ? geography : history;
    for (int term = 1; term <= 3; ++term) {
        const QString m = s("M%1").arg(term);
        // A term in which neither subject has an average above 0 is skipped, so the line of 50
        // keeps its A, B, C and M marks for that term.
        if (number(history, m) <= 0 && number(geography, m) <= 0)
            continue;
        QVariantMap values{{s("id"), id}};
        QStringList sets;
        for (const char *mark : {"A", "B", "C", "M"}) {
            const QString field = s(mark) + QString::number(term);
            // With both lines, 12 and 15 give 13.5; an empty mark counts as 0, so 14 and an empty
            // one give 7. With one line, its 12 stays 12.
            const double value = both ? (number(history, field) + number(geography, field)) / 2
                                      : number(first, field);
            sets << field + s(" = :") + field;
            values.insert(field, value);
        }
        // These fields are copied from one line, not averaged. P carries no term number, so each
        // term handled writes the same value again.
        for (const QString &field :
             {s("N_Obs%1").arg(term), s("Abs%1B").arg(term), s("Abs%1D").arg(term),
              s("Abs%1C").arg(term), s("P")}) {
            sets << field + s(" = :") + field;
            values.insert(field, first.value(field.toLower()));
        }
        // Each name in sets serves as both column and parameter, and values holds one entry for
        // each of them besides the id.
        school.execSql(s("update Note_Lig set ") + sets.join(s(", ")) + s(" where rowid = :id"),
                       values);
    }
}

// Walks the pupils and returns how many had a line of 52 or 53. The total given to start counts
// every pupil walked, and advance runs for those with nothing to merge too, so the progress
// reaches its total.
int mergePupils(db::Database &school, const Progress &progress)
{
    // "NIV<4": an empty level is lower than every level.
    db::Query pupils(&school, s("select Mat, Niv, NumClass, Nom, Prenom from Eleves"
                                " where Niv is null or Niv < 4 order by Mat"));
    pupils.open();
    // Both callbacks are optional; calling an empty std::function would throw.
    if (progress.start)
        progress.start(pupils.recordCount());
    int merged = 0;
    for (pupils.first(); !pupils.eof(); pupils.next()) {
        QVariantMap pupil;
        for (int i = 0; i < pupils.fieldCount(); ++i)
            pupil.insert(pupils.field(i).name().toLower(), pupils.field(i).value());
        const QString mat = pupil.value(s("mat")).toString();
        const QVariantMap history = gradeLine(school, mat, 52);
        const QVariantMap geography = gradeLine(school, mat, 53);
        // A pupil with neither line is not counted and gets no line of 50.
        if (!history.isEmpty() || !geography.isEmpty()) {
            mergeLines(school, pupil, history, geography);
            ++merged;
        }
        school.execSql(s("delete from Note_Lig where Mat = :m and Matiere in (52, 53)"),
                       {{s("m"), mat}});
        if (progress.advance)
            progress.advance();
    }
    pupils.close();
    return merged;
}

// Rebuilds the assignments of 50 as copies of those of 51, so a class without a teacher for 51
// ends with none for 50. The old rows of 50 go first, otherwise a class would have both. N
// continues after the highest left by the delete: with 40 as the highest, the copies get 41, 42
// and so on in rowid order.
void moveAssignments(db::Database &school)
{
    // Starts with "and", so it can only follow a where clause; the brackets keep its "or" from
    // widening the condition before it.
    const QString levels = s(" and (Niv is null or Niv < 4)");
    school.execSql(s("delete from Affect where NumMat in (50, 52, 53)") + levels);
    // The civic-education teacher of a class also teaches it history and geography.
    school.execSql(s("insert into Affect (NumProf, Niv, NumClass, Class, Nombre, NumMat,"
                     " \"Order\", Heures, N)"
                     " select NumProf, Niv, NumClass, Class, Nombre, 50, 1, 2,"
                     " (select coalesce(max(N), 0) from Affect) + row_number() over (order by rowid)"
                     " from Affect where NumMat = 51")
                   + levels);
}

} // namespace

bool needsMigration(db::Database &school)
{
    return school.scalar(s("select count(*) from Matieres where NumMat = 52")).toInt() > 0;
}

int migrate(db::Database &school, const Progress &progress)
{
    // The steps below share this transaction, so an exception in one of them leaves before the
    // commit and none of their changes are kept.
    db::Transaction transaction(school);
    rewriteSubjects(school);
    const int merged = mergePupils(school, progress);
    moveAssignments(school);
    transaction.commit();
    return merged;
}

} // namespace shell::subjects
