#include "grades/SubjectPreparation.h"

#include "data/GradeLine.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/FilterLiteral.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QHash>

#include <vector>

namespace grades {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

constexpr int PhysicalEducation = 100;

// A subject as the subject table gives it.
struct Subject
{
    int code = 0;             // NumMat
    QVariant order;           // NO
    std::array<QVariant, 4> coefficients; // Coof1..Coof4, by level
};

// The subject table read once; subjectsOf() chooses among its rows.
std::vector<Subject> readSubjects(db::Database &school)
{
    db::Table table(&school, s("Matieres"));
    table.setIndexFieldNames(s("NumMat"));
    table.open();
    std::vector<Subject> subjects;
    QList<int> seen;
    db::Field &code = table.field(s("NumMat"));
    db::Field &order = table.field(s("NO"));
    std::array<db::Field *, 4> coefficient{};
    for (int n = 0; n < 4; ++n)
        coefficient[size_t(n)] = &table.field(s("Coof") + QString::number(n + 1));
    for (table.first(); !table.eof(); table.next()) {
        // A code listed twice (another order) is the same subject.
        const int c = int(code.asInteger());
        if (seen.contains(c))
            continue;
        seen << c;
        Subject subject;
        subject.code = c;
        subject.order = order.value();
        for (size_t n = 0; n < 4; ++n)
            subject.coefficients[n] = coefficient[n]->value();
        subjects.push_back(subject);
    }
    return subjects;
}

// The subjects of level 1 to 4 that carry a coefficient there; a pupil who chose one optional
// subject (80 drawing or 90 music) keeps only that one.
std::vector<const Subject *> subjectsOf(const std::vector<Subject> &all, int level,
                                        int optionalSubject)
{
    std::vector<const Subject *> list;
    const int other = optionalSubject == 80 ? 90 : optionalSubject == 90 ? 80 : 0;
    for (const Subject &subject : all) {
        const QVariant &c = subject.coefficients[size_t(level - 1)];
        if (c.isNull() || c.toDouble() <= 0)
            continue;
        if (other != 0 && subject.code == other)
            continue;
        list.push_back(&subject);
    }
    return list;
}

// The teacher of each subject of each class: the assignment with the lowest staff code, as the
// grade line's teacher lookup finds it (assignments of levels 90 and over are not classes).
QHash<QString, qint64> readTeachers(db::Database &school)
{
    db::Query assignments(&school);
    assignments.setSql(s("select NumProf, Niv, NumClass, NumMat from Affect where Niv < 90 "
                         "order by NumProf, Niv, NumClass, NumMat"));
    assignments.open();
    QHash<QString, qint64> teachers;
    db::Field &prof = assignments.field(s("NumProf"));
    db::Field &level = assignments.field(s("Niv"));
    db::Field &classNumber = assignments.field(s("NumClass"));
    db::Field &subject = assignments.field(s("NumMat"));
    for (assignments.first(); !assignments.eof(); assignments.next()) {
        const QString key = QStringLiteral("%1/%2/%3")
                                .arg(level.asInteger())
                                .arg(classNumber.asInteger())
                                .arg(subject.asInteger());
        if (!teachers.contains(key))
            teachers.insert(key, prof.asInteger());
    }
    return teachers;
}

// Cleared even when already empty: a new line then stores it empty instead of taking the
// table's default (a coefficient of 1 would count the exempt term).
void clearField(db::Dataset &dataset, const QString &name)
{
    dataset.field(name).clear();
}

} // namespace

int prepareSubjects(db::Database &school, const SubjectScope &scope, const QString &yearLabel,
                    const PreparationProgress &progress)
{
    db::Transaction transaction(school);
    const std::vector<Subject> allSubjects = readSubjects(school);
    const QHash<QString, qint64> teachers = readTeachers(school);

    db::Table pupils(&school, s("Eleves"));
    pupils.setIndexFieldNames(s("Mat"));
    pupils.setFilter(scope.kind == SubjectScope::Kind::Pupil
                         ? s("Mat=") + db::filterLiteral(scope.mat)
                         : s("Niv=%1 and NumClass=%2").arg(scope.level).arg(scope.classNumber));
    pupils.setFiltered(true);
    pupils.open();
    db::DataSource pupilSource(&pupils);

    // The results sheet and the grade lines of the pupil the walk is on.
    db::Table sheets(&school, s("Notes"));
    sheets.setIndexFieldNames(s("Mat"));
    sheets.setMasterSource(&pupilSource, s("Mat"));
    sheets.open();
    db::Table lines(&school, s("Note_Lig"));
    lines.setIndexFieldNames(s("Mat;Niv;NumClass;Order;Matiere"));
    lines.setMasterSource(&pupilSource, s("Mat"));
    lines.open();

    const int total = pupils.recordCount();
    int done = 0;
    for (pupils.first(); !pupils.eof(); pupils.next()) {
        const QVariant mat = pupils.field(s("Mat")).value();
        const QVariant level = pupils.field(s("Niv")).value();
        const QVariant classNumber = pupils.field(s("NumClass")).value();
        const QString nom = pupils.field(s("Nom")).asString();
        const QString prenom = pupils.field(s("Prenom")).asString();
        const bool exempt = pupils.field(s("Disponse")).asString() == s("نعم");

        if (sheets.isEmpty()) {
            sheets.append();
            sheets.field(s("Annee")).setValue(yearLabel);
        } else {
            sheets.edit();
        }
        sheets.field(s("Mat")).setValue(mat);
        sheets.field(s("Niv")).setValue(level);
        sheets.field(s("NumClass")).setValue(classNumber);
        sheets.field(s("Nom")).setValue(nom + QLatin1Char(' ') + prenom);
        sheets.post();

        // Only levels 1 to 4 have coefficients in the subject table: the lines of a pupil of
        // another level are left as they are.
        const int n = level.toInt();
        if (n >= 1 && n <= 4) {
            const std::vector<const Subject *> subjects =
                subjectsOf(allSubjects, n, int(pupils.field(s("Note1")).asInteger()));
            const auto listed = [&](qint64 code) {
                for (const Subject *subject : subjects) {
                    if (subject->code == code)
                        return true;
                }
                return false;
            };
            lines.first();
            while (!lines.eof()) {
                if (listed(lines.field(s("Matiere")).asInteger()))
                    lines.next();
                else
                    lines.remove();
            }

            for (const Subject *subject : subjects) {
                if (!lines.locate(s("Niv;NumClass;Matiere"),
                                  {level, classNumber, subject->code})) {
                    lines.append();
                    lines.field(s("Annee")).setValue(yearLabel);
                } else {
                    lines.edit();
                }
                lines.field(s("Mat")).setValue(mat);
                lines.field(s("Niv")).setValue(level);
                lines.field(s("NumClass")).setValue(classNumber);
                lines.field(s("Enom")).setValue(nom);
                lines.field(s("Eprenom")).setValue(prenom);
                lines.field(s("Ordre")).setValue(pupils.field(s("Ordre")).value());
                lines.field(s("Order")).setValue(subject->order);
                lines.field(s("Matiere")).setValue(subject->code);
                lines.field(s("Profs"))
                    .setValue(teachers.value(QStringLiteral("%1/%2/%3")
                                                 .arg(n)
                                                 .arg(classNumber.toInt())
                                                 .arg(subject->code),
                                             0));
                // Second-test marks already entered are kept.

                const QVariant coefficient = subject->coefficients[size_t(n - 1)];
                for (int t = 1; t <= 3; ++t) {
                    const QString term = QString::number(t);
                    // A term the pupil is exempt from keeps its empty coefficient.
                    if (lines.field(s("N_Obs") + term).asInteger() != data::ExemptRemark)
                        lines.field(s("Coof") + term).setValue(coefficient);
                }
                const bool exemptLine = subject->code == PhysicalEducation && exempt;
                if (n <= 3 && !exemptLine)
                    lines.field(s("CoofR")).setValue(coefficient);
                else
                    clearField(lines, s("CoofR"));

                if (exemptLine) {
                    for (int t = 1; t <= 3; ++t) {
                        const QString term = QString::number(t);
                        clearField(lines, s("Coof") + term);
                        for (const char *mark : {"A", "B", "D", "C"})
                            clearField(lines, QLatin1String(mark) + term);
                        lines.field(s("N_Obs") + term).setValue(data::ExemptRemark);
                        clearField(lines, s("Obs") + term);
                    }
                }
                lines.post();
            }
        }
        ++done;
        if (progress)
            progress(done, total);
    }
    transaction.commit();
    return done;
}

} // namespace grades
