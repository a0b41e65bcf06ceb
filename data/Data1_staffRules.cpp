// Staff records: derived names, dates and the transfer-movement score, defaults and the check
// before saving, the pay decision of absences and lateness, career periods and the
// performance-bonus figures.
#include "data/BirthDates.h"
#include "data/Careers.h"
#include "data/Data1.h"
#include "platform/db/RowCalcs.h"

#include "platform/db/Error.h"

#include <QHash>

#include <cmath>
#include <optional>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

double number(db::Dataset &dataset, const QString &name)
{
    return dataset.field(name).asFloat();
}

std::optional<int> optionalInt(db::Dataset &dataset, const QString &name)
{
    const db::Field &f = dataset.field(name);
    return f.isNull() ? std::nullopt : std::optional<int>(int(f.asInteger()));
}

void putPeriod(db::Dataset &dataset, const data::Period &p, const QString &years,
               const QString &months, const QString &days)
{
    dataset.field(years).setAsInteger(p.years);
    dataset.field(months).setAsInteger(p.months);
    dataset.field(days).setAsInteger(p.days);
}

void putPhotos(db::Dataset &staff)
{
    const int nature = int(staff.field(s("Nature")).asInteger());
    const qint64 mat = staff.field(s("Mat")).asInteger();
    staff.field(s("Photo1")).setAsString(data::staffPhotoName(nature, mat, false));
    staff.field(s("Photo2")).setAsString(data::staffPhotoName(nature, mat, true));
}

QString birthDate(db::Dataset &staff)
{
    return data::staffBirthDateText(staff.field(s("Ness")).asString(),
                                    staff.field(s("DtNet")).asDate(),
                                    optionalInt(staff, s("AnnNet")));
}

// Set while the rules and the defaults write the justification and the decision, so that
// their writes are not taken for the user's.
bool ruleWriting = false;

class RuleWrites
{
public:
    RuleWrites() { ruleWriting = true; }
    ~RuleWrites() { ruleWriting = m_before; }

private:
    bool m_before = ruleWriting;
};

// Defaults of a new absence and a new lateness.
void absencesNewRecord(db::Dataset &absences)
{
    RuleWrites defaults;
    absences.field(s("Justif")).setAsString(data::unjustified());
    absences.field(s("Dicision")).setAsString(data::withoutPay());
    absences.field(s("Type")).setAsString(data::defaultAbsenceType());
    absences.field(s("TP")).setAsInteger(0);
}

void retardsNewRecord(db::Dataset &lateness)
{
    lateness.field(s("Unit")).setAsString(data::minutesUnit());
    lateness.field(s("Justif")).setAsString(data::unjustified());
    lateness.field(s("Dicision")).setAsString(data::withoutPay());
}

// The length the long-absence rule last judged the absence being edited on: it judges again
// only when the dates give another length, so a decision taken on a length stands. Begun
// afresh at every edit from the stored row. What the rule replaced is kept in the row itself
// (JustifAv, DicisionAv), whatever run of the program or workstation stores it.
struct JudgedLength
{
    std::optional<int> days;
    bool judged = false;
    // The row as stored was a long absence.
    bool storedLong = false;
    // What the row would keep, for a table without the columns to keep it in.
    std::optional<std::pair<QVariant, QVariant>> kept;
};

QHash<const db::Dataset *, JudgedLength> &judgedLengths()
{
    static QHash<const db::Dataset *, JudgedLength> lengths;
    return lengths;
}

// The two columns that keep what the rule replaced. A folder whose upgrade has not run yet
// (another workstation was writing at the start) lacks them: the edit then keeps it, and the
// absence is stored all the same.
bool keepsInRow(db::Dataset &absences)
{
    return absences.findField(s("JustifAv")) && absences.findField(s("DicisionAv"));
}

bool remembers(db::Dataset &absences)
{
    if (!keepsInRow(absences))
        return judgedLengths()[&absences].kept.has_value();
    return !absences.field(s("JustifAv")).isNull() || !absences.field(s("DicisionAv")).isNull();
}

// The justification and the decision kept.
std::pair<QVariant, QVariant> kept(db::Dataset &absences)
{
    if (!keepsInRow(absences))
        return judgedLengths()[&absences].kept.value_or(std::pair<QVariant, QVariant>());
    return {absences.field(s("JustifAv")).value(), absences.field(s("DicisionAv")).value()};
}

void forget(db::Dataset &absences)
{
    judgedLengths()[&absences].kept.reset();
    if (!keepsInRow(absences))
        return;
    absences.field(s("JustifAv")).clear();
    absences.field(s("DicisionAv")).clear();
}

// What the row gives back when it is short again.
void keep(db::Dataset &absences, const QVariant &justif, const QVariant &dicision)
{
    if (!keepsInRow(absences)) {
        judgedLengths()[&absences].kept = std::pair(justif, dicision);
        return;
    }
    absences.field(s("JustifAv")).setValue(justif);
    absences.field(s("DicisionAv")).setValue(dicision);
}

// The user chose a justification or a decision: that choice is what the row gives back, not
// what the rule replaced, even when it is the rule's own (a long absence's row found as the
// rule leaves one and keeping nothing is taken for the rule's work).
void noteUserChange(db::Field &field)
{
    if (ruleWriting)
        return;
    db::Dataset &absences = *field.dataset();
    RuleWrites writes;
    keep(absences, absences.field(s("Justif")).value(), absences.field(s("Dicision")).value());
}

std::optional<int> absenceDays(db::Dataset &absences)
{
    return data::staffAbsenceDays(absences.field(s("Debut")).asDate(),
                                  absences.field(s("Fin")).asDate(), QDate::currentDate());
}

bool isLongAbsence(const std::optional<int> &days)
{
    return days && *days >= data::LongAbsenceDays;
}

// An edit begins: a stored absence that has ended was judged on its length; one still running
// is judged again at storing (it grew).
void beginLongAbsence(db::Dataset &absences, bool stored)
{
    JudgedLength length;
    if (stored) {
        length.storedLong = isLongAbsence(absenceDays(absences));
        if (!absences.field(s("Fin")).isNull()) {
            length.days = absenceDays(absences);
            length.judged = true;
        }
    }
    judgedLengths().insert(&absences, length);
}

// The rule on the dates as they are now: an absence of 7 days or more is justified and without
// pay, and the row keeps what that replaced. One made short again gets back exactly what the
// row kept. With nothing kept, a long absence found as the rule leaves one was left so by the
// rule before rows kept anything: made short, its decision follows its justification, as a
// short absence's does; any other justification or decision was chosen and stays.
void longAbsenceRule(db::Dataset &absences)
{
    JudgedLength &length = judgedLengths()[&absences];
    const std::optional<int> days = absenceDays(absences);
    if (length.judged && length.days == days)
        return;
    const bool wasLong = length.judged ? isLongAbsence(length.days) : length.storedLong;
    length.days = days;
    length.judged = true;
    db::Field &justif = absences.field(s("Justif"));
    db::Field &dicision = absences.field(s("Dicision"));
    const bool asTheRuleLeftIt = justif.asString() == data::justified()
                                 && dicision.asString() == data::longAbsenceDecision();
    RuleWrites writes;
    // Kept values with other fields than the rule's: changed by hand where no rule runs.
    if (remembers(absences) && !asTheRuleLeftIt)
        forget(absences);
    if (isLongAbsence(days)) {
        if (asTheRuleLeftIt)
            return;
        if (!absences.isEditing())
            absences.edit();
        keep(absences, justif.value(), dicision.value());
        justif.setAsString(data::justified());
        // Setting the justification made it full pay; a long absence is without pay.
        dicision.setAsString(data::longAbsenceDecision());
        return;
    }
    if (!remembers(absences)) {
        if (!wasLong || !asTheRuleLeftIt)
            return;
        if (!absences.isEditing())
            absences.edit();
        dicision.setAsString(data::payDecision(justif.asString()));
        return;
    }
    if (!absences.isEditing())
        absences.edit();
    const auto [keptJustif, keptDicision] = kept(absences);
    justif.setValue(keptJustif);
    dicision.setValue(keptDicision);
    forget(absences);
}

// A week's extra hours of a teacher: from 0 to his granted weekly hours, the most the
// preparation gives; anything else is refused before it is kept.
void checkWeekHours(db::Field &week)
{
    if (week.isNull())
        return;
    db::Dataset &rows = *week.dataset();
    const QVariant granted = rows.database()->scalar(
        s("select Hplus from personns where Mat=:mat and Nature=1"),
        {{s("mat"), rows.field(s("MatProf")).value()}});
    const double most = granted.isNull() ? 0 : granted.toDouble();
    const double hours = week.asFloat();
    if (std::isfinite(hours) && hours >= 0 && hours <= most)
        return;
    const QString caption = week.displayLabel.isEmpty()
                                ? s("الأسبوع.") + week.name().right(1)
                                : week.displayLabel;
    throw db::Error(s("«%1» : ساعات الأسبوع بين 0 و %2، الساعات الإضافية الممنوحة لهذا "
                      "الأستاذ. لم يسجل شيء.")
                        .arg(caption, QString::number(most)));
}

// Granted weekly extra hours: from 0 to what a week of the timetable holds. The month's
// overtime preparation gives them for every week.
void checkGrantedHours(db::Field &granted)
{
    if (granted.isNull())
        return;
    const double hours = granted.asFloat();
    if (std::isfinite(hours) && hours >= 0 && hours <= data::MostWeeklyHours)
        return;
    const QString caption =
        granted.displayLabel.isEmpty() ? s("الساعات الإضافية الممنوحة") : granted.displayLabel;
    const QString why = hours < 0 ? s("لا تكون الساعات سالبة")
                                  : s("لا يسع أسبوع التوقيت أكثر من %1 ساعة")
                                        .arg(data::MostWeeklyHours);
    throw db::Error(s("«%1» : الساعات بين 0 و %2 في الأسبوع، %3. لم يسجل شيء.")
                        .arg(caption)
                        .arg(data::MostWeeklyHours)
                        .arg(why));
}

} // namespace

void TData1::setUpStaffRules()
{
    Personnels.onCalcFields = [this](db::Dataset &d) { PersonnelsCalcFields(d); };
    Personnels.onNewRecord = [this](db::Dataset &d) { PersonnelsNewRecord(d); };
    Personnels.beforePost = [this](db::Dataset &d) { PersonnelsBeforePost(d); };
    Pers.onCalcFields = [this](db::Dataset &d) { PersCalcFields(d); };
    // Its names and photo files come from its own row: every grade line's teacher looked up
    // computes each staff member once.
    db::setCalcsReadOwnRow(Pers, true);
    Pers.onNewRecord = [this](db::Dataset &d) { PersNewRecord(d); };
    Query200.onCalcFields = [this](db::Dataset &d) { Query200CalcFields(d); };
    Query200.onNewRecord = [this](db::Dataset &d) { Query200NewRecord(d); };
    Absences.onCalcFields = [this](db::Dataset &d) { AbsencesCalcFields(d); };
    Absences.onNewRecord = absencesNewRecord;
    Retards.onNewRecord = retardsNewRecord;
    AbsPers.onCalcFields = [this](db::Dataset &d) { AbsPersCalcFields(d); };
    Retards.onCalcFields = [this](db::Dataset &d) { RetardsCalcFields(d); };
    // A justification or decision chosen by hand, through either cursor, ends what the
    // long-absence rule kept.
    for (db::Table *absences : {&Absences, &AbsPers}) {
        absences->field(s("Justif")).onChange = [this](db::Field &f) {
            noteUserChange(f);
            AbsencesJustifChange(f);
        };
        absences->field(s("Dicision")).onChange = noteUserChange;
    }
    for (db::Table *lateness : {&Retards, &Rdt})
        lateness->field(s("Justif")).onChange = [this](db::Field &f) { RetardsJustifChange(f); };
    // The long-absence rule follows both dates, and runs once more on the final ones when the
    // absence is stored.
    for (const char *date : {"Debut", "Fin"})
        Absences.field(s(date)).onChange = [this](db::Field &f) { AbsencesDebutChange(f); };
    Absences.beforeInsert = [](db::Dataset &d) { beginLongAbsence(d, false); };
    Absences.beforeEdit = [](db::Dataset &d) { beginLongAbsence(d, true); };
    Absences.beforePost = [](db::Dataset &d) { longAbsenceRule(d); };
    for (const char *week : {"Sm1", "Sm2", "Sm3", "Sm4"})
        HSup.field(s(week)).onValidate = checkWeekHours;
    for (db::Table *staff : {&Personnels, &Pers})
        staff->field(s("Hplus")).onValidate = checkGrantedHours;

    for (db::Table *staff : {&Personnels, &Pers}) {
        staff->field(QStringLiteral("DtNet")).onValidate = [this](db::Field &f) {
            data::refuseBirth(data::birthDateError(f.asDate(), schoolYear(), data::staffAges));
        };
        staff->field(QStringLiteral("AnnNet")).onValidate = [this](db::Field &f) {
            data::refuseBirth(
                data::birthYearError(int(f.asInteger()), schoolYear(), data::staffAges));
        };
    }

    // Marks show with two decimals.
    for (const char *mark : {"Note_adm", "EvalNote", "Note_ins"})
        Personnels.field(s(mark)).displayFormat = QStringLiteral("0.00");
    for (const char *band : {"Apass", "Pass", "Bien", "Trebien", "Excelent"}) {
        for (const char *side : {"_De", "_A"})
            Bar_Notes.field(s(band) + s(side)).displayFormat = QStringLiteral("0.00");
    }

    Carriere.onCalcFields = [this](db::Dataset &d) { CarriereCalcFields(d); };
    for (const char *date : {"Ddebut", "Dfin"})
        Carriere.field(s(date)).onChange = [this](db::Field &f) { CarriereDdebutChange(f); };
    TCarr.onCalcFields = [this](db::Dataset &d) { TCarrCalcFields(d); };
    Allocs.onCalcFields = [this](db::Dataset &d) { AllocsCalcFields(d); };
    Aloc_Bar.onCalcFields = [this](db::Dataset &d) { Aloc_BarCalcFields(d); };
    Positions.onCalcFields = [this](db::Dataset &d) { PositionsCalcFields(d); };
}

void TData1::PersonnelsCalcFields(db::Dataset &staff)
{
    const QDate today = QDate::currentDate();
    staff.field(s("NomPrenom"))
        .setAsString(data::staffName(staff.field(s("Nom")).asString(),
                                     staff.field(s("Prenom")).asString(), s("  ")));
    staff.field(s("DateNet")).setAsString(birthDate(staff));
    putPhotos(staff);

    // The echelon record follows the current staff member only.
    if (Remuns.isActive() && !Remuns.isEmpty()
        && Remuns.field(s("Mat")).value() == staff.field(s("Mat")).value()) {
        std::array<bool, 10> flags = {};
        std::array<QDate, 10> dates;
        for (int k = 1; k <= 10; ++k) {
            flags[size_t(k - 1)] = Remuns.field(s("EE") + QString::number(k)).asBoolean();
            dates[size_t(k - 1)] = Remuns.field(s("E") + QString::number(k)).asDate();
        }
        if (const auto echelon = data::currentEchelon(flags, dates)) {
            staff.field(s("catact")).setAsString(echelon->word);
            staff.field(s("dcatact")).setAsDate(echelon->date);
        }
    }

    // The scale's current row; none gives no points.
    data::TransferScale scale;
    if (BoujBar.isActive() && !BoujBar.isEmpty()) {
        for (int k = 1; k <= 9; ++k)
            scale.dip[size_t(k - 1)] = number(BoujBar, s("Dip") + QString::number(k));
        scale.ansPA = number(BoujBar, s("AnsPA"));
        scale.ansPP = number(BoujBar, s("AnsPP"));
        scale.primStab = number(BoujBar, s("PrimStab"));
        scale.marSans = number(BoujBar, s("MarSans"));
        scale.marAvec = number(BoujBar, s("MarAvec"));
        scale.divAvec = number(BoujBar, s("DivAvec"));
        scale.pdroit = number(BoujBar, s("Pdroit"));
        scale.ptitre = number(BoujBar, s("Ptitre"));
        scale.pcadeau = number(BoujBar, s("Pcadeau"));
    }
    data::TransferRecord r;
    for (int k = 1; k <= 9; ++k)
        r.dip[size_t(k - 1)] = staff.field(s("Dip") + QString::number(k)).asBoolean();
    r.titre = staff.field(s("Titre")).asBoolean();
    r.droit = staff.field(s("Droit")).asBoolean();
    r.cadeau = staff.field(s("Cadeau")).asBoolean();
    r.sf = staff.field(s("SF")).asString();
    r.children = int(staff.field(s("NF")).asInteger());
    r.doff = staff.field(s("Doff")).asDate();
    r.dpos = staff.field(s("Dpos")).asDate();
    r.dposentr = staff.field(s("Dposentr")).asDate();
    r.position1 = staff.field(s("Position1")).asString();
    r.tposentre = optionalInt(staff, s("Tposentre"));
    r.evalNote = number(staff, s("EvalNote"));
    r.noteAdm = number(staff, s("Note_adm"));
    r.noteIns = number(staff, s("Note_ins"));
    for (int k = 1; k <= 3; ++k)
        r.punis[size_t(k - 1)] = number(staff, s("Punis") + QString::number(k));
    const data::TransferScore t = data::transferScore(r, scale, today);

    for (int k = 1; k <= 9; ++k)
        staff.field(s("Pdip") + QString::number(k)).setAsFloat(t.pdip[size_t(k - 1)]);
    staff.field(s("Ptitre")).setAsFloat(t.ptitre);
    staff.field(s("Pdroit")).setAsFloat(t.pdroit);
    staff.field(s("Pcadeau")).setAsFloat(t.pcadeau);
    staff.field(s("SfLabel")).setAsString(t.family.label);
    if (t.family.points)
        staff.field(s("SFnote")).setAsFloat(*t.family.points);
    putPeriod(staff, t.first, s("Annees1"), s("Mois1"), s("Jours1"));
    putPeriod(staff, t.second, s("Annees2"), s("Mois2"), s("Jours2"));
    putPeriod(staff, t.total, s("TAnnees"), s("TMois"), s("TJours"));
    staff.field(s("AnsPA")).setAsFloat(t.ansPA);
    staff.field(s("AnsPP")).setAsFloat(t.ansPP);
    staff.field(s("PrimStab")).setAsFloat(t.primStab);
    staff.field(s("BoujVal")).setAsString(t.eligibility);
    if (t.note)
        staff.field(s("Note")).setAsFloat(*t.note);
    staff.field(s("Total")).setAsFloat(t.score);
}

void TData1::PersCalcFields(db::Dataset &staff)
{
    const QString nom = staff.field(s("Nom")).asString();
    const QString prenom = staff.field(s("Prenom")).asString();
    staff.field(s("NomPrenom")).setAsString(data::staffName(nom, prenom, s(" ")));
    staff.field(s("NomPrenom2")).setAsString(data::staffShortName(nom, prenom));
    putPhotos(staff);
}

void TData1::Query200CalcFields(db::Dataset &teachers)
{
    teachers.field(s("NomPrenom"))
        .setAsString(data::staffName(teachers.field(s("nom")).asString(),
                                     teachers.field(s("prenom")).asString(), s("  ")));
    teachers.field(s("DateNet")).setAsString(birthDate(teachers));
    const double reductions = number(teachers, s("r_nombre")) + number(teachers, s("r_autre"));
    teachers.field(s("total")).setAsFloat(reductions);
    teachers.field(s("Maxnet")).setAsFloat(number(teachers, s("maxdut")) - reductions);
    // The zero date stands for no recruitment date.
    const QDate recruited = teachers.field(s("drecrut")).asDate();
    if (recruited.isValid() && recruited != QDate(1899, 12, 31))
        teachers.field(s("Drecrut2")).setAsDate(recruited);
}

void TData1::PersonnelsNewRecord(db::Dataset &staff)
{
    const db::Field &nature = staff.field(s("Nature"));
    if (nature.isNull())
        return;
    if (nature.asInteger() == 2) {
        staff.field(s("Profess")).setAsInteger(1);
    } else if (nature.asInteger() == 1) {
        staff.field(s("Profess")).setAsInteger(52);
        staff.field(s("Nummat")).setAsInteger(0);
        staff.field(s("Nummat2")).setAsInteger(0);
    }
}

void TData1::PersNewRecord(db::Dataset &staff)
{
    PersonnelsNewRecord(staff);
}

void TData1::PersonnelsBeforePost(db::Dataset &staff)
{
    // Said, not swallowed: a save that silently does nothing loses the typing.
    if (staff.field(s("Mat")).isNull() || staff.field(s("Nature")).isNull())
        throw db::Error(s("لا يمكن الحفظ: أدخل رقم الموظف و صفته"));
}

void TData1::Query200NewRecord(db::Dataset &teachers)
{
    teachers.field(s("maxdut")).setValue(matieres.field(s("Hdut")).value());
    teachers.field(s("r_nombre")).setValue(matieres.field(s("R_nombre")).value());
    teachers.field(s("r_autre")).setValue(matieres.field(s("R_autre")).value());
}

void TData1::AbsencesCalcFields(db::Dataset &absences)
{
    const auto days = data::staffAbsenceDays(absences.field(s("Debut")).asDate(),
                                             absences.field(s("Fin")).asDate(),
                                             QDate::currentDate());
    if (days)
        absences.field(s("Dure")).setAsInteger(*days);
}

void TData1::AbsPersCalcFields(db::Dataset &absences)
{
    absences.field(s("Dure"))
        .setAsInteger(data::monthlyAbsenceDays(absences.field(s("Debut")).asDate(),
                                               absences.field(s("Fin")).asDate()));
}

void TData1::RetardsCalcFields(db::Dataset &lateness)
{
    const QString hour = lateness.field(s("Justif")).asString();
    static const QStringList hours = {s("1"), s("2"), s("3"), s("4"),
                                      s("5"), s("6"), s("7"), s("8")};
    if (!hours.contains(hour) || !Prefers.isActive() || Prefers.isEmpty())
        return;
    lateness.field(s("Justif2")).setValue(Prefers.field(s("H") + hour).value());
}

void TData1::AbsencesJustifChange(db::Field &justif)
{
    db::Dataset &rows = *justif.dataset();
    if (!rows.isEditing())
        rows.edit();
    rows.field(s("Dicision")).setAsString(data::payDecision(justif.asString()));
}

void TData1::RetardsJustifChange(db::Field &justif)
{
    AbsencesJustifChange(justif);
}

void TData1::AbsencesDebutChange(db::Field &date)
{
    // A long absence is taken as justified, and without pay.
    longAbsenceRule(*date.dataset());
}

void TData1::CarriereDdebutChange(db::Field &date)
{
    db::Dataset &periods = *date.dataset();
    const data::Period p = data::careerPeriod(periods.field(s("Ddebut")).asDate(),
                                              periods.field(s("Dfin")).asDate(),
                                              QDate::currentDate());
    putPeriod(periods, p, s("Annees"), s("Mois"), s("Jours"));
}

void TData1::CarriereCalcFields(db::Dataset &periods)
{
    const data::Period p = data::careerPeriod(periods.field(s("Ddebut")).asDate(),
                                              periods.field(s("Dfin")).asDate(),
                                              QDate::currentDate());
    putPeriod(periods, p, s("Annees2"), s("Mois2"), s("Jours2"));
}

void TData1::TCarrCalcFields(db::Dataset &totals)
{
    const data::Period p = data::careerTotal(number(totals, s("annees")),
                                             number(totals, s("mois")),
                                             number(totals, s("jours")));
    totals.field(s("aa")).setAsFloat(p.years);
    totals.field(s("mm")).setAsFloat(p.months);
    totals.field(s("jj")).setAsFloat(p.days);
}

void TData1::AllocsCalcFields(db::Dataset &bonus)
{
    static const char *const marks[data::BonusMarkCount] = {"Abs", "Retard", "Conf", "Educ",
                                                            "Inov"};
    data::BonusRecord record;
    for (int mark = 0; mark < data::BonusMarkCount; ++mark) {
        for (int m = 1; m <= 12; ++m) {
            const db::Field &f = bonus.field(s(marks[mark]) + QString::number(m));
            if (!f.isNull())
                record.marks[size_t(mark)][size_t(m - 1)] = f.asFloat();
        }
    }
    const data::BonusFigures f = data::bonusFigures(record);
    for (int mark = 0; mark < data::BonusMarkCount; ++mark) {
        for (int q = 1; q <= 4; ++q) {
            if (const auto average = f.averages[size_t(mark)][size_t(q - 1)])
                bonus.field(s(marks[mark]) + s("_") + QString::number(q)).setAsFloat(*average);
        }
    }
    for (int k = 1; k <= 6; ++k) {
        bonus.field(s("T") + QString::number(k)).setAsFloat(f.t[size_t(k - 1)]);
        bonus.field(s("S") + QString::number(k)).setAsFloat(f.s[size_t(k - 1)]);
    }
    bonus.field(s("TR1")).setAsFloat(f.quarterTotals[0]);
    bonus.field(s("TR2")).setAsFloat(f.quarterTotals[1]);
    bonus.field(s("TR3")).setAsFloat(f.quarterTotals[2]);
    bonus.field(s("S")).setAsFloat(f.quarterTotals[2]);
    bonus.field(s("T")).setAsFloat(f.quarterTotals[3]);
    for (int k = 1; k <= 14; ++k) {
        bonus.field(s("M1") + QString::number(k)).setAsFloat(f.m1[size_t(k - 1)]);
        bonus.field(s("M2") + QString::number(k)).setAsFloat(f.m2[size_t(k - 1)]);
    }
}

void TData1::Aloc_BarCalcFields(db::Dataset &criteria)
{
    double total = 0;
    for (int k = 1; k <= 11; ++k)
        total += number(criteria, s("P") + QString::number(k));
    criteria.field(s("TP")).setAsFloat(total);
}

void TData1::PositionsCalcFields(db::Dataset &lines)
{
    const auto pair = [&](const char *men, const char *women) {
        return lines.field(s(men)).asInteger() + lines.field(s(women)).asInteger();
    };
    lines.field(s("TPT")).setAsInteger(pair("TPG", "TPF"));
    lines.field(s("EST")).setAsInteger(pair("ESG", "ESF"));
    lines.field(s("ADT")).setAsInteger(pair("ADG", "ADF"));
}
