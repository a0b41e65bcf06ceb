/*
 * Sorts averages into four bands around three thresholds and prints the counts, by subject for one
 * class or by class for the whole school. Both prints go the same way: countInto walks the grade
 * rows and stores the counts in the subject or class record, then the form receives its captions
 * and the exempt lines, and the caller's show function is handed the report. They work through the
 * shared cursors of Main1 and Data1, which openMainCursors must have opened and linked to the
 * class; a Restore object gives these back on every way out.
 */
#include "grades/ResultBands.h"

#include "data/Data1.h"
#include "data/GradeLine.h"
#include "grades/SC_Etat211.h"
#include "grades/SubjectAverages.h"
#include "platform/db/Error.h"
#include "shell/Main1.h"

#include <QHash>

namespace grades::bands {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

void unfilter(db::Dataset &dataset)
{
    if (!dataset.filter().isEmpty())
        dataset.setFilter(QString());
}

// The prints restrict shared cursors; whatever happens they get them back.
struct Restore
{
    std::function<void()> run;
    ~Restore()
    {
        try {
            run();
        } catch (const db::Error &) {
            // The dialog's close and the next command's reset clear what is left.
        }
    }
};

} // namespace

// A value equal to a threshold goes to the band above it. With thresholds 8, 10 and 15, an average
// of 7.99 is in band 0, 8 in band 1, 10 in band 2 and 15 in band 3. The thresholds must rise in
// that order.
int band(double average, const Thresholds &t)
{
    if (average < t.min)
        return 0;
    if (average < t.medium)
        return 1;
    if (average < t.max)
        return 2;
    return 3;
}

// No value is assigned here: what is posted is what the fields of the options record already hold.
void storeThresholds()
{
    db::Table &prefers = Data1->Prefers;
    prefers.edit();
    prefers.post();
}

Thresholds thresholds()
{
    db::Table &prefers = Data1->Prefers;
    return {prefers.field(u("Min")).asFloat(), prefers.field(u("Medium")).asFloat(),
            prefers.field(u("Max")).asFloat()};
}

// The index is the result of band(), 0 to 3, and is not checked. These are the fields of the
// counts in a subject or class record; the options record uses some of the same names for the
// thresholds.
const char *counterField(int band)
{
    static const char *const fields[] = {"Min", "Medium1", "Medium2", "Max"};
    return fields[band];
}

// Counts the rows that the cursor's filter and master link let through, then writes the four
// totals to the current row of record. Skipped rows enter no band and are returned as a number.
// With no rows, zeros are written, which clears the counts of an earlier print.
int countInto(db::Dataset &record, db::Dataset &rows, const QString &field, const Thresholds &t,
              const std::function<bool(db::Dataset &rows)> &skip)
{
    int counts[4] = {0, 0, 0, 0};
    int skipped = 0;
    // Taken once before the loop: the field object gives the value of whichever row the cursor is
    // on.
    db::Field &value = rows.field(field);
    for (rows.first(); !rows.eof(); rows.next()) {
        if (skip && skip(rows))
            ++skipped;
        else
            ++counts[band(value.asFloat(), t)];
    }
    record.edit();
    for (int b = 0; b < 4; ++b)
        record.field(u(counterField(b))).setValue(counts[b]);
    record.post();
    return skipped;
}

// Periods 0 to 2 are the three terms and 3 is the year. A line with an average other than zero
// counts as marked even if it has the exempt remark. For period 1 only the remark of term 2 is
// looked at; for the year, one exempt term is enough.
bool exemptLine(db::Dataset &lines, int period)
{
    const QString n = averages::suffix(period);
    if (lines.field(u("M") + n).asFloat() != 0)
        return false;
    for (int term = 1; term <= 3; ++term) {
        if ((period == 3 || period == term - 1)
            && lines.field(u("N_Obs") + QString::number(term)).asInteger()
                   == data::ExemptRemark)
            return true;
    }
    return false;
}

// The grade tables are closed before their index and master link change. Linked on level and class
// number, they then hold only the rows of the class that is current, which the counting relies on.
void openMainCursors()
{
    TMain1 &m = *Main1;
    for (db::Table *t : {&m.Notes, &m.Note_Lig}) {
        t->close();
        t->setIndexFieldNames(u("Niv;NumClass"));
        t->setMasterSource(&m.S_Classes, u("Niv;NumClass"));
    }
    for (db::Table *t : {&m.Divs, &m.Classes, &m.Notes, &m.Note_Lig})
        t->open();
}

void closeMainCursors(bool resetOrder)
{
    TData1 &d = *Data1;
    TMain1 &m = *Main1;
    for (db::Dataset *t : std::initializer_list<db::Dataset *>{&d.Divs, &d.classes, &m.Divs,
                                                               &m.Classes, &m.Note_Lig})
        unfilter(*t);
    // The grade tables close before the classes and levels they depend on, and the master link is
    // taken off only once they are closed.
    for (db::Table *t : {&m.Note_Lig, &m.Notes, &m.Classes, &m.Divs})
        t->close();
    for (db::Table *t : {&m.Notes, &m.Note_Lig}) {
        t->setMasterSource(nullptr);
        if (resetOrder)
            t->setIndexFieldNames(u("Niv;NumClass"));
    }
}

QString periodCaption(int period)
{
    static const char *const captions[] = {"للفصل الأول", "للفصل الثاني", "للفصل الثالث",
                                           "السنوية"};
    return u(captions[period]);
}

void printClassTable(TSC_Etat211 &form, int period, const Show &show)
{
    TData1 &d = *Data1;
    TMain1 &m = *Main1;
    if (!m.Classes.isActive() || m.Classes.isEmpty())
        return;
    const Thresholds t = thresholds();
    const QString field = u("M") + averages::suffix(period);
    const int level = m.Classes.field(u("Niv")).asInteger();
    const int number = m.Classes.field(u("NumClass")).asInteger();

    // The place in the level list, like the level and class number above, is noted before anything
    // moves. The restoring function holds these by reference, so they must be declared before it
    // and thus outlive it.
    const db::Bookmark level2 = d.Divs2.bookmark();
    Restore restore{[&] {
        for (db::Dataset *cursor : std::initializer_list<db::Dataset *>{
                 &d.Classes2, &d.Divs2, &m.Divs, &m.Classes, &m.Notes, &m.Note_Lig})
            unfilter(*cursor);
        for (db::Table *cursor : {&m.Divs, &m.Classes, &m.Notes, &m.Note_Lig}) {
            cursor->close();
            cursor->open();
        }
        // The dialog's lists back on the class the user chose, for the next print.
        m.Divs.locate(u("Niv"), level);
        m.Classes.locate(u("NumClass"), number);
        d.Divs2.gotoBookmark(level2);
    }};

    const auto exempt = [period](db::Dataset &lines) { return exemptLine(lines, period); };
    QHash<int, int> exemptLines;
    {
        // The counts of all the subjects and of the class are committed together, before the
        // report reads them.
        db::Transaction transaction(d.Data);
        for (d.matieres.first(); !d.matieres.eof(); d.matieres.next()) {
            const int subject = d.matieres.field(u("NumMat")).asInteger();
            // The empty reference row is no subject.
            if (subject == 0)
                continue;
            // The filter adds to the master link: what remains are this subject's lines in the
            // current class.
            m.Note_Lig.setFilter(u("Matiere=") + QString::number(subject));
            m.Note_Lig.setFiltered(true);
            exemptLines.insert(subject, countInto(d.matieres, m.Note_Lig, field, t, exempt));
        }
        unfilter(m.Note_Lig);
        // The class's own row is counted from the general averages in Notes, where exemption from
        // a single subject plays no part, so no skip test is given.
        countInto(m.Classes, m.Notes, field, t);
        transaction.commit();
    }

    form.setPeriod(periodCaption(period));
    form.setSubject(QString());
    form.setExemptLines(exemptLines);
    // The report reads through Divs2 and Classes2, a second pair of cursors, which are narrowed
    // here to the one level and class.
    d.Divs2.setFilter(u("Niv=") + QString::number(level));
    d.Divs2.setFiltered(true);
    d.Classes2.setFilter(u("Niv=") + QString::number(level) + u(" and NumClass=")
                         + QString::number(number));
    d.Classes2.setFiltered(true);
    // The counts were stored through other cursors.
    d.Classes2.refresh();
    d.matieres.first();
    show(form.QuickRep2);
}

// A subject above 0 counts that subject's lines in each class; 0 or less counts the pupils'
// general averages instead.
void printSchoolTable(TSC_Etat211 &form, int period, int subject, const Show &show)
{
    TData1 &d = *Data1;
    TMain1 &m = *Main1;
    const Thresholds t = thresholds();
    const QString field = u("M") + averages::suffix(period);
    Restore restore{[&] {
        unfilter(m.Note_Lig);
        m.CalculeNormale();
        for (db::Table *cursor : {&m.Divs, &m.Classes, &m.Notes, &m.Note_Lig}) {
            cursor->close();
            cursor->open();
        }
    }};

    QHash<std::pair<int, int>, int> exemptLines;
    {
        db::Transaction transaction(d.Data);
        if (subject > 0) {
            m.Note_Lig.setFilter(u("Matiere=") + QString::number(subject));
            m.Note_Lig.setFiltered(true);
        }
        // Either table follows the current class through its master link, so moving Classes in the
        // loop below is enough to change the rows counted.
        db::Dataset &rows = subject > 0 ? static_cast<db::Dataset &>(m.Note_Lig)
                                        : static_cast<db::Dataset &>(m.Notes);
        const auto exempt = [period](db::Dataset &lines) { return exemptLine(lines, period); };
        for (m.Divs.first(); !m.Divs.eof(); m.Divs.next()) {
            for (m.Classes.first(); !m.Classes.eof(); m.Classes.next()) {
                if (subject > 0) {
                    const int skipped = countInto(m.Classes, rows, field, t, exempt);
                    if (skipped > 0) {
                        // Keyed by level and class number together, because a number can occur in
                        // several levels. Classes without exempt lines get no entry.
                        exemptLines.insert({int(m.Classes.field(u("Niv")).asInteger()),
                                            int(m.Classes.field(u("NumClass")).asInteger())},
                                           skipped);
                    }
                } else {
                    countInto(m.Classes, rows, field, t);
                }
            }
        }
        unfilter(m.Note_Lig);
        transaction.commit();
    }

    form.setPeriod(periodCaption(period));
    QString name;
    if (subject > 0) {
        name = d.matieres.lookup(u("NumMat"), {subject}, u("NomAr")).toString();
    }
    form.setSubject(subject > 0 ? name : QString());
    form.setSchoolExemptLines(exemptLines);
    // The counts were written through the Classes cursor of Main1, so this one has to read its
    // rows again before the report uses them.
    d.Classes2.refresh();
    d.Divs2.first();
    show(form.QuickRep1);
}

} // namespace grades::bands
