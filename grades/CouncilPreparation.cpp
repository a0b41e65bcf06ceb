/*
 * Walks the data module's levels, classes and pupils inside one exclusive transaction and brings
 * the stored results up to date for a term's class council. In each class the grade lines are
 * posted first, then the pupils' results sheets, then the ranks. The free functions hold the rules
 * for scale, age, decision and stream and touch no table; the methods read fields, apply those
 * rules and write back what changed. The walk moves cursors shared with the windows, so run()
 * notes their places and restores them.
 */
#include "grades/CouncilPreparation.h"

#include "data/Data1.h"
#include "data/GradeLineFields.h"
#include "grades/Ranks.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Quiet.h"
#include "platform/db/WriteChecks.h"

#include <QHash>

namespace grades {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// For plain ASCII field names: termName("Mm", 2) gives "Mm2". A name with an accent, such as
// N_ObsConseillé, has to go through s(), because QLatin1String would read its UTF-8 bytes one by
// one and spell another field.
QString termName(const char *family, int t)
{
    return QLatin1String(family) + QString::number(t);
}

data::Value valueOf(const db::Field &field)
{
    return data::value(field);
}

// Sets a number field only when it changes, so that an unchanged row is not written again.
void assign(db::Field &field, const data::Value &value)
{
    // An empty value is stored as null, not as 0. The null test in the other branch makes sure
    // that a null field is written even when the new number is 0.
    if (!value) {
        if (!field.isNull())
            field.clear();
    } else if (field.isNull() || field.asFloat() != *value) {
        field.setValue(*value);
    }
}

void assign(db::Field &field, int value)
{
    if (field.isNull() || field.asInteger() != value)
        field.setValue(value);
}

void assignText(db::Field &field, const QString &text)
{
    if (field.asString() != text)
        field.setValue(text);
}

constexpr int HistoryAndGeography = 50;

} // namespace

const std::vector<ScaleRow> &defaultScale()
{
    // The remark's wording stays empty here because reseedScale does not store it; readScale looks
    // it up from the remark code when it reads the table back.
    static const std::vector<ScaleRow> rows = {
        {1, 0, 7.99, 8, {}, s("توبيخ")},
        {2, 8, 9.99, 7, {}, s("إنذار")},
        {3, 10, 11.99, 5, {}, s("لا شيء")},
        {4, 12, 13.49, 3, {}, s("لوحة شرف")},
        {5, 13.5, 14.99, 21, {}, s("تشجيع")},
        {6, 15, 17.99, 2, {}, s("تهنئة")},
        {7, 18, 20, 1, {}, s("تهنئة بامتياز")},
    };
    return rows;
}

// Goes through the whole scale without stopping, so with ranges 10 to 12 and 12 to 14 an average
// of 12 takes the second. On null the callers leave the stored codes as they are. The pointer goes
// into scale, which has to outlive it.
const ScaleRow *scaleRow(double average, const std::vector<ScaleRow> &scale)
{
    const ScaleRow *found = nullptr;
    for (const ScaleRow &row : scale) {
        if (row.from <= average && average <= row.to)
            found = &row;
    }
    return found;
}

QDate councilAgeReference(int ann1, int ann2, int anim)
{
    if (anim == 20)
        return QDate(ann2 - 16, 8, 31);
    return QDate(ann1 - 16, 12, 31);
}

// For ann1 2023 and the reference 31 December 2007, a birth on 1 January 2008 may repeat and one
// on the reference date itself may not, as the test is strict. With only a year, 2007 may still
// repeat and 2006 may not. An invalid full date counts as end of studies.
int ageCode(const data::Birth &birth, const QDate &reference, int ann1)
{
    if (birth.ness == QLatin1String("D"))
        return birth.date.isValid() && birth.date > reference ? data::Repeats
                                                              : data::EndOfStudies;
    return data::num(birth.year) >= ann1 - 16 ? data::Repeats : data::EndOfStudies;
}

// A failed average test falls through to the last line, so promotion comes first, then a kept
// decision, then the age code. At level 2 an average of 9.8 keeps a 33 but replaces another code
// by age; an average of 10 promotes even over a 33.
int councilDecision(int current, int level, const data::Value &yearAverage,
                    const data::Value &certificate, const data::Value &admission, int age)
{
    if (level >= 1 && level <= 3) {
        if (data::num(yearAverage) >= 10)
            return data::Promoted;
    } else if (level == 4) {
        // The council asks 10 of the admission average where the results rule asks 9.
        if (data::num(certificate) >= 10 || data::num(admission) >= 10)
            return data::Promoted;
    } else {
        return current;
    }
    return current == data::KeptDecision ? current : age;
}

// The two terms weigh the same: 9 and 11 make exactly 10 and pass. Equal scores in sciences and
// letters give 12.
int preliminaryStream(const data::Value &term1, const data::Value &term2,
                      const data::Value &sciences2, const data::Value &letters2, int age)
{
    if ((data::num(term1) + data::num(term2)) / 2 >= 10)
        return data::num(sciences2) >= data::num(letters2) ? 12 : 11;
    return age;
}

int finalStream(const data::Value &certificate, const data::Value &yearAverage,
                const data::Value &sciences, const data::Value &letters, int age)
{
    if (data::num(certificate) >= 10 || data::num(yearAverage) >= 10)
        return data::num(sciences) >= data::num(letters) ? 12 : 11;
    return age;
}

// 7 becomes 6 and 4 becomes 3, which is no award. Codes of 3 and below stay, so a warning does not
// turn into a reprimand.
int downgraded(int distinction)
{
    return distinction >= 4 ? distinction - 1 : distinction;
}

// What stays fixed during a run. run() fills it before the walk, so that every class and pupil is
// judged by the same scale, year and limits.
struct CouncilPreparation::Run
{
    CouncilOptions options;
    CouncilProgress progress;
    std::vector<ScaleRow> scale;
    QDate reference;
    int ann1 = 0;
    bool eliminatory = false;
    double eliminatoryMark = 0;
};

// The lines cursor is tied to the data module's class by level and class number, so prepareLines
// needs no filter of its own: moving d.classes changes the rows it sees. The scale's index gives
// readScale its row order, on which the last-row rule of scaleRow rests.
CouncilPreparation::CouncilPreparation(TData1 &data)
    : d(data)
    , m_sheets(&data.Data, s("Notes"))
    , m_lines(&data.Data, s("Note_Lig"))
    , m_scale(&data.Data, s("Titres"))
{
    m_lines.setIndexFieldNames(s("Niv;NumClass"));
    m_lines.setMasterSource(&d.S_classes, s("Niv;NumClass"));
    m_scale.setIndexFieldNames(s("niv;Num;Du;Au"));
}

// The tables close before their links to the data module are cut, and the data module must outlive
// this object. An exception leaving a destructor would end the program, hence runQuietly.
CouncilPreparation::~CouncilPreparation()
{
    db::runQuietly([&] {
        m_sheets.close();
        m_lines.close();
        m_scale.close();
        m_lines.setMasterSource(nullptr);
        m_sheets.setMasterSource(nullptr);
    });
}

// Takes the exclusive transaction and commits it at once with nothing written. A busy error means
// no; other errors go on to the caller. The answer holds for that moment only, so run() takes its
// own transaction and can still find the database busy.
bool CouncilPreparation::gradeTablesFree()
{
    try {
        db::Transaction probe = db::exclusiveTransaction(d.Data);
        probe.commit();
    } catch (const db::Error &e) {
        if (e.isBusy())
            return false;
        throw;
    }
    return true;
}

void CouncilPreparation::reseedScale()
{
    db::Transaction transaction(d.Data);
    m_scale.open();
    if (m_scale.recordCount() > 8) {
        m_scale.close();
        m_scale.emptyTable();
        m_scale.open();
        for (const ScaleRow &row : defaultScale()) {
            m_scale.append();
            m_scale.field(s("Num")).setValue(row.number);
            m_scale.field(s("Du")).setValue(row.from);
            m_scale.field(s("Au")).setValue(row.to);
            m_scale.field(s("Label")).setValue(row.label);
            m_scale.field(s("NumObs")).setValue(row.remark);
            m_scale.field(s("Niv")).setValue(0);
            m_scale.post();
        }
        // An open Titres still shows the rows just deleted; opening it again reads the new ones.
        if (d.Titres.isActive()) {
            d.Titres.close();
            d.Titres.open();
        }
    }
    m_scale.close();
    if (!d.Titres.filter().isEmpty())
        d.Titres.setFilter(QString());
    transaction.commit();
}

std::vector<ScaleRow> CouncilPreparation::readScale()
{
    // The remark's wording is the label of its code.
    QHash<qint64, QString> wordings;
    db::Query remarks(&d.Data);
    remarks.setSql(s("select Num, Label from Observat"));
    remarks.open();
    for (remarks.first(); !remarks.eof(); remarks.next()) {
        const qint64 code = remarks.field(s("Num")).asInteger();
        if (!wordings.contains(code))
            wordings.insert(code, remarks.field(s("Label")).asString());
    }

    std::vector<ScaleRow> rows;
    m_scale.open();
    for (m_scale.first(); !m_scale.eof(); m_scale.next()) {
        ScaleRow row;
        row.number = int(m_scale.field(s("Num")).asInteger());
        row.from = m_scale.field(s("Du")).asFloat();
        row.to = m_scale.field(s("Au")).asFloat();
        row.remark = int(m_scale.field(s("NumObs")).asInteger());
        row.remarkText = wordings.value(row.remark);
        row.label = m_scale.field(s("Label")).asString();
        rows.push_back(row);
    }
    m_scale.close();
    return rows;
}

void CouncilPreparation::run(const CouncilOptions &options, const CouncilProgress &progress)
{
    Run r;
    r.options = options;
    r.progress = progress;
    const int t = options.term;

    // The whole database at once, before any work: another workstation entering marks is
    // told at the start, never by a commit that fails after the level's work.
    db::Transaction transaction = db::exclusiveTransaction(d.Data);

    const db::Bookmark level = d.Divs.bookmark();
    const db::Bookmark currentClass = d.classes.bookmark();
    const db::Bookmark pupil = d.eleves.bookmark();
    // preparePupils closes Sum_Notes after each pupil, so whether to open it again is noted here.
    const bool totalsOpen = d.Sum_Notes.isActive();
    // The grade-sheet window follows the pupil for his photo: not during the walk.
    const auto pupilScroll = d.eleves.afterScroll;
    d.eleves.afterScroll = nullptr;
    // Declared after the transaction, so on a failure it runs before the transaction is destroyed.
    // Pending edits are cancelled before their tables close. The places come back in the order
    // level, class, pupil, because moving a level changes the classes under it. afterScroll
    // returns after the last jump, so that the jump does not trigger it.
    const auto restore = db::quietGuard([&] {
        for (db::Dataset *edited : {static_cast<db::Dataset *>(&d.Notes),
                                    static_cast<db::Dataset *>(&m_lines),
                                    static_cast<db::Dataset *>(&m_sheets),
                                    static_cast<db::Dataset *>(&m_scale)}) {
            if (edited->isEditing())
                edited->cancel();
        }
        m_lines.close();
        m_sheets.close();
        m_scale.close();
        d.Divs.setFilter(QString());
        if (level.isValid())
            d.Divs.gotoBookmark(level);
        if (currentClass.isValid())
            d.classes.gotoBookmark(currentClass);
        if (pupil.isValid())
            d.eleves.gotoBookmark(pupil);
        d.eleves.afterScroll = pupilScroll;
        if (!d.Note_Lig.isActive())
            d.Note_Lig.open();
        if (totalsOpen && !d.Sum_Notes.isActive())
            d.Sum_Notes.open();
    });

    reseedScale();
    r.scale = readScale();

    db::Table &societe = d.Societe;
    r.ann1 = int(societe.field(s("Ann1")).asInteger());
    r.reference = councilAgeReference(r.ann1, int(societe.field(s("Ann2")).asInteger()),
                                      int(societe.field(s("Anim")).asInteger()));
    r.eliminatory = d.Prefers.field(s("NoteElimMoyene")).asInteger() == 1;
    r.eliminatoryMark = d.Prefers.field(s("NoteElimVal")).asFloat();

    // The data module's grade lines are read again once the run is over.
    d.Note_Lig.close();
    if (!options.allLevels) {
        // The level number comes from the current row, so this has to stand before the first() of
        // the loop.
        d.Divs.setFilter(s("Niv=") + QString::number(d.Divs.field(s("Niv")).asInteger()));
        d.Divs.setFiltered(true);
    }
    m_lines.open();
    // A class needs its lines posted before its pupils' sheets, and the sheets before the ranks,
    // which order averages stored by then. The level's ranks compare all its classes and so wait
    // for the inner loop to end.
    for (d.Divs.first(); !d.Divs.eof(); d.Divs.next()) {
        for (d.classes.first(); !d.classes.eof(); d.classes.next()) {
            prepareLines(r);
            preparePupils(r);
            classRanks(m_sheets, d.S_classes, t);
            m_sheets.close();
            subjectRanks(d.Data, int(d.classes.field(s("Niv")).asInteger()),
                         int(d.classes.field(s("Numclass")).asInteger()), t);
        }
        levelRanks(m_sheets, d.S_Divs, t);
        if (options.finalOrientation)
            bestTenth(m_sheets, d.S_Divs);
        m_sheets.close();
    }
    // Reports 0, 0 once the walk is over. A class without lines reports the same pair, so a
    // callback must not divide by total.
    if (r.progress)
        r.progress(0, 0);
    transaction.commit();
}

void CouncilPreparation::prepareLines(Run &r)
{
    const int t = r.options.term;
    const int total = m_lines.recordCount();
    int done = 0;
    if (r.progress)
        r.progress(0, total);
    const data::GradeLineOptions rule = data::GradeLineOptions::gradeSheets();
    db::Field &subject = m_lines.field(s("Matiere"));
    db::Field &level = m_lines.field(s("Niv"));
    db::Field &remark = m_lines.field(termName("N_Obs", t));
    db::Field &remarkText = m_lines.field(termName("Obs", t));
    std::array<db::Field *, 3> averages{};
    std::array<db::Field *, 3> coefficients{};
    for (int i = 0; i < 3; ++i) {
        averages[size_t(i)] = &m_lines.field(termName("M", i + 1));
        coefficients[size_t(i)] = &m_lines.field(termName("Coof", i + 1));
    }
    db::Field &yearAverage = m_lines.field(s("MA"));
    db::Field &yearCoefficient = m_lines.field(s("CoofR"));

    for (m_lines.first(); !m_lines.eof(); m_lines.next()) {
        const data::GradeLineResult line =
            data::computeGradeLine(data::lineInput(m_lines, r.ann1), rule);
        if (r.options.subjectRemarks) {
            const data::Value &average = line.termAverage[size_t(t - 1)];
            // An empty average counts as 0 and gets no remark. This test is also what makes the
            // dereference of average in the next line valid.
            if (data::num(average) > 0) {
                if (const ScaleRow *row = scaleRow(*average, r.scale)) {
                    assign(remark, row->remark);
                    if (r.ann1 >= 2018)
                        assignText(remarkText, row->remarkText);
                }
            }
        }
        for (size_t i = 0; i < 3; ++i)
            assign(*averages[i], line.termAverage[i]);
        assign(yearAverage, line.yearAverage);
        if (level.asInteger() == 4 && subject.asInteger() == HistoryAndGeography) {
            for (db::Field *coefficient : coefficients)
                assign(*coefficient, 3);
            assign(yearCoefficient, 3);
        }
        // The cursor is in edit state only when one of the assigns changed a field, so an
        // unchanged line is not posted.
        if (m_lines.isEditing())
            m_lines.post();
        ++done;
        if (r.progress)
            r.progress(done, total);
    }
}

void CouncilPreparation::preparePupils(Run &r)
{
    for (d.eleves.first(); !d.eleves.eof(); d.eleves.next()) {
        if (d.Notes.isEmpty())
            continue;
        preparePupil(r);
        // Opened again by the next pupil's totals only.
        d.Sum_Notes.close();
    }
}

// The order matters: the sheet is rewritten before any average is read from it, the distinction is
// set before it can be downgraded, and terms without coefficients are cleared last. The changes
// gather in one edit, posted at the end if there were any.
void CouncilPreparation::preparePupil(Run &r)
{
    const int t = r.options.term;
    d.rewriteResultsSheet();

    // Terms in which one of the pupil's subjects has an eliminatory average (an empty one
    // counts as 0), the terms he is exempt from aside.
    std::array<bool, 3> flagged{};
    if (r.eliminatory) {
        db::Table &lines = d.Sum_Notes;
        const data::LineColumns columns(lines);
        const int rows = lines.recordCount();
        for (int row = 0; row < rows; ++row) {
            const data::GradeLineInput input = data::lineInput(lines, columns, row, r.ann1);
            const data::GradeLineResult line = data::computeGradeLine(input);
            for (size_t i = 0; i < 3; ++i) {
                // The limit itself counts: with a limit of 5, an average of 5 flags the term and
                // 5.01 does not.
                if (data::num(line.termAverage[i]) <= r.eliminatoryMark
                    && input.terms[i].remark != data::ExemptRemark)
                    flagged[i] = true;
            }
        }
    }

    db::Table &sheet = d.Notes;
    db::Table &pupil = d.eleves;
    const int level = int(pupil.field(s("Niv")).asInteger());
    data::Birth birth;
    birth.ness = pupil.field(s("Ness")).asString();
    birth.date = pupil.field(s("Dtness")).asDate();
    birth.year = valueOf(pupil.field(s("AnnNess")));
    const int age = ageCode(birth, r.reference, r.ann1);

    if (level == 4) {
        if ((t == 2 || t == 3) && r.options.preliminaryOrientation) {
            assign(sheet.field(s("N_PreOrio")),
                   preliminaryStream(valueOf(sheet.field(s("Mm1"))),
                                     valueOf(sheet.field(s("Mm2"))),
                                     valueOf(sheet.field(s("MS2"))),
                                     valueOf(sheet.field(s("ML2"))), age));
        }
        if (t == 3 && r.options.finalOrientation) {
            assign(sheet.field(s("N_ChoixFinal")),
                   finalStream(valueOf(sheet.field(s("M_BEF"))),
                               valueOf(sheet.field(s("MmA"))), valueOf(sheet.field(s("MS"))),
                               valueOf(sheet.field(s("ML"))), age));
        }
        if (t == 1 || t == 2)
            assign(sheet.field(s("N_ChoixFinal")), 0);
    }

    // An empty term average counts as 0 and so falls in the first row of the default scale. When
    // the term also has no coefficients, the last loop of this method takes the result away again.
    if (const ScaleRow *row = scaleRow(data::num(valueOf(sheet.field(termName("Mm", t)))),
                                       r.scale)) {
        if (r.options.distinctions)
            assign(sheet.field(termName("N_Ijaza", t)), row->number);
        if (r.options.councilRemarks) {
            assign(sheet.field(termName("N_ObsConsProf", t)), row->remark);
            assign(sheet.field(s("N_ObsConseillé") + QString::number(t)), row->remark);
        }
    }

    for (int i = 1; i <= 3; ++i) {
        db::Field &distinction = sheet.field(termName("N_Ijaza", i));
        if (flagged[size_t(i - 1)])
            assign(distinction, downgraded(int(distinction.asInteger())));
    }

    if (t == 3 && r.options.decision) {
        db::Field &decision = sheet.field(s("N_DesConsProf"));
        assign(decision,
               councilDecision(int(decision.asInteger()), level, valueOf(sheet.field(s("MmA"))),
                               valueOf(sheet.field(s("M_BEF"))),
                               valueOf(sheet.field(s("M_Pass"))), age));
    }

    // A term whose SCoof is 0 loses its distinction and both council remarks. This comes last
    // because the steps above may just have set them.
    for (int i = 1; i <= 3; ++i) {
        if (sheet.field(termName("SCoof", i)).asFloat() == 0) {
            assign(sheet.field(termName("N_Ijaza", i)), 0);
            assign(sheet.field(termName("N_ObsConsProf", i)), 0);
            assign(sheet.field(s("N_ObsConseillé") + QString::number(i)), 0);
        }
    }
    if (sheet.isEditing())
        sheet.post();
}

} // namespace grades
