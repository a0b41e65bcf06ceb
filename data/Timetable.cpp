/*
 * Computes the slot codes of the week and the texts printed in a slot. The functions share no
 * changing state: each reads one row and the requested view, and the subject texts come from a
 * fixed table of codes with three lengths of name. For the class and room views slotSubjectText
 * joins the names picked by slotSubjects and then lets the kind of activity in tp extend or
 * replace them, while the teacher view starts from the row's own matiere2.
 */
#include "data/Timetable.h"

#include "data/PupilRules.h"

namespace data {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

struct SubjectName
{
    int code;
    const char *shortName;
    const char *medium;
    const char *full;
};

// The names the timetable prints; the last full name keeps its spelling.
const SubjectName subjectNames[] = {
    {10, "رياض", "رياضيا", "رياضيات"},
    {20, "علوم", "علوم", "علوم"},
    {30, "تكنو", "تكنو", "تكنولوجيا"},
    {40, "عرب", "عربية", "لغة عربية"},
    {41, "ت.إس", "ت.إسلا", "ت.إسلامية"},
    {50, "إجتم", "إجتماع", "إجتماعيات"},
    {51, "ت.مد", "ت.مدن", "ت.مدنية"},
    {60, "فرنس", "فرنسية", "لغة فرنسية"},
    {70, "إنجل", "إنجليز", "لغة إنجليزبة"},
    {80, "رسم", "رسم", "ت. تشكيلية"},
    {90, "موسي", "موسيقى", "ت.فنية"},
    {100, "ت.بد", "ت.بدني", "ت.بدنية"},
    {110, "إ.آلي", "إ.آلي", "إعلام آلي"},
    {120, "أمازغ", "أمازغ", "ل.أمازيغية"},
};

enum class NameForm { Short, Medium, Full };

QString subjectName(const std::optional<int> &code, NameForm form)
{
    if (!code)
        return {};
    // A code missing from the table falls through to an empty text, which slotSubjectText then
    // leaves out along with its separator.
    for (const SubjectName &name : subjectNames) {
        if (name.code != *code)
            continue;
        switch (form) {
        case NameForm::Short:
            return s(name.shortName);
        case NameForm::Medium:
            return s(name.medium);
        case NameForm::Full:
            return s(name.full);
        }
    }
    return {};
}

// Words that replace the subject text for the duties 3..9.
QString dutyWord(int tp)
{
    switch (tp) {
    case 3:
        return s("نشاط");
    case 4:
        return s("مكتبة");
    case 5:
        return s("صيانة");
    case 6:
        return s("تنسيق");
    case 7:
        return s("إستقبال");
    case 8:
        return s("إعلام آلي");
    case 9:
        return s("ت.نصاب");
    default:
        return {};
    }
}

// Work sessions: sciences and technology are practical work, the others applied work.
QString workSuffix(const SlotRow &row)
{
    // A row without a subject counts as code 0 and so takes the applied-work suffix.
    const int code = row.numMat.value_or(0);
    return (code == 20 || code == 30) ? s(" (أت)") : s(" (أم)");
}

QString separator(TimetableView view)
{
    return view == TimetableView::Room ? s("-") : s("/");
}

} // namespace

int timetableDay(const QDate &date)
{
    // Qt counts 1 Monday .. 7 Sunday; the timetable's stored count is 1 Sunday .. 7 Saturday.
    const int sundayFirst = date.dayOfWeek() % 7 + 1;
    // Shifts the Sunday-first count by one day: Saturday is 6 in Qt, becomes 7 and then 1, while
    // Friday goes from 5 to 6 to 7.
    return sundayFirst % 7 + 1;
}

int slotCode(int day, int hour)
{
    // Ordinary hours end in 1 to 8, which leaves the endings 0 and 9 free for two of the extra
    // hours. On day 2, hour 3 gives 23, H09 gives 20, H11 gives 29 and H10 gives 201, so no two
    // hours share a code.
    if (hour >= 1 && hour <= 8)
        return 10 * day + hour;
    switch (hour) {
    case HourH09:
        return 10 * day;
    case HourH10:
        return 100 * day + 1;
    case HourH11:
        return 10 * day + 9;
    default:
        return 0;
    }
}

QString slotClassText(const SlotRow &row, TimetableView view)
{
    QString text = classText(row.niv, row.numClass, row.groupe);
    if (row.niv == 0 || row.numClass == 0)
        text.clear();
    // Comes after the clearing, so class123 is shown even when niv or numClass is 0.
    if (view == TimetableView::Teacher && row.g == 1)
        text = row.class123;
    return text;
}

SlotSubjects slotSubjects(const SlotRow &row)
{
    SlotSubjects names;
    // The third occupant is tested first, so its presence alone selects the short names. Presence
    // means that the optional holds a value: a stored 0 still shortens the other names, though its
    // own name comes out empty.
    if (row.yNumMat) {
        names.mat1 = subjectName(row.numMat, NameForm::Short);
        names.mat2 = subjectName(row.gNumMat, NameForm::Short);
        names.mat3 = subjectName(row.yNumMat, NameForm::Short);
    } else if (row.gNumMat) {
        names.mat1 = subjectName(row.numMat, NameForm::Medium);
        names.mat2 = subjectName(row.gNumMat, NameForm::Medium);
    } else {
        names.mat1 = subjectName(row.numMat, NameForm::Full);
    }
    return names;
}

QString slotSubjectText(const SlotRow &row, TimetableView view)
{
    if (view == TimetableView::Teacher) {
        QString text;
        switch (row.tp) {
        case 0:
            text = row.matiere2;
            break;
        case 1:
            text = s("إستدراك");
            break;
        case 2:
            text = s("دعم");
            break;
        case 10:
            text = row.matiere2 + workSuffix(row);
            break;
        case 11:
            text = row.matiere2 + s(" (أت)");
            break;
        default:
            text = dutyWord(row.tp);
            break;
        }
        // These two codes override whatever tp chose above, so subject 41 with tp 3 prints the
        // subject and not the duty word.
        if (row.numMat == 41)
            text = s("تربية إسلامية");
        else if (row.numMat == 51)
            text = s("تربية مدنية");
        return text;
    }

    const SlotSubjects names = slotSubjects(row);
    const QString sep = separator(view);
    QString text;
    if (!names.mat1.isEmpty())
        text = names.mat1;
    if (!names.mat2.isEmpty())
        text += sep + names.mat2;
    if (!names.mat3.isEmpty())
        text += sep + names.mat3;

    const bool room = view == TimetableView::Room;
    // For tp 1 and 2 the room view prints the bare word, while the class view keeps the subjects
    // and adds a short mark. Work sessions, 10 and 11, keep the subjects in both views.
    switch (row.tp) {
    case 1:
        return room ? s("إستدراك") : text + s(" (إس)");
    case 2:
        return room ? s("دعم") : text + s(" (دع)");
    case 10:
        return text + workSuffix(row);
    case 11:
        return text + s(" (أت)");
    default:
        break;
    }
    // An empty duty word means that tp is outside 3 to 9, and the joined subjects stand.
    const QString duty = dutyWord(row.tp);
    return duty.isEmpty() ? text : duty;
}

QString slotTeacherText(const SlotRow &row, TimetableView view)
{
    const QString sep = separator(view);
    QString text;
    // nomProf only tells whether the teacher was found; the printed text is the full name.
    if (!row.nomProf.isEmpty())
        text = row.nomPrenomProf;
    // A second teacher replaces the full name with aNomProf instead of adding to it, whereas a
    // third is appended to what is already there.
    if (!row.gNomProf.isEmpty())
        text = row.aNomProf + sep + row.gNomProf;
    if (!row.yNomProf.isEmpty())
        text += sep + row.yNomProf;
    return text;
}

QString slotRoomText(const SlotRow &row)
{
    QString text;
    if (!row.numSall.isEmpty())
        text = row.numSall;
    if (!row.gNumSall.isEmpty())
        text += s("/") + row.gNumSall;
    if (!row.yNumSall.isEmpty())
        text += s("/") + row.yNumSall;
    return text;
}

} // namespace data
