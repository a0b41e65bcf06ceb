/*
 * Writes one table row per fourth-year pupil and puts the finished table in place of the old one.
 * exportCandidates checks the school code and the folder, then lets writeTable fill a new file in
 * a temporary folder beside the target, and renames it over the target as the very last step.
 * writeTable first loads the grade lines and the exam marks into hashes keyed by pupil and
 * subject, then walks the pupils once and looks both up for each row. Database and table errors on
 * the way come out as ExportError, with a text saying that the old table was kept.
 */
#include "orientation/GuidanceExport.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/office/Error.h"
#include "platform/office/Paradox.h"
#include "platform/sys/Error.h"
#include "platform/sys/Paths.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace orientation::guidance {

namespace {

// Decodes a literal as UTF-8. The Arabic words compared with stored values below match only while
// this source is saved in that encoding.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Where each subject's values go: third-year average, terms 1 to 3, exam mark.
struct SubjectFields
{
    int subject;
    const char *third;
    const char *terms[3];
    const char *exam;
};

// The subject numbers are the Matiere codes of Note_Lig and BEF. A subject not listed here is
// still read but gets no column. For subject 10 exported at term 2, N1, N2 and N3 are filled,
// while N4 and Ex1 are left out of the row.
const SubjectFields subjectFields[] = {
    {10, "N1", {"N2", "N3", "N4"}, "Ex1"},
    {30, "N5", {"N6", "N7", "N8"}, "Ex2"},
    {20, "N9", {"N10", "N11", "N12"}, "Ex3"},
    {40, "N13", {"N14", "N15", "N16"}, "Ex4"},
    {51, "Na1", {"N17", "N18", "N19"}, "Ex5"},
    {50, "N20", {"N21", "N22", "N23"}, "Ex6"},
    {60, "N24", {"N25", "N26", "N27"}, "Ex7"},
    {70, "N28", {"N29", "N30", "N31"}, "Ex8"},
    {41, "Na2", {"N32", "N33", "N34"}, "Ex9"},
    {110, "Na3", {"N35", "N36", "N37"}, "Ex10"},
    {120, "Nz", {"Nz1", "Nz2", "Nz3"}, "Exz"},
    {80, "Na4", {"N38", "N39", "N40"}, "Ex11"},
    {100, "Na5", {"N41", "N42", "N43"}, "Ex12"},
    {90, "Na6", {"N44", "N45", "N46"}, "Ex13"},
};

// A stored value as it is: null stays null, so that the outside field stays empty.
QVariant stored(const db::Field &field)
{
    return field.isNull() ? QVariant() : field.value();
}

// One subject of one pupil. terms[0] is the first term, and a null variant means that no value was
// stored, which is not the same as a mark of 0.
struct Line
{
    QVariant third;
    QVariant terms[3];
};

// Per pupil, per subject.
using Lines = QHash<QString, QHash<int, Line>>;
using Marks = QHash<QString, QHash<int, QVariant>>;

// Reads the lines of all fourth-year pupils with one query, so that writeTable needs no query per
// pupil. A pupil without lines has no entry in the result. The field references are taken once
// before the loop and give the values of whichever row the query stands on.
Lines readLines(db::Database &school)
{
    Lines lines;
    db::Query q(&school, s("SELECT L.Mat, L.Matiere, L.M3am, L.M1, L.M2, L.M3 FROM Note_Lig L"
                           " JOIN Eleves E ON E.Mat = L.Mat WHERE E.Niv = 4 AND L.Niv = 4"
                           " ORDER BY L.Mat, L.Matiere"));
    q.open();
    const db::Field &mat = q.field(s("Mat"));
    const db::Field &subject = q.field(s("Matiere"));
    const db::Field &third = q.field(s("M3am"));
    const db::Field *terms[3] = {&q.field(s("M1")), &q.field(s("M2")), &q.field(s("M3"))};
    for (q.first(); !q.eof(); q.next()) {
        QHash<int, Line> &pupil = lines[mat.asString()];
        const int code = int(subject.asInteger());
        if (pupil.contains(code))
            continue; // the first line of a subject, as a lookup finds it
        Line line;
        line.third = stored(third);
        for (int t = 0; t < 3; ++t)
            line.terms[t] = stored(*terms[t]);
        pupil.insert(code, line);
    }
    return lines;
}

// Works like readLines for the exam marks, but sorts by Order within a pupil. With two marks for
// one subject, the one with the lower Order is kept, even when its value is null, because the test
// is whether the subject is present and not whether it has a mark. Order is quoted in the SQL
// because it is a reserved word.
Marks readMarks(db::Database &school)
{
    Marks marks;
    db::Query q(&school, s("SELECT B.Mat, B.Matiere, B.Note FROM BEF B"
                           " JOIN Eleves E ON E.Mat = B.Mat WHERE E.Niv = 4"
                           " ORDER BY B.Mat, B.\"Order\", B.Matiere"));
    q.open();
    const db::Field &mat = q.field(s("Mat"));
    const db::Field &subject = q.field(s("Matiere"));
    const db::Field &note = q.field(s("Note"));
    for (q.first(); !q.eof(); q.next()) {
        QHash<int, QVariant> &pupil = marks[mat.asString()];
        const int code = int(subject.asInteger());
        if (!pupil.contains(code))
            pupil.insert(code, stored(note));
    }
    return marks;
}

QString text(const db::Field &field)
{
    return field.isNull() ? QString() : field.asString();
}

// With "D" in Ness the full date counts, and a missing one stays null without falling back on the
// year. With anything else only the year is used and 1 January stands for the day: 2009 gives
// 2009-01-01. A year that makes no valid date, such as 0, gives null.
QVariant birthDate(const db::Field &ness, const db::Field &date, const db::Field &year)
{
    if (ness.asString() == QLatin1String("D"))
        return date.isNull() ? QVariant() : QVariant(date.asDate());
    if (year.isNull())
        return {};
    const QDate first(int(year.asInteger()), 1, 1);
    return first.isValid() ? QVariant(first) : QVariant();
}

// Keeps null apart from 0, so that an unknown number of brothers does not turn into none.
QVariant shortValue(const db::Field &field)
{
    return field.isNull() ? QVariant() : QVariant(int(field.asInteger()));
}

// Writes every row into a new table file; throws what failed.
int writeTable(db::Database &school, const QString &fileName, const QString &code, int term,
               const QString &password, const std::function<void(int)> &progress)
{
    const Lines lines = readLines(school);
    const Marks marks = readMarks(school);

    db::Query pupils(&school);
    // The left join keeps a pupil who has no results record; the columns taken from Notes are then
    // null. E.Mat as the last sort key fixes the order of pupils with the same names, and with it
    // the numbers they get below.
    pupils.setSql(s("SELECT E.Mat, E.Nom, E.Prenom, E.Adresse, E.Sex, E.Ness, E.Dtness,"
                    " E.AnnNess, E.NumClass, E.Lieuness, E.Redoublant, E.NomFr, E.PrenomFr,"
                    " E.FoncPere, E.FoncMere, E.FrereMas, E.FrereFim, E.Classement,"
                    " N.M3am AS Third, N.N_ChoixEleve1 AS Wish1, N.N_ChoixEleve2 AS Wish2,"
                    " N.N_PreOrio AS PreOrio, N.N_ChoixCons1 AS Council"
                    " FROM Eleves E LEFT JOIN Notes N ON N.Mat = E.Mat WHERE E.Niv = 4"
                    " ORDER BY E.Nom COLLATE ARABIC, E.Prenom COLLATE ARABIC, E.Mat"));
    pupils.open();
    // The return type is spelled out so that the lambda hands back the field itself; a deduced
    // type would be a copy.
    const auto f = [&](const char *name) -> const db::Field & { return pupils.field(s(name)); };

    office::ParadoxWriter table(fileName, office::guidanceTableFields(), {1256, password});
    int number = 0;
    for (pupils.first(); !pupils.eof(); pupils.next()) {
        ++number;
        const QString mat = f("Mat").asString();
        QHash<QString, QVariant> row;
        // The row number is padded to four digits: school code ABCDEFG and the 12th pupil give
        // ABCDEFG0012. Four is a minimum width, so the code would grow by one character from row
        // 10000 on. The number follows the sort order, so a pupil's code can change from one
        // export to the next when names are added or corrected.
        row.insert(s("Code_E"), code + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')));
        row.insert(s("Code_L"), code.left(6));
        row.insert(s("Code_etab"), code);
        row.insert(s("NOM"), text(f("Prenom")));
        row.insert(s("PRENOM"), text(f("Nom")));
        row.insert(s("Adresse"), text(f("Adresse")));
        // Only the exact word for male gives 1; every other stored text gives 2.
        row.insert(s("Sexe"), f("Sex").asString() == s("ذكر") ? s("1") : s("2"));
        row.insert(s("Date_nais"), birthDate(f("Ness"), f("Dtness"), f("AnnNess")));
        row.insert(s("Class"), shortValue(f("NumClass")));
        row.insert(s("Lieu_nais"), text(f("Lieuness")));
        row.insert(s("Double"),
                   f("Redoublant").asString() == s("نعم") ? s("السنة 4") : s("غير معي"));
        row.insert(s("Nom francais"), text(f("NomFr")) + QLatin1Char(' ') + text(f("PrenomFr")));
        row.insert(s("Prof_p"), text(f("FoncPere")));
        row.insert(s("Prof_m"), text(f("FoncMere")));
        row.insert(s("Nbf_m"), shortValue(f("FrereMas")));
        row.insert(s("Nbf_f"), shortValue(f("FrereFim")));
        row.insert(s("Rotba"), shortValue(f("Classement")));

        // A pupil without lines or marks gets an empty hash here, so his row is still written with
        // his identity.
        const QHash<int, Line> pupilLines = lines.value(mat);
        const QHash<int, QVariant> pupilMarks = marks.value(mat);
        for (const SubjectFields &fields : subjectFields) {
            const auto line = pupilLines.constFind(fields.subject);
            if (line != pupilLines.cend()) {
                row.insert(s(fields.third), line->third);
                // Terms after the chosen one are not put in the row. The index stays within the
                // three terms because exportCandidates clamps term to 1..3 before the call.
                for (int t = 0; t < term; ++t)
                    row.insert(s(fields.terms[t]), line->terms[t]);
            }
            // The exam mark does not depend on the grade line: a subject with a mark but no line
            // still gets its exam column, and one without a mark gets null.
            if (term >= 3)
                row.insert(s(fields.exam), pupilMarks.value(fields.subject));
        }
        row.insert(s("Na7"), stored(f("Third")));
        row.insert(s("V1"), orientationText(int(f("Wish1").asInteger()), false));
        row.insert(s("Afect_prof2"), orientationText(int(f("Wish2").asInteger()), false));
        row.insert(s("Afect_cosp"), orientationText(int(f("PreOrio").asInteger()), false));
        // Only the council's column passes true, so codes 2 and 3 give a text here and stay empty
        // in the three columns above.
        row.insert(s("Afect_prof"), orientationText(int(f("Council").asInteger()), true));
        table.append(row);
        if (progress)
            progress(number);
    }
    // The file has to be complete before exportCandidates renames it, so it is closed here and not
    // left to the end of the scope.
    table.close();
    return number;
}

// Shared by the creation of the temporary folder and by the clean-up; if the two used different
// prefixes, abandoned folders would stay for good.
QString leftoverPrefix()
{
    return s(".eleve-");
}

// The six question marks match the six characters that QTemporaryDir puts in place of XXXXXX.
// Hidden is asked for because a name starting with a dot is hidden on Unix systems, and links are
// left out so that only real folders are removed.
void removeLeftovers(const QDir &folder)
{
    const QFileInfoList found = folder.entryInfoList({leftoverPrefix() + s("??????")},
                                                     QDir::Dirs | QDir::Hidden | QDir::NoSymLinks
                                                         | QDir::NoDotAndDotDot);
    for (const QFileInfo &leftover : found) {
        // one that cannot be removed now is tried again at the next export
        QDir(leftover.absoluteFilePath()).removeRecursively();
    }
}

} // namespace

// Keeps the text as a QString for message(), while what() carries the same text in UTF-8.
ExportError::ExportError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

// Gives 1 or 2 and never 3, so the exam marks are exported only when the caller passes the third
// term on its own account.
int termForMonth(int month)
{
    return month >= 4 && month <= 8 ? 2 : 1;
}

QString orientationText(int code, bool councilProposal)
{
    switch (code) {
    case 11:
        return s("آداب");
    case 12:
        return s("علوم وتكنولوجيا");
    case 13:
        return s("تعليم مهني");
    case 14:
        return s("تكوين مهني");
    case 2:
        return councilProposal ? s("يكرر السنة") : QString();
    case 3:
        return councilProposal ? s("نهاية الدراسة") : QString();
    default:
        return {};
    }
}

// Checks the length only: 7 and 8 characters pass, 6 and 9 are refused. writeTable relies on it
// when it takes the first six characters.
QString schoolCodeError(const QString &code)
{
    if (code.size() < 7)
        return s("code établissement incorrect");
    if (code.size() > 8)
        return s("رمز المؤسسة أطول من 8 حروف: لا يتسع له جدول الوافي، لم يحول شيء.");
    return {};
}

QString tableFile()
{
    return sys::resolvePath(s("C:\\BD_COSP\\ELEVE.DB"));
}

// Looks at the folder and not at the table, since a first export may find no old table to replace.
QString folderError(const QString &fileName)
{
    const QFileInfo target(fileName);
    if (target.dir().exists())
        return {};
    return s("مجلد قاعدة الوافي %1 غير موجود، لم يحول شيء.")
        .arg(sys::shownPath(target.absolutePath()));
}

int exportCandidates(db::Database &school, const QString &fileName, const QString &schoolCode,
                     int term, const QString &password, const std::function<void(int)> &progress)
{
    const QString codeError = schoolCodeError(schoolCode);
    if (!codeError.isEmpty())
        throw ExportError(codeError);
    const QFileInfo target(fileName);
    // Only %1 is filled here. %2 stays in the text, and each failed.arg(...) below puts its own
    // reason there.
    const QString failed = s("تعذر التحويل نحو الوافي، بقي الجدول %1 كما كان: %2")
                               .arg(target.fileName());
    if (const QString missing = folderError(fileName); !missing.isEmpty())
        throw ExportError(missing);

    // What an export killed on the way left beside the table: exports of one workstation run
    // one at a time, so none of these is being written now.
    removeLeftovers(target.dir());
    // Beside the old table, under its own name, so that the new one carries the table's name.
    QTemporaryDir beside(target.absolutePath() + s("/") + leftoverPrefix() + s("XXXXXX"));
    // Being in the target's folder keeps the later rename on one file system. The folder is
    // deleted when this object goes out of scope, so a throw also takes a half-written table with
    // it.
    if (!beside.isValid())
        throw ExportError(failed.arg(beside.errorString()));
    const QString fresh = beside.filePath(target.fileName());
    int rows = 0;
    try {
        // A term outside 1..3 is brought to the nearest end: 0 becomes 1 and 5 becomes 3.
        rows = writeTable(school, fresh, schoolCode, std::clamp(term, 1, 3), password, progress);
    } catch (const office::Error &e) {
        throw ExportError(failed.arg(e.message()));
    } catch (const db::Error &e) {
        throw ExportError(failed.arg(e.message()));
    }
    std::error_code error;
    // Until this call the old table has not been touched. The form with an error code is used so
    // that a refused rename is reported as ExportError and not as a filesystem exception.
    std::filesystem::rename(fresh.toStdString(), target.absoluteFilePath().toStdString(), error);
    if (error)
        throw ExportError(failed.arg(QString::fromStdString(error.message())));
    return rows;
}

} // namespace orientation::guidance
