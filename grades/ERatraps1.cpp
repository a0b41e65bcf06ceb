/*
 * Builds the three printed reports of the make-up exams: the list of candidates, the summonses in
 * two copies per page, and the result statements. The constructor lays out all bands once; the
 * data is read when a report prints, from the candidates query and from the data module's tables.
 * What depends on the candidate or on the exam date is set in beforePrint handlers. The global
 * data module must therefore exist before the form is built, and the query must stay alive as long
 * as the reports.
 */
#include "grades/ERatraps1.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;

const char *const font = "Traditional Arabic";

// Labels are bold unless told otherwise, while the fields made by field() are plain; calls that
// leave out the last argument rely on this difference.
Label *text(Band *band, const QString &name, const QRectF &at, const QString &caption,
            qreal size = 12, bool bold = true)
{
    Label *l = band->addLabel(name, at, caption);
    l->setFont(u(font), size, bold);
    return l;
}

// With a null dataset the field is not tied to a table here and takes its value from the records
// of the band it stands in. Fields of the school, the print settings or the pupil name their
// table, because the band runs over something else.
FieldText *field(Band *band, const QString &name, const QRectF &at, const char *fieldName,
                 db::Dataset *dataset, qreal size = 12, bool bold = false)
{
    FieldText *f = band->addField(name, at, u(fieldName), dataset);
    f->setFont(u(font), size, bold);
    return f;
}

// Place, print date and the director, at (x, y) of a band, w wide.
void closing(Band *band, const QString &suffix, qreal x, qreal y, qreal w, const char *title)
{
    // Data1 is dereferenced without a test, here and in the builders below, so it has to be set
    // before the form is constructed.
    TData1 &d = *Data1;
    text(band, u("QRLabelA") + suffix, {x, y, 14, 6}, u("بـــــ :"), 11);
    field(band, u("QRDBTextA") + suffix, {x + 14, y, w - 14, 6}, "Commune", &d.Societe, 11);
    text(band, u("QRLabelB") + suffix, {x, y + 6, 14, 6}, u("في :"), 11);
    field(band, u("QRDBTextB") + suffix, {x + 14, y + 6, w - 14, 6}, "DateImp", &d.IMP, 11);
    Label *director = text(band, u("QRLabelC") + suffix, {x, y + 13, w, 6}, u(title), 12);
    director->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FieldText *name = field(band, u("QRDBTextC") + suffix, {x, y + 19, w, 6}, "Direct",
                            &d.Societe, 11);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void candidatesList(Report &page, db::Query &candidates)
{
    TData1 &d = *Data1;
    page.setTitle(u("قائمة التلاميذ المستدركين"));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(10, 10, 10, 10);
    page.setFont(u(font), 12);
    const qreal width = 190;
    Band *title = page.addBand(BandType::Title, u("QRBand1"), 40);
    text(title, u("QRLabel1"), {0, 0, 90, 7}, u("وزارة التربية الوطنية"));
    text(title, u("QRLabel2"), {0, 7, 38, 7}, u("مديريـــة التربيـــة"));
    field(title, u("QRDBText1"), {38, 7, 60, 7}, "Wilaya", &d.Societe);
    field(title, u("QRDBText2"), {0, 14, 100, 7}, "Commune", &d.Societe);
    field(title, u("QRDBText3"), {0, 21, 120, 7}, "Nom", &d.Societe, 12, true);
    Label *heading = text(title, u("QRLabel3"), {0, 30, width, 9},
                          u("قائمة التلاميذ المستدركين"), 16);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    struct Column
    {
        const char *heading;
        qreal width;
    };
    // The widths add up to 190, the A4 width of 210 less two margins of 10. Widening one column
    // means narrowing another.
    const Column columns[] = {{"الرقم", 14}, {"رمز التلميذ", 24}, {"اللقب و الإسم", 66},
                              {"القسم", 20}, {"م.س", 18},         {"ملاحظات", 48}};
    Band *head = page.addBand(BandType::ColumnHeader, u("QRBand2"), 8);
    head->setBackground(QColor(225, 225, 225));
    Band *rows = page.addDetail(u("QRBand3"), 7, &candidates);
    qreal x = 0;
    for (int i = 0; i < 6; ++i) {
        Label *l = text(head, u("QRLabelH") + QString::number(i), {x, 0, columns[i].width, 8},
                        u(columns[i].heading), 11);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        l->frame().setAll(true);
        TextElement *cell = nullptr;
        const QRectF at{x, 0, columns[i].width, 7};
        switch (i) {
        case 0:
            cell = rows->addSystemData(u("QRSysData1"), at, SystemData::Kind::RecordNumber);
            break;
        case 1:
            cell = rows->addField(u("QRDBText4"), at, u("mat"));
            break;
        case 2:
            cell = rows->addExpression(u("QRExpr1"), at, u("RATRAPS.nom + '   ' + RATRAPS.prenom"));
            break;
        case 3:
            cell = rows->addField(u("QRDBText5"), at, u("Class"));
            break;
        case 4:
            cell = rows->addField(u("QRDBText6"), at, u("ma0"));
            static_cast<FieldText *>(cell)->setMask(u("0.00"));
            break;
        default:
            // The remarks column has no data behind it; the empty label is there to carry the
            // cell's frame.
            cell = rows->addLabel(u("QRLabel9"), at);
            break;
        }
        cell->setFont(u(font), 11, false);
        if (i != 2)
            cell->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        cell->frame().setAll(true);
        x += columns[i].width;
    }
    // Gives the query the name used in the expression of the name column. The expression and this
    // name have to change together.
    page.setDataset(u("RATRAPS"), &candidates);
    Band *end = page.addBand(BandType::Summary, u("QRBand4"), 34);
    closing(end, u("1"), 120, 6, 70, "المــــــديــــر");
}

// One copy of a summons, at x in the candidate's band.
void summonsCopy(Band *band, const QString &n, qreal x, const QDate *examDate)
{
    TData1 &d = *Data1;
    const qreal w = 130;
    Label *title = text(band, u("QRLabelT") + n, {x, 0, w, 9}, u("إستــــــــدعــــــــــــــاء"),
                        16);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    text(band, u("QRLabelM") + n, {x, 11, 80, 6}, u("وزارة التربية الوطنية"), 11);
    text(band, u("QRLabelD") + n, {x, 17, 36, 6}, u("مديريـــة التربيـــة"), 11);
    field(band, u("QRDBTextW") + n, {x + 36, 17, 60, 6}, "Wilaya", &d.Societe, 11);
    field(band, u("QRDBTextN") + n, {x, 23, 100, 6}, "Nom", &d.Societe, 11, true);
    field(band, u("QRDBTextK") + n, {x, 29, 100, 6}, "Commune", &d.Societe, 11);
    text(band, u("QRLabelR") + n, {x, 36, 20, 6}, u("الرقم :"), 11);
    text(band, u("QRLabelS") + n, {x + 50, 42, 28, 6}, u("إلى السيد(ة) :"), 11);
    field(band, u("QRDBTextR") + n, {x + 78, 42, w - 78, 6}, "Resp", nullptr, 11);
    FieldText *address = field(band, u("QRDBTextA") + n, {x + 50, 48, w - 50, 6}, "Adresse",
                               nullptr, 10);
    address->setWordWrap(true);
    text(band, u("QRLabelE") + n, {x, 58, 42, 6}, u("نعلمكم بأن إبنكم/تكم : "), 11);
    band->addExpression(u("QRExprE") + n, {x + 42, 58, 60, 6},
                        u("RATRAPS.nom + '   ' + RATRAPS.prenom"))
        ->setFont(u(font), 11, true);
    text(band, u("QRLabelQ") + n, {x, 64, 22, 6}, u("من القسم :"), 11);
    field(band, u("QRDBTextQ") + n, {x + 22, 64, 25, 6}, "Class", nullptr, 11, true);
    text(band, u("QRLabelX") + n, {x, 70, 70, 6}, u("مدعو لإجراء اختبارات الإستدراك يوم :  "), 11);
    Label *date = text(band, u("QRLabelDate") + n, {x + 70, 70, 30, 6}, QString(), 11);
    // The handler keeps the one already on the band and calls it first. Both copies share one
    // band, so without this chain the second copy would replace the first one's handler and leave
    // its date blank. The date is reached through the pointer at print time, so a later
    // setExamDate still shows.
    band->beforePrint = [date, examDate, previous = band->beforePrint](bool &print) {
        if (previous)
            previous(print);
        // An unset date leaves the place blank; 5 June 2024 prints as 05/06/2024.
        date->setText(examDate->isValid() ? examDate->toString(u("dd/MM/yyyy")) : QString());
    };
    text(band, u("QRLabelH") + n, {x, 76, 24, 6}, u("على الساعة :"), 11);
    // The hour is fixed text; only the day can be set from outside.
    text(band, u("QRLabelHH") + n, {x + 24, 76, 20, 6}, u("08:00"), 11, false);
    text(band, u("QRLabelL") + n, {x, 83, 50, 6}, u("في المواد التالية :"), 11);
    Memo *subjects = band->addMemo(u("QRMemo") + n, {x + 10, 89, w - 10, 50});
    subjects->setFont(u(font), 11, false);
    closing(band, n, x + 60, 142, 70, "المــــــــــــديــــــــــر");
}

void summonses(Report &page, db::Query &candidates, const QDate *examDate)
{
    TData1 &d = *Data1;
    page.setTitle(u("إستدعاء"));
    page.setPaper(Paper::A4, QPageLayout::Landscape);
    page.setMargins(8, 8, 8, 8);
    page.setFont(u(font), 11);
    page.setDataset(u("RATRAPS"), &candidates);
    Band *band = page.addDetail(u("QRBand1"), 175, &candidates);
    // Each candidate starts a new page, which holds both copies of the summons.
    band->setForceNewPage(true);
    // The copies are 130 wide and start at 0 and 146, which leaves a gap of 16 between them. The
    // second ends at 276, within the 281 that A4 landscape has between margins of 8.
    summonsCopy(band, u("1"), 0, examDate);
    summonsCopy(band, u("2"), 146, examDate);
    // The names come from summonsCopy, which appends the suffix passed to it, "1" or "2", to
    // QRMemo. Changing a suffix breaks this lookup.
    Memo *first = page.element<Memo>(u("QRMemo1"));
    Memo *second = page.element<Memo>(u("QRMemo2"));
    // Added after both copies, so it is the outermost handler: through previous it first sets the
    // two dates, then fills both memos from one pass over the lines. Dropping the call to previous
    // would lose the dates.
    band->beforePrint = [first, second, &d, previous = band->beforePrint](bool &print) {
        if (previous)
            previous(print);
        // The subjects of the candidate's lines as the caller filtered them.
        QStringList names;
        db::Table &lines = d.Note_Lig;
        // With the grade lines closed the list stays empty, and the memos are still set, so the
        // subjects of the candidate before do not remain. After the loop the cursor stands on the
        // first line, not where it was.
        if (lines.isActive()) {
            for (lines.first(); !lines.eof(); lines.next())
                names << u("- ") + lines.field(u("NomMatiere")).asString();
            lines.first();
        }
        first->setLines(names);
        second->setLines(names);
    };
}

// The band steps through the candidates, but name, class, lines and averages come from d.eleves,
// d.Note_Lig and d.Notes. These tables have to stand on the same pupil while the report prints;
// nothing in this function moves them.
void statements(Report &page, db::Query &candidates)
{
    TData1 &d = *Data1;
    page.setTitle(u("كشف نتائج الإمتحان الإستدراكي"));
    page.setPaper(Paper::Letter, QPageLayout::Portrait);
    page.setMargins(8, 8, 8, 8);
    page.setFont(u(font), 10);
    page.setColumns(2, 6);
    const qreal w = 97;
    Band *head = page.addDetail(u("QRBand1"), 58, &candidates);
    Label *title = text(head, u("QRLabel1"), {0, 0, w, 8}, u("كشف نتائج الإمتحان الإستدراكي"), 13);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    field(head, u("QRDBText1"), {0, 9, w, 6}, "Nom", &d.Societe, 10, true);
    field(head, u("QRDBText2"), {0, 15, w, 6}, "Commune", &d.Societe, 10);
    text(head, u("QRLabel2"), {0, 21, 30, 6}, u("السنة الدراسية :"), 10);
    // Read while the page is laid out, not when it prints, so a change of school year shows only
    // in a newly built form. Ann1 2023 and Ann2 2024 give 2023-2024; a closed or empty table gives
    // a blank.
    const QString year = d.Societe.isActive() && !d.Societe.isEmpty()
                             ? d.Societe.field(u("Ann1")).asString() + u("-")
                                   + d.Societe.field(u("Ann2")).asString()
                             : QString();
    text(head, u("QRLabel3"), {30, 21, 30, 6}, year, 10, false);
    text(head, u("QRLabel4"), {0, 27, 26, 6}, u("رمز التلميذ :"), 10);
    field(head, u("QRDBText3"), {26, 27, 30, 6}, "Mat", &d.eleves, 10);
    text(head, u("QRLabel5"), {0, 33, 28, 6}, u("اللقب و الإسم :"), 10);
    head->addExpression(u("QRExpr1"), {28, 33, w - 28, 6}, u("eleves.Nom + '  ' + eleves.Prenom"))
        ->setFont(u(font), 10, true);
    text(head, u("QRLabel6"), {0, 39, 28, 6}, u("تاريخ الإزدياد :"), 10);
    field(head, u("QRDBText4"), {28, 39, 30, 6}, "DateNess", &d.eleves, 10);
    text(head, u("QRLabel7"), {0, 45, 28, 6}, u("القســـــــــــــم :"), 10);
    field(head, u("QRDBText5"), {28, 45, 30, 6}, "Class", &d.eleves, 10);
    const char *headings[] = {"المـــواد", "م.س", "م.الإستدراك", "لقب الأستاذ(ة)"};
    // The widths add up to 97, the width w of one of the page's two columns.
    const qreal widths[] = {30, 14, 21, 32};
    Band *lines = page.addSubDetail(u("QRSubDetail1"), 6, head, &d.Note_Lig);
    // A pupil without subject lines still gets his statement with the averages and the decision,
    // which stand in the footer of this band.
    lines->setPrintIfEmpty(true);
    Band *columns = lines->header(7);
    qreal x = 0;
    const char *fields[] = {"NomMatiere", "MmA0", "MR", "NomProf"};
    for (int i = 0; i < 4; ++i) {
        Label *l = text(columns, u("QRLabelH") + QString::number(i), {x, 0, widths[i], 7},
                        u(headings[i]), 9);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        l->frame().setAll(true);
        FieldText *f = field(lines, u("QRDBTextL") + QString::number(i), {x, 0, widths[i], 6},
                             fields[i], nullptr, 9);
        // Only the two marks are numbers and take the mask, which pads to two digits: 9.5 prints
        // as 09.50. The subject and the teacher's name are text.
        if (i == 1 || i == 2)
            f->setMask(u("00.00"));
        f->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        f->frame().setAll(true);
        x += widths[i];
    }
    Band *end = lines->footer(62);
    text(end, u("QRLabel8"), {0, 2, 40, 6}, u("المعدل السنوي :"), 10);
    // MmA0 prints as the year average and MmA, below, as the year average with the make-up exam.
    // The two field names differ by one character and must not be swapped.
    field(end, u("QRDBText6"), {40, 2, 20, 6}, "MmA0", &d.Notes, 10, true)->setMask(u("00.00"));
    text(end, u("QRLabel9"), {0, 8, 52, 6}, u("المعدل السنوي بالاستدراك :"), 10);
    field(end, u("QRDBText7"), {52, 8, 20, 6}, "MmA", &d.Notes, 10, true)->setMask(u("00.00"));
    text(end, u("QRLabel10"), {0, 14, 40, 6}, u("قرار مجلس الأساتذة:"), 10);
    field(end, u("QRDBText8"), {40, 14, w - 40, 6}, "DesConsProf", &d.Notes, 10, true);
    text(end, u("QRLabel11"), {40, 22, 14, 6}, u("بـــــ :"), 10);
    field(end, u("QRDBText9"), {54, 22, w - 54, 6}, "Commune", &d.Societe, 10);
    text(end, u("QRLabel12"), {40, 28, 14, 6}, u("في :"), 10);
    field(end, u("QRDBText10"), {54, 28, w - 54, 6}, "DateImp", &d.IMP, 10);
    Label *director = text(end, u("QRLabel13"), {40, 34, w - 40, 6}, u("المديـر"), 11);
    director->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FieldText *name = field(end, u("QRDBText11"), {40, 40, w - 40, 6}, "Direct", &d.Societe, 10);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The signature starts where the director's name ends, at 46, and reaches 61, just inside the
    // footer's height of 62. Anything added below needs a taller footer.
    Image *signature = end->addImage(u("QRDBImage1"), {55, 46, 30, 15});
    signature->setField(u("Signature"), &d.Societe);
}

} // namespace

// The numbers do not follow the order of use: QuickRep1 is the statements, QuickRep2 the list,
// QuickRep3 the summonses. The summonses keep the address of m_examDate, so the form must not go
// away before they have printed.
TERatraps1::TERatraps1(db::Query &candidates)
    : QuickRep1(u("QuickRep1"))
    , QuickRep2(u("QuickRep2"))
    , QuickRep3(u("QuickRep3"))
{
    candidatesList(QuickRep2, candidates);
    summonses(QuickRep3, candidates, &m_examDate);
    statements(QuickRep1, candidates);
}

// Nothing is rebuilt: the summonses read the member as each band prints, so the call has to come
// before printing and can be repeated for another date.
void TERatraps1::setExamDate(const QDate &date)
{
    m_examDate = date;
}
