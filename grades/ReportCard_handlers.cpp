// The report card's handlers: the term's bindings, each pupil's level, the highlighting of a
// subject line and the summary block's items.
#include "grades/CardAbsences.h"
#include "grades/ReportCard.h"
#include "grades/Ranks.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <optional>

namespace grades {

namespace {

using namespace report;

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds the name of a per-term field: "Mm" and 2 give "Mm2".
QString termName(const char *name, int term)
{
    return QLatin1String(name) + QString::number(term);
}

// The value of a field, none when the dataset has no current row or the field is empty.
std::optional<double> number(db::Dataset *dataset, const QString &name)
{
    // A missing value stays distinct from a zero, so callers can skip a comparison for an empty
    // mark; those that want a default write value_or.
    if (!dataset || !dataset->isActive() || dataset->isEmpty())
        return std::nullopt;
    db::Field *field = dataset->findField(name);
    if (!field || field->isNull())
        return std::nullopt;
    return field->asFloat();
}

QString text(db::Dataset *dataset, const QString &name)
{
    if (!dataset || !dataset->isActive() || dataset->isEmpty())
        return {};
    db::Field *field = dataset->findField(name);
    return field ? field->asString() : QString();
}

// The summary block's items are grouped by what shows or hides them together, each label with its
// value. kTermAverage serves terms 1 and 2, and kTermAverages takes its place in term 3.
const QStringList kTermAverage = {"LabelMm", "Mm"};
const QStringList kTermAverages = {"LabelMm1", "Mm1", "LabelMm2", "Mm2", "LabelMm3", "Mm3"};
const QStringList kAnnual = {"LabelMmA0", "MmA0"};
const QStringList kAfterMakeUp = {"LabelMmA", "MmA"};
const QStringList kExams = {"LabelMBef", "M_BEF", "LabelMPass", "M_Pass"};
const QStringList kDecision = {"LabelDecision", "DesConsProf"};
const QStringList kStream = {"LabelChoixFinal", "ChoixFinal"};
const QStringList kSchool = {"LabelLyce", "Lyce"};
const QStringList kAward = {"LabelIjaza", "Ijaza"};
const QStringList kRemark = {"LabelObsConsProf", "ObsConsProf"};
const QStringList kElimination = {"LabelElim", "LabelElimFrom", "ElimAward"};
const QStringList kRanks = {"LabelRank1", "P1", "Slash1", "Total1",
                            "LabelRank2", "P2", "Slash2", "Total2"};

} // namespace

// Names that the form does not have are passed over, so the same groups serve forms with different
// columns.
void ReportCard::show(const QStringList &names, bool visible)
{
    for (const QString &name : names) {
        if (Element *e = element(name))
            e->setVisible(visible);
    }
}

// The flag is needed besides the hiding: setUpTerm and QRSubDetail1BeforePrint decide again on PP
// during the print and would bring the subject ranks back without it.
void ReportCard::hideRanks()
{
    m_ranksHidden = true;
    show(kRanks, false);
    show({s("PP")}, false);
}

void ReportCard::setRemarksByHand(bool byHand)
{
    m_remarksByHand = byHand;
}

// May be called repeatedly with the same value, as QuickRep1BeforePrint does after the caller has.
// The present geometry tells whether the room was already given, so the width is not added or
// taken twice.
void ReportCard::setTeacherSignatures(bool shown)
{
    m_signatures = shown;
    Element *sign = element(s("CSign"));
    if (!sign)
        return;
    // Without signatures the remarks take the column's room.
    const qreal width = sign->geometry().width();
    for (const char *name : {"CObs", "HCObs"}) {
        Element *remarks = element(s(name));
        QRectF g = remarks->geometry();
        // With a signature column 20 mm wide starting at 30, remarks that end at 30 are not
        // widened and those that end at 50 are. The 0.01 absorbs rounding in the coordinates.
        const bool widened = g.right() > sign->geometry().left() + 0.01;
        if (shown && widened)
            g.setWidth(g.width() - width);
        else if (!shown && !widened)
            g.setWidth(g.width() + width);
        remarks->setGeometry(g);
    }
    show({s("CSign"), s("HCSign")}, shown);
}

// The date stays null when there is no print date record. The term's days and that date are set
// before the query opens for the current pupil, so the pupils cursor must already be on him.
void ReportCard::openAbsences(int term)
{
    const int ann2 = int(number(m_sources.school, s("Ann2")).value_or(0));
    QDate printed;
    if (m_sources.printDate && m_sources.printDate->isActive()
        && !m_sources.printDate->isEmpty())
        printed = m_sources.printDate->field(s("DateImp")).asDate();
    m_absences->setTerm(termDays(*m_sources.options, ann2, term), printed);
    m_absences->open(text(m_sources.pupils, s("Mat")));
}

void ReportCard::QuickRep1BeforePrint()
{
    // Ranks and counts are kept from one pupil to the next within a print. They are dropped here
    // because the marks may have changed since the last preview of the same card.
    m_subjectRanksOf.clear();
    m_counts.clear();
    m_pupilCount = m_sources.pupils->recordCount();
    if (m_kind == Kind::Remarks)
        setTeacherSignatures(m_signatures);
    setUpTerm(true);
}

// Called for each pupil. The caller's hook goes first, so that whatever it changes is in place
// when setUpTerm reads the pupil's results; the absences are then reopened for him.
void ReportCard::QRDBText5Print()
{
    if (onPupil)
        onPupil();
    setUpTerm(false);
    openAbsences(Trimestre);
}

// Binds the items to the fields of the term and decides which are visible. It runs at the start of
// the print and again for each pupil, since in term 3 the visible items depend on his level,
// decision and averages.
void ReportCard::setUpTerm(bool first)
{
    const int t = Trimestre;
    db::Dataset *results = m_sources.results;
    db::Dataset *lines = m_sources.lines;
    MatiereElim.clear();
    element<FieldText>(s("P1"))->setField(termName("PosT", t), results);
    element<FieldText>(s("P2"))->setField(termName("PosA", t), results);

    for (const CardColumn &c : std::as_const(m_columns)) {
        auto *value = element<FieldText>(c.name);
        if (!value)
            continue;
        const QString field = c.field(t);
        // A column with no field for this term keeps its former binding and is normally hidden
        // below, so the old value does not print.
        if (!field.isEmpty())
            value->setField(field, lines);
        // A column shows when it has a field this term; the three named below follow a rule of
        // their own instead. CObs, for one, stays bound but hidden when the teachers write the
        // remarks by hand.
        bool visible = !field.isEmpty();
        if (c.name == QLatin1String("PP"))
            visible = !m_ranksHidden;
        else if (c.name == QLatin1String("CMmA0"))
            visible = t == 3;
        else if (c.name == QLatin1String("CObs"))
            visible = !(m_kind == Kind::Remarks && m_remarksByHand);
        value->setVisible(visible);
    }
    element<FieldText>(s("Ijaza"))->setField(termName("Ijaza", t), results);
    element<FieldText>(s("ObsConsProf"))->setField(termName("ObsConsProf", t), results);
    element<FieldText>(s("Smcf"))->setField(termName("Smcf", t), results);
    element<FieldText>(s("SCoof"))->setField(termName("SCoof", t), results);
    element<FieldText>(s("Mm"))->setField(termName("Mm", t), results);

    const char *titles[] = {"كشف نتائج التقويم للفصل الأول", "كشف نتائج التقويم للفصل الثاني",
                            "كشف نتائج التقويم للفصل الثالث"};
    setText(s("Titre"), t >= 1 && t <= 3 ? s(titles[t - 1]) : QString());

    // Which averages show depends on the term alone, so the start of the print settles it for all
    // pupils.
    if (first) {
        show(kTermAverage, t != 3);
        show(kTermAverages, t == 3);
    }
    if (m_ranksHidden)
        show(kRanks, false);

    Element *makeUpBox = element(s("BCMR"));
    // Terms 1 and 2 have no decision and no annual figures, so every item of that kind is hidden
    // and the pupil's level does not matter.
    if (t != 3) {
        for (const QStringList *items :
             {&kDecision, &kStream, &kSchool, &kExams, &kAnnual, &kAfterMakeUp})
            show(*items, false);
        if (makeUpBox)
            makeUpBox->setVisible(false);
        return;
    }
    const int level = int(number(results, s("Niv")).value_or(0));
    show(kDecision, true);
    show(kAnnual, true);
    // Level 4 shows the exam items in place of the average after make-up. The stream and school
    // appear only when the decision code is 1.
    if (level == 4) {
        const bool promoted = number(results, s("N_DesConsProf")).value_or(0) == 1;
        show(kStream, promoted);
        show(kSchool, promoted);
        show(kExams, true);
        show(kAfterMakeUp, false);
        if (makeUpBox)
            makeUpBox->setVisible(true);
        return;
    }
    show(kStream, false);
    show(kSchool, false);
    show(kExams, false);
    const auto before = number(results, s("MmA0"));
    const auto after = number(results, s("MmA"));
    // The second average is printed only if it tells something new. Averages of 9.50 and 10.25
    // show it; 9.50 twice, or neither present, hide it; one present without the other shows it.
    // The 0.005 is half of the last printed decimal, so a difference lost in rounding does not
    // count.
    const bool differ = before.has_value() != after.has_value()
                        || (before && qAbs(*before - *after) >= 0.005);
    show(kAfterMakeUp, differ);
    if (makeUpBox)
        makeUpBox->setVisible(before.value_or(0) >= 10);
}

// Gives the distinction code that the scale grants to an average, before any eliminatory mark is
// considered, or 0 when no range holds it. It moves and filters the shared scale cursor, and
// clears the filter on both the normal and the failing way out.
int ReportCard::eliminatedCode(int level, double average)
{
    db::Dataset *scale = m_sources.scale;
    const auto scan = [&](int niv, bool &found) {
        int code = 0;
        scale->setFilter(s("Niv=") + QString::number(niv));
        for (scale->first(); !scale->eof(); scale->next()) {
            // Set for any row of the level, whether or not its range fits. Level 0 is therefore
            // tried only when the level has no scale of its own, not when the average falls
            // outside it.
            found = true;
            const auto from = number(scale, s("Du"));
            const auto to = number(scale, s("Au"));
            // Both ends belong to the range and the scan goes on after a match. With ranges 12 to
            // 14 and 14 to 16, an average of 14 takes the code of whichever row comes later.
            if (from && to && *from <= average && average <= *to)
                code = int(number(scale, s("Num")).value_or(0));
        }
        return code;
    };
    int code = 0;
    try {
        bool found = false;
        code = scan(level, found);
        // The council writes its scale for every level at once, under level 0.
        if (!found && level != 0)
            code = scan(0, found);
    } catch (...) {
        scale->setFilter(QString());
        throw;
    }
    scale->setFilter(QString());
    return code;
}

// Runs for each subject line of the grid. It shows the markers of the low marks and notes in
// MatiereElim a subject that cost the award, which DetailBand1BeforePrint prints after the grid.
void ReportCard::QRSubDetail1BeforePrint()
{
    const int t = Trimestre;
    db::Dataset *lines = m_sources.lines;
    db::Dataset *options = m_sources.options;
    // An exempt line has no low marks, shows no rank and cannot cost the pupil his award.
    const bool exempt = number(lines, termName("N_Obs", t)).value_or(0) == 101;
    const auto noteMin = number(options, s("NoteMin"));
    // A missing mark or a missing minimum gives false, so an empty cell is not highlighted. A mark
    // equal to the minimum is not low.
    const auto low = [&](const std::optional<double> &v) {
        return !exempt && v && noteMin && *v < *noteMin;
    };
    const auto marked = [&](const char *mark, const char *marker) {
        const auto v = number(lines, termName(mark, t));
        const QString absence = text(lines, QStringLiteral("Abs%1%2").arg(t).arg(
                                                QLatin1String(marker)));
        // A zero that stands for an absence is not a low mark.
        return low(v) && !(*v == 0 && !absence.isEmpty());
    };
    show({s("OCA")}, low(number(lines, termName("A", t))));
    show({s("OCB")}, marked("B", "B"));
    show({s("OCC")}, marked("C", "C"));
    show({s("OCMm")}, low(number(lines, termName("Mm", t))));
    // The continuous mark is out of 40 up to 2021 and out of 20 since.
    auto continuous = number(lines, termName("cm", t));
    const int year = int(number(m_sources.school, s("Ann1")).value_or(0));
    // A stored 18 is compared with the minimum as 9 in a school year starting in 2021, and as 18
    // from 2022. Only this local copy is halved; the printed mark stays as stored.
    if (continuous && year < 2022)
        *continuous /= 2;
    show({s("OCCm")}, low(continuous));
    // Set for each line because the item is reused: hidden for an exempt subject, it must come
    // back for the next one.
    if (!m_ranksHidden)
        show({s("PP")}, !exempt);

    const auto average = number(lines, termName("Mm", t));
    const auto limit = number(options, s("NoteElimVal"));
    const int award = int(number(m_sources.results, termName("N_Ijaza", t)).value_or(0));
    // The option must be switched on, and the pupil must still hold an award of code 3 or more,
    // the lowest that awardAbove has a wording for.
    if (number(options, s("NoteElimMoyene")).value_or(0) == 1 && !exempt && average && limit
        && *average <= *limit && award >= 3) {
        const int level = int(number(m_sources.results, s("Niv")).value_or(0));
        const auto general = number(m_sources.results, termName("Mm", t));
        const int code = general ? eliminatedCode(level, *general) : 0;
        // The scale is asked again from the general average and compared with the stored award. If
        // the average earns code 5 and the results hold 4, the difference is put down to this
        // subject. When several subjects qualify, the last line read is the one kept.
        if (code != award)
            MatiereElim = text(lines, s("NomMatiere"));
    }
}

// P holds the subject ranks of the term last prepared only: a card prints those of its own
// term, ranked from the stored averages as the preparation ranks them (the same as P when P is
// that term's). Lines not ranked keep what P holds, and so do lines read from elsewhere.
void ReportCard::termSubjectRank(QString &text)
{
    db::Dataset *lines = m_sources.lines;
    const auto *table = dynamic_cast<db::Table *>(lines);
    // Only rows of the live Note_Lig table can be ranked from the database. For other sources the
    // text is left as it came.
    if (m_ranksHidden || !m_sources.database || !table
        || table->tableName().compare(s("Note_Lig"), Qt::CaseInsensitive) != 0
        || !lines->isActive() || lines->isEmpty())
        return;
    const int level = int(number(lines, s("Niv")).value_or(0));
    const int classNumber = int(number(lines, s("NumClass")).value_or(0));
    // Level 3, class 2 and term 1 make "3.2.1". While the key stays the same the lines are looked
    // up in the ranks already made, so a class is ranked once and not for every line of every
    // pupil.
    const QString of = QStringLiteral("%1.%2.%3").arg(level).arg(classNumber).arg(Trimestre);
    if (of != m_subjectRanksOf) {
        m_subjectRanks = termSubjectRanks(*m_sources.database, level, classNumber, Trimestre);
        // Noted after the ranking has succeeded; if that throws, the old key remains and the next
        // line tries again.
        m_subjectRanksOf = of;
    }
    const auto found = m_subjectRanks.constFind(subjectRankKey(*lines));
    if (found != m_subjectRanks.constEnd())
        text = QString::number(*found);
}

// Fills the summary block once the pupil's subject lines have been through
// QRSubDetail1BeforePrint. It relies on that order for MatiereElim.
void ReportCard::DetailBand1BeforePrint()
{
    const int t = Trimestre;
    db::Dataset *results = m_sources.results;
    // Hidden first and shown again only for a promoted level 4 pupil in term 3, so nothing is left
    // over from the pupil before.
    show(kStream, false);
    show(kSchool, false);
    if (t == 3 && number(results, s("Niv")).value_or(0) == 4
        && number(results, s("N_DesConsProf")).value_or(0) == 1) {
        show(kStream, true);
        show(kSchool, true);
    }

    if (!MatiereElim.isEmpty()) {
        const auto limit = number(m_sources.options, s("NoteElimVal"));
        setText(s("LabelElim"), s("حرمته(ها) العلامة الإقصائية   (أقل من ")
                                    + (limit ? db::formatNumber(*limit, s("00")) : QString())
                                    + s(")"));
        // The stored award is already the lowered one, so the line names the wording one step
        // above it.
        const int award = int(number(results, termName("N_Ijaza", t)).value_or(0));
        setText(s("ElimAward"), awardAbove(award));
        show(kElimination, true);
    } else {
        show(kElimination, false);
    }
    // Emptied once used, so that the next pupil does not inherit the subject.
    MatiereElim.clear();

    if (results) {
        setText(s("Total1"), m_counts.classCount(*results, t));
        setText(s("Total2"), m_counts.levelCount(*results, t));
    }

    // Without coefficients in the term, the sum being zero or missing, there is no result to
    // reward or comment on, so the award and the remark are hidden with their labels.
    const bool marks = number(results, termName("SCoof", t)).value_or(0) != 0;
    show(kAward, marks);
    show(kRemark, marks);
    if (t == 3)
        show(kDecision, true);
    if (m_kind == Kind::Remarks && t != 3) {
        show(kAnnual, false);
        show(kAfterMakeUp, false);
    }
}

} // namespace grades
