/*
 * Imports a teacher's workbook of marks into the grade lines of one term. readSheets turns the
 * sheets into SheetRow records, importGradeFile matches them to pupils and grade lines, and only
 * when nothing was refused does it write the lines and recompute the results sheets, in a single
 * transaction. Refusals, absences and counts travel in a GradeImportOutcome, which
 * runGradeFileImport logs and shows. The results sheets are rewritten through the data module's
 * shared cursors, which are moved and then put back.
 */
#include "grades/GradeFileImport.h"

#include "data/Data1.h"
#include "data/GradeLineFields.h"
#include "data/GradeLineRules.h"
#include "grades/Note_Lig1.h"
#include "grades/passe1.h"
#include "platform/db/BidiControls.h"
#include "platform/db/Db.h"
#include "platform/office/Error.h"
#include "platform/office/Workbook.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Interaction.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The marks of a row: continuous evaluation (E), first test (F), exam (G).
constexpr std::array<char, 3> markFields = {'A', 'B', 'C'};
// The three arrays and SheetRow::marks share one index: 0 is field A in column E, 1 is B in F, 2
// is C in G. Columns and rows count from zero here, so a change to one array must be made in all.
constexpr std::array<data::MarkKind, 3> markKinds = {
    data::MarkKind::Continuous, data::MarkKind::FirstTest, data::MarkKind::Exam};
constexpr std::array<int, 3> markColumns = {4, 5, 6}; // E, F, G
constexpr int remarkColumn = 7;                        // H
constexpr int firstRow = 8;                            // row 9

// A row that passed the reading checks. A mark is left unset when its cell was empty or held an
// absence word, and an unset mark leaves the stored one alone.
struct SheetRow
{
    int sheet = 0;     // from 1
    int row = 0;       // as the spreadsheet numbers it
    // The number used in the grade lines, already translated by gradeFileSubject, not the code
    // written in the sheet.
    int subject = 0;
    QString nSecur;
    std::array<data::Value, 3> marks;
    QString remark;
    QStringList absences; // the cells holding an absence word, as the summary lists them
};

// When holders is above 1 the other fields are those of the last pupil read, so holders must be
// checked before they are used.
struct Pupil
{
    QString mat;
    int level = 0;
    int classNumber = 0;
    bool exempt = false;
    int holders = 0; // pupils with this national number
};

QString termName(int term)
{
    return term == 1 ? u("الأول") : term == 2 ? u("الثاني") : u("الثالث");
}

// "الورقة 1، السطر 10، الخانة E10: "
QString at(int sheet, int row, int column)
{
    return u("الورقة %1، السطر %2، الخانة %3: ")
        .arg(sheet)
        .arg(row + 1)
        .arg(office::Sheet::reference(row, column));
}

QString at(const SheetRow &r, int column)
{
    // SheetRow already holds the row as displayed, hence the step back by one.
    return at(r.sheet, r.row - 1, column);
}

int societeYear(TData1 &d, const char *name)
{
    // Without an open school record the year is 0, and the mark checks and averages receive that
    // 0.
    if (!d.Societe.isActive() || d.Societe.isEmpty())
        return 0;
    return int(d.Societe.field(u(name)).asInteger());
}

// The absence word a teacher writes in a mark cell ("غ", "غ.م", "غ.غ.م"), as written without
// blanks and bidirectional controls; empty when the cell holds anything else.
QString absenceWord(const office::Cell &cell)
{
    if (cell.type() != office::Cell::Type::Text)
        return {};
    // Right-to-left text can carry invisible direction marks, which would make an exact comparison
    // with the word list fail. Blanks go too, so "غ . م" is recognised as "غ.م".
    QString word = db::withoutBidiControls(cell.text());
    word.removeIf([](QChar c) { return c.isSpace(); });
    static const QStringList words = {u("غ"), u("غ.م"), u("غ.غ.م")};
    return words.contains(word) ? word : QString();
}

// Reads the sheets of a subject; a row's marks that cannot be taken refuse the whole row.
QList<SheetRow> readSheets(const office::Workbook &book, int ann1, int ann2,
                           grades::GradeImportOutcome &outcome)
{
    QList<SheetRow> rows;
    // Sheets beyond gradeFileSheets are not read, whatever they hold.
    const int sheets = std::min(book.sheetCount(), grades::gradeFileSheets);
    for (int n = 0; n < sheets; ++n) {
        const office::Sheet &sheet = book.sheet(n);
        // Cells A6 and C6: the class, used only in the messages and the blank test, and the
        // subject code.
        const office::Cell classCell = sheet.cell(5, 0);
        const office::Cell codeCell = sheet.cell(5, 2);
        const std::optional<double> code = codeCell.toNumber();
        // The finite test comes before the conversion to int further down, which is undefined for
        // infinities and NaN. A code such as 3.5 fails the whole-number test.
        if (!code || !std::isfinite(*code) || *code != std::floor(*code)) {
            // Nothing in the class and code cells: no grade sheet. Anything else without a
            // whole code: a sheet whose subject cannot be told, where the import stops.
            const bool blank = classCell.isEmpty() && !classCell.hasError()
                               && codeCell.isEmpty() && !codeCell.hasError();
            if (blank)
                continue;
            outcome.refused << u("الورقة %1: رمز المادة في الخانة C6 غير صالح («%2» للقسم «%3»)،"
                                 " توقف الإستيراد عند هذه الورقة")
                                   .arg(n + 1)
                                   .arg(codeCell.hasError() ? codeCell.error()
                                                            : codeCell.toString(),
                                        classCell.hasError() ? classCell.error()
                                                             : classCell.toString());
            // Rows of earlier sheets stay in the list so that their own refusals still show, but
            // the refusal just added keeps the file from being written.
            break;
        }
        // A whole code that the table does not know, such as 8, gives 0: the sheet is passed over
        // without a refusal and is not counted.
        const int subject = grades::gradeFileSubject(int(*code));
        if (subject <= 0)
            continue;
        ++outcome.sheets;
        // Kept per sheet, because the same pupil normally appears once for each subject.
        QHash<QString, int> seen; // national number: its first row
        for (int r = firstRow; r < sheet.rowCount(); ++r) {
            const office::Cell idCell = sheet.cell(r, 0);
            SheetRow row;
            row.sheet = n + 1;
            row.row = r + 1;
            row.subject = subject;
            row.nSecur = idCell.toString().trimmed();
            // Tells a row with marks or a remark but no national number, which is refused, from an
            // unused row, which is skipped.
            bool filled = false;
            for (int c : markColumns)
                filled = filled || !sheet.cell(r, c).isEmpty() || sheet.cell(r, c).hasError();
            filled = filled || !sheet.cell(r, remarkColumn).isEmpty();
            if (idCell.hasError()) {
                outcome.refused << at(row, 0) + u("الخانة تحمل الخطأ %1").arg(idCell.error());
                continue;
            }
            if (row.nSecur.isEmpty()) {
                if (filled)
                    outcome.refused << at(row, 0) + u("رقم التعريف الوطني فارغ");
                continue;
            }
            if (const auto first = seen.constFind(row.nSecur); first != seen.cend()) {
                outcome.refused << at(row, 0)
                                       + u("رقم التعريف الوطني %1 مكرر في الورقة (السطر %2)")
                                             .arg(row.nSecur)
                                             .arg(first.value());
                continue;
            }
            // Recorded before the marks are read, so a second row for the same pupil is reported
            // as a duplicate even if the first is refused for a mark.
            seen.insert(row.nSecur, row.row);
            QString refusal;
            // Stops at the first refused mark, so a row gives one refusal at most from its mark
            // cells; the "continue" after a refusal ends the loop through its condition.
            for (size_t i = 0; i < 3 && refusal.isEmpty(); ++i) {
                const office::Cell cell = sheet.cell(r, markColumns[i]);
                if (cell.hasError()) {
                    refusal = at(row, markColumns[i]) + u("الخانة تحمل الخطأ %1").arg(cell.error());
                    continue;
                }
                if (cell.isEmpty())
                    continue;
                // An absent pupil has no mark: the cell reads as an empty one.
                if (const QString word = absenceWord(cell); !word.isEmpty()) {
                    row.absences << at(row, markColumns[i]) + word;
                    continue;
                }
                const std::optional<double> mark = cell.toNumber();
                if (!mark || !std::isfinite(*mark)) {
                    refusal = at(row, markColumns[i])
                              + u("العلامة \"%1\" ليست عددا").arg(cell.toString());
                    continue;
                }
                // Only the two results tested below refuse the mark; any other answer from
                // checkMark lets it through.
                const data::MarkCheck check =
                    data::checkMark(markKinds[i], *mark, subject, ann1, ann2);
                if (check == data::MarkCheck::OutOfRange
                    || check == data::MarkCheck::NoSecondTest) {
                    refusal = at(row, markColumns[i])
                              + u("%1 (%2)").arg(data::markMessage(markKinds[i], check).trimmed(),
                                                 cell.toString());
                    continue;
                }
                row.marks[i] = *mark;
            }
            // A single bad mark drops the row together with the marks already taken from it.
            if (!refusal.isEmpty()) {
                outcome.refused << refusal;
                continue;
            }
            row.remark =
                db::withoutBidiControls(sheet.cell(r, remarkColumn).toString()).trimmed();
            rows << row;
        }
    }
    return rows;
}

// Every pupil by national number.
QHash<QString, Pupil> pupilsByNumber(TData1 &d)
{
    QHash<QString, Pupil> pupils;
    db::Query q(&d.Data, u("select Mat, Niv, NumClass, n_secur, Disponse from Eleves "
                           "where n_secur is not null and n_secur <> ''"));
    q.open();
    db::Field &mat = q.field(u("Mat"));
    db::Field &level = q.field(u("Niv"));
    db::Field &classNumber = q.field(u("NumClass"));
    db::Field &number = q.field(u("n_secur"));
    db::Field &exempt = q.field(u("Disponse"));
    for (q.first(); !q.eof(); q.next()) {
        // Looking up a new number creates an entry with holders at 0, raised to 1 below. Numbers
        // are trimmed as in the sheets, so two pupils whose numbers differ only by outer blanks
        // count as two holders of one number.
        Pupil &p = pupils[number.asString().trimmed()];
        p.mat = mat.asString();
        p.level = int(level.asInteger());
        p.classNumber = int(classNumber.asInteger());
        p.exempt = exempt.asString() == u("نعم");
        ++p.holders;
    }
    q.close();
    return pupils;
}

// The results sheets of the pupils written, each recomputed with the data module's pupil
// cursor on him (the sheet rewrite reads the pupil there), then the cursors given back.
void rewriteSheets(TData1 &d, QList<Pupil> pupils)
{
    // Sorted by level and class, so the level and class cursors move once per group and not for
    // each pupil.
    std::sort(pupils.begin(), pupils.end(), [](const Pupil &a, const Pupil &b) {
        return std::tie(a.level, a.classNumber, a.mat) < std::tie(b.level, b.classNumber, b.mat);
    });
    db::Table &e = d.eleves;
    // The position to return to is noted before the filter changes or a cursor moves: level,
    // class, pupil and the pupils' filter.
    const bool had = e.isActive() && !e.isEmpty();
    const QVariant level = d.classes.isActive() ? d.classes.field(u("Niv")).value() : QVariant();
    const QVariant classNumber =
        d.classes.isActive() ? d.classes.field(u("NumClass")).value() : QVariant();
    const QVariant mat = had ? e.field(u("Mat")).value() : QVariant();
    const QString filter = e.filter();
    // The filter returns first, then level, class and pupil, the same order in which the loop
    // below places the cursors.
    const auto restore = [&] {
        e.setFilter(filter);
        if (level.isValid()) {
            d.Divs.locate(u("Niv"), level);
            d.classes.locate(u("Niv;NumClass"), QVariantList{level, classNumber});
        }
        if (had)
            e.locate(u("Mat"), mat);
    };
    // Every pupil of a class, whichever group the windows show.
    e.setFilter(QString());
    try {
        for (const Pupil &p : pupils) {
            if (d.Divs.field(u("Niv")).asInteger() != p.level)
                d.Divs.locate(u("Niv"), p.level);
            if (d.classes.field(u("Niv")).asInteger() != p.level
                || d.classes.field(u("NumClass")).asInteger() != p.classNumber)
                d.classes.locate(u("Niv;NumClass"), QVariantList{p.level, p.classNumber});
            // rewriteResultsSheet works on the current pupil, so it runs only when the cursor
            // really reached him.
            if (e.locate(u("Mat"), p.mat))
                d.rewriteResultsSheet();
        }
    } catch (...) {
        // The cursors go back on failure too, and the exception is passed on so that the caller
        // does not commit.
        restore();
        throw;
    }
    restore();
}

// error.log in the working folder: the refusals of the import, then the absence cells.
void writeRefusalLog(const QStringList &refused, const QStringList &absences)
{
    // With nothing to report the file is not touched, so an error.log from an earlier import
    // stays.
    if (refused.isEmpty() && absences.isEmpty())
        return;
    QStringList lines = refused;
    if (!absences.isEmpty())
        lines << u("خانات غياب (لا نقطة فيها):") << absences;
    // QSaveFile replaces the old log only at commit, so an interrupted write leaves the previous
    // file whole.
    QSaveFile file(QDir::current().filePath(u("error.log")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        file.commit();
    }
}

} // namespace

namespace grades {

// Translates the code of a sheet into the subject number of the grade lines: 5 gives 41, 15 gives
// 100. Unknown codes give 0.
int gradeFileSubject(int sheetCode)
{
    static const QHash<int, int> subjects = {{1, 40},  {2, 120}, {3, 60},  {4, 70},  {5, 41},
                                             {6, 51},  {7, 50},  {9, 10},  {10, 20}, {11, 30},
                                             {12, 110}, {13, 80}, {14, 90}, {15, 100}};
    return subjects.value(sheetCode, 0);
}

namespace {

// Every line, unless there are too many for a message box: error.log has them all.
QString listed(const QStringList &lines)
{
    QString text;
    // With 30 lines, 25 are listed and the closing line speaks of the 5 others.
    const int shown = std::min<int>(int(lines.size()), 25);
    for (int i = 0; i < shown; ++i)
        text += u("\n- ") + lines.at(i);
    if (lines.size() > shown)
        text += u("\n… و %1 غيرها (القائمة كاملة في الملف error.log)").arg(lines.size() - shown);
    return text;
}

} // namespace

QString GradeImportOutcome::message() const
{
    // A stop outranks the rest: neither refusals nor absences are shown with it.
    if (!stopped.isEmpty())
        return stopped;
    QString text;
    if (succeeded())
        text = u("العملية تمت بنجاح");
    else if (refused.isEmpty())
        return u("لا توجد في الملف نقاط تستورد");
    else
        text = u("لم يستورد أي شيء من الملف، صحح ما يلي ثم أعد الإستيراد:") + listed(refused);
    // Not refusals: what the cells of absent pupils did.
    if (!absences.isEmpty()) {
        text += u("\n\nخانات غياب (لا نقطة فيها، وتبقى النقطة المسجلة إن وجدت):")
                + listed(absences);
    }
    return text;
}

GradeImportOutcome importGradeFile(TData1 &d, const office::Workbook &book, int term,
                                   const std::function<bool()> &gradeCode)
{
    GradeImportOutcome outcome;
    const QString n = QString::number(term);
    // Tested here as well as in runGradeFileImport, so the rule holds for a caller that comes with
    // a workbook already read.
    if (d.Societe.isActive() && !d.Societe.isEmpty() && d.Societe.field(u("T") + n).asBoolean()) {
        outcome.stopped = u("لا يمكن إستيراد النقاط: الفصل %1 مغلق").arg(termName(term));
        return outcome;
    }
    const int ann1 = societeYear(d, "Ann1");
    const int ann2 = societeYear(d, "Ann2");
    const QList<SheetRow> rows = readSheets(book, ann1, ann2, outcome);
    // No usable row: any refusals gathered by the reading go back in the outcome.
    if (rows.isEmpty())
        return outcome;
    // Refusals of the reading already refuse the file; the pupils are looked up all the same,
    // so that the user gets every refusal at once.
    const QHash<QString, Pupil> pupils = pupilsByNumber(d);

    // The lookup fields added to the grade lines below read these two tables, so they are opened
    // first.
    for (db::Table *reference : {&d.Matieres3, &d.CoofOrio}) {
        if (!reference->isActive())
            reference->open();
    }
    // The grade lines of each class met, read once: with the lookups and the storing rule of
    // the data module's grade lines.
    std::map<std::pair<int, int>, std::unique_ptr<db::Query>> classLines;
    // Opens the lines of a class at the first request and returns the same query afterwards. The
    // map owns the queries through pointers, so a reference stays valid while other classes are
    // added, until classLines is cleared.
    const auto linesOf = [&](const Pupil &p) -> db::Query & {
        std::unique_ptr<db::Query> &lines = classLines[{p.level, p.classNumber}];
        if (lines)
            return *lines;
        lines = std::make_unique<db::Query>(
            &d.Data, u("select * from Note_Lig where Niv=:niv and NumClass=:cls"));
        lines->setLive(true);
        lines->setParam(u("niv"), p.level);
        lines->setParam(u("cls"), p.classNumber);
        // CF1 to CF4 take Coof1 to Coof4 of the row whose NumMat equals the line's Matiere; the
        // write loop picks the one for the pupil's level.
        for (int level = 1; level <= 4; ++level) {
            lines->addLookupField(u("CF") + QString::number(level), db::FieldType::Number, 0,
                                  &d.Matieres3, u("Matiere"), u("NumMat"),
                                  u("Coof") + QString::number(level));
        }
        lines->addLookupField(u("C_L"), db::FieldType::Number, 0, &d.CoofOrio, u("Matiere"),
                              u("NumMat"), u("Coof_L"));
        lines->addLookupField(u("C_S"), db::FieldType::Number, 0, &d.CoofOrio, u("Matiere"),
                              u("NumMat"), u("Coof_S"));
        // The data module's own rule before a line is stored: averages, stream coefficients.
        lines->beforePost = [&d](db::Dataset &line) { d.Note_LigBeforePost(line); };
        lines->open();
        return *lines;
    };
    // Leaves the class query on the line found. Pupils of a class share that query, so the result
    // is good only until the next search in the same class.
    const auto findLine = [&](const Pupil &p, int subject) -> db::Query * {
        db::Query &lines = linesOf(p);
        return lines.locate(u("Mat;Matiere"), QVariantList{p.mat, subject}) ? &lines : nullptr;
    };

    // The pupils and lines each row goes to.
    struct Target
    {
        // Points into rows, which is not changed after the reading; the pupil is a copy.
        const SheetRow *row;
        Pupil pupil;
    };
    QList<Target> targets;
    bool locked = false;
    for (const SheetRow &r : rows) {
        const auto it = pupils.constFind(r.nSecur);
        if (it == pupils.constEnd()) {
            outcome.refused << at(r, 0) + u("لا يوجد تلميذ برقم التعريف الوطني %1").arg(r.nSecur);
            continue;
        }
        if (it->holders > 1) {
            outcome.refused << at(r, 0)
                                   + u("رقم التعريف الوطني %1 مسجل لأكثر من تلميذ").arg(r.nSecur);
            continue;
        }
        db::Query *line = findLine(*it, r.subject);
        if (!line) {
            outcome.refused << at(r, 0)
                                   + u("التلميذ %1 ليس له سطر نقاط في هذه المادة").arg(it->mat);
            continue;
        }
        // Exempt from physical education: not touched in that subject.
        if (r.subject == 100 && it->exempt)
            continue;
        // D is tested although the file has no column for it, because the write empties it. A mark
        // of zero or an empty one does not lock the term.
        for (char kind : {'A', 'B', 'D', 'C'}) {
            if (line->field(QLatin1Char(kind) + n).asFloat() > 0)
                locked = true;
        }
        targets << Target{&r, *it};
        outcome.absences << r.absences;
    }
    // A teacher's file goes in whole or not at all: one refusal, and nothing is written.
    if (targets.isEmpty() || !outcome.refused.isEmpty())
        return outcome;
    // Marks already in the term change only behind the grade code, as in the grade windows.
    if (locked && !(gradeCode && gradeCode())) {
        outcome.stopped = u("لم يستورد أي شيء: الفصل %1 يحمل نقاطا لا تعدل إلا بكلمة المستعمل")
                              .arg(termName(term));
        return outcome;
    }

    // Read once before the write loop, since the automatic remark of each marked line is looked up
    // in it.
    const std::vector<data::Distinction> scale = [&d] {
        std::vector<data::Distinction> rows;
        db::Query q(&d.Data, u("select Niv, Num, Du, Au, NumObs from Titres "
                               "order by Niv, Num, Du, Au"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            rows.push_back({int(q.field(u("Niv")).asInteger()), int(q.field(u("Num")).asInteger()),
                            q.field(u("Du")).asFloat(), q.field(u("Au")).asFloat(),
                            int(q.field(u("NumObs")).asInteger())});
        }
        return rows;
    }();

    // Covers both the grade lines and the recomputed results sheets, so they are committed
    // together.
    db::Transaction transaction = d.Data.transaction();
    QHash<QString, Pupil> touched;
    for (const Target &t : targets) {
        const SheetRow &r = *t.row;
        // The line was found during the checks; the search is repeated because later rows moved
        // the shared cursor.
        db::Query &lines = *findLine(t.pupil, r.subject);
        lines.edit();
        bool marked = false;
        for (size_t i = 0; i < 3; ++i) {
            if (!r.marks[i])
                continue;
            marked = true;
            // For term 2 and the exam this is field C2, and the marker emptied below is Abs2C.
            lines.field(QLatin1Char(markFields[i]) + n).setValue(*r.marks[i]);
            // A mark typed empties its absence marker.
            if (markFields[i] != 'A') {
                db::Field &marker = lines.field(u("Abs") + n + QLatin1Char(markFields[i]));
                if (!marker.isNull())
                    marker.clear();
            }
        }
        // Emptied on every line written, even when the row brings only a remark or nothing.
        lines.field(u("D") + n).clear();
        if (!r.remark.isEmpty()) {
            db::Field &remark = lines.field(u("Obs") + n);
            // Cut to the size of the field, or to 30 characters when the field reports none. An
            // empty remark in the sheet keeps the stored one.
            remark.setValue(r.remark.left(remark.size() > 0 ? remark.size() : 30));
        }
        if (marked) {
            db::Field &code = lines.field(u("N_Obs") + n);
            // A line carrying this code keeps it; otherwise the code is worked out again from the
            // new average.
            if (code.asInteger() != data::NoAutomaticRemark) {
                // Must follow the setting of the marks and the clearing of D, because it computes
                // from the line as it stands in edit. Averages are indexed from zero, so term 1 is
                // at 0.
                const data::GradeLineResult line =
                    data::computeGradeLine(data::lineInput(lines, ann1));
                if (const auto c = data::automaticRemark(line.termAverage[size_t(term - 1)],
                                                         scale))
                    code.setValue(*c);
            }
            // Levels 1 to 4 have a CF field: in term 2 a third-level line gets CF3 in Coof2. Other
            // levels keep the coefficient they had.
            const int level = int(lines.field(u("Niv")).asInteger());
            if (level >= 1 && level <= 4) {
                lines.field(u("Coof") + n)
                    .setValue(lines.field(u("CF") + QString::number(level)).value());
            }
        }
        // Posting runs the beforePost rule set in linesOf.
        lines.post();
        ++outcome.written;
        // Keyed by Mat, so a pupil with marks in several subjects is recomputed and counted once,
        // while written counts lines.
        touched.insert(t.pupil.mat, t.pupil);
    }
    // Releases the class queries before the sheets are recomputed; references from linesOf end
    // here.
    classLines.clear();
    try {
        rewriteSheets(d, touched.values());
        transaction.commit();
    } catch (...) {
        // The sheets shown go back to what the database holds again.
        if (d.Notes.isActive())
            d.Notes.refresh();
        throw;
    }
    outcome.pupils = int(touched.size());
    return outcome;
}

void runGradeFileImport(TNote_Lig1 &window)
{
    TData1 &d = *Data1;
    const int term = window.term();
    const QString n = QString::number(term);
    // Asked before the file dialog, so the user does not choose a file for a closed term.
    if (d.Societe.isActive() && !d.Societe.isEmpty() && d.Societe.field(u("T") + n).asBoolean()) {
        ui::interaction().warning(u("لا يمكن إستيراد النقاط: الفصل %1 مغلق").arg(termName(term)),
                                  &window);
        return;
    }
    window.Liste2->setFocus();
    // A line still being typed is stored first, so the import sees its marks in the lock test and
    // no open edit is left on the window's grade lines.
    if (d.Note_Lig.isActive() && d.Note_Lig.isEditing())
        d.Note_Lig.post();
    const QString file = ui::interaction().openFileName(u("ملف النقاط"), QString(),
                                                        u("Excel (*.xls *.xlsx)"), QString(),
                                                        &window);
    if (file.isEmpty())
        return;
    GradeImportOutcome outcome;
    try {
        const office::Workbook book = office::Workbook::read(file);
        // The code is asked for from inside the import, once the rows have passed their checks,
        // and any answer but Right stops it.
        outcome = importGradeFile(d, book, term, [&window] {
            return askGradeCode(&window) == GradeCode::Right;
        });
    } catch (const office::Error &e) {
        ui::interaction().error(u("تعذرت قراءة ملف النقاط، لم يستورد أي شيء:\n")
                                    + office::readFailure(file, e),
                                &window);
        window.Liste2->setFocus();
        return;
    }
    // The import wrote through its own queries, so the window's lines are read again to show the
    // new marks.
    if (d.Note_Lig.isActive())
        d.Note_Lig.refresh();
    // Written before the message, which may send the user to error.log for the full list.
    writeRefusalLog(outcome.refused, outcome.absences);
    if (outcome.succeeded()) {
        ui::interaction().message(outcome.message(), ui::Icon::Confirmation, {ui::Button::Ok},
                                  &window);
    } else {
        ui::interaction().warning(outcome.message(), &window);
    }
    window.Liste2->setFocus();
}

} // namespace grades
