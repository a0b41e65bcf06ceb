/*
 * Builds the two pages of the follow-up card and runs their preview. The constructor links three
 * tables to the current pupil of Table1 through Mat, loads the subject names and the guidance
 * codes into hashes, then lays out both pages once. Plain fields are bound to their tables during
 * that layout, while derived texts and visibility are set by beforePrint handlers from the record
 * Table1 stands on. printCards sets the form's two switches first, then narrows Table1, opens the
 * linked tables and previews page 1 before page 2, with a guard that puts Table1's settings back.
 */
#include "orientation/SC_Etat171.h"
#include "orientation/SC_Etat171_parts.h"

#include "data/Data1.h"
#include "data/PupilRules.h"
#include "orientation/FollowUp.h"
#include "orientation/FollowUpCard.h"
#include "orientation/GuidanceExport.h"
#include "platform/db/Quiet.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/office/Error.h"
#include "platform/office/Paradox.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Interaction.h"
#include "pupils/ReportParts.h"
#include "shell/Main1.h"

#include <QFileInfo>

namespace {

using namespace report;
using namespace orientation::cardparts;
namespace parts = pupils::parts;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Loading the table and looking up a pupil both build their key here, so cutting and trimming are
// the same on both sides. A name of 32 characters is cut to 30, and the trim comes after the cut
// because the cut may leave a space at the end. The result has the form first|family|2005-03-09.
QString codeKey(const QString &first, const QString &family, const QDate &birth)
{
    // The table holds 30 characters of each name.
    return first.left(30).trimmed() + QLatin1Char('|') + family.left(30).trimmed()
           + QLatin1Char('|') + birth.toString(Qt::ISODate);
}

// The card's subject columns, in print order.
struct SubjectColumn
{
    // The suffix of the mark column in Cycles: code 10 is read from field M10. The position in the
    // array, not the code, decides the printed column, so 30 comes before 20.
    int code;
    const char *heading;
};
// Must keep fourteen entries: the loops below and averageX count 14 columns by hand.
const SubjectColumn subjectColumns[] = {
    {10, "رياضيات"},   {30, "ت.تكنولو"}, {20, "ع.طبيعية"}, {40, "ل.عربية"}, {50, "إجتماعيات"},
    {60, "ل.فرنس"},    {70, "ل.إنجليز"}, {51, "ت.مدنية"},  {41, "ت.إسلام"}, {120, "أمازغية"},
    {80, "رسم"},       {90, "موسيقى"},   {100, "ت.بدنية"}, {110, "إعلام.آلي"},
};

constexpr qreal width1 = 200;
constexpr qreal labelWidth = 24;
constexpr qreal subjectWidth = 11.5;
// 24 + 14 * 11.5 = 185, which leaves 200 - 185 = 15 for the average. Wider subject columns take
// their room from the average: at 12 each, only 8 would be left.
constexpr qreal averageX = labelWidth + 14 * subjectWidth;
constexpr qreal averageWidth = width1 - averageX;
constexpr qreal lineHeight = 7;

// "المواد", the fourteen headings, "المعدل".
void subjectHeader(Band *band, const QString &prefix)
{
    // The prefix keeps element names apart on a page that has this header twice, as in
    // QRLabelHead3_0 and QRLabelHead4_0.
    parts::heading(band, prefix + u("Subjects"), {0, 0, labelWidth, lineHeight}, u("المواد"), 9);
    for (int c = 0; c < 14; ++c) {
        // In the smallest type, where bold would not hold "إجتماعيات" in its column.
        parts::heading(band, prefix + QString::number(c),
                       {labelWidth + c * subjectWidth, 0, subjectWidth, lineHeight},
                       u(subjectColumns[c].heading), 6)
            ->setFont(parts::font(), 6, false);
    }
    parts::heading(band, prefix + u("Average"), {averageX, 0, averageWidth, lineHeight},
                   u("المعدل"), 9);
}

// A period row: its label, the fourteen subject averages of the row and, last, average.
void periodRow(Band *band, const QString &prefix, db::Dataset *row)
{
    // Only the fourteen subject cells are placed here. The callers add the label at the start and
    // the average at averageX, since those come from different fields for the third and the fourth
    // year.
    for (int c = 0; c < 14; ++c) {
        FieldText *value = parts::cell(
            band, prefix + QString::number(c),
            {labelWidth + c * subjectWidth, 0, subjectWidth, lineHeight},
            u("M") + QString::number(subjectColumns[c].code), row, 9);
        value->setMask(u("0.00"));
    }
}

} // namespace

// Data1 must exist before the form is created, as the tables take its database in the initialiser
// list. The data sources take the address of the tables, which is why the tables are declared
// before them in the class.
TSC_Etat171::TSC_Etat171()
    : Cycles1(&Data1->Data)
    , Cycles2(&Data1->Data)
    , Cycles3(&Data1->Data)
    , S_Cycles1(&Cycles1)
    , S_Cycles2(&Cycles2)
    , S_Cycles3(&Cycles3)
    , QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
{
    TData1 &d = *Data1;
    // Both objects read the same Cycles table and differ only by their filter. The index starts
    // with Mat, the field of the link to Table1, and puts a pupil's rows in Trim order within a
    // level.
    for (db::Table *t : {&Cycles1, &Cycles2}) {
        t->setTableName(u("Cycles"));
        t->setIndexFieldNames(u("Mat;Niv;Trim"));
        t->setMasterSource(&d.S_Table1, u("Mat"));
        t->setFiltered(true);
    }
    Cycles1.setName(u("Cycles1"));
    // Row 6 is left out here because it has its own table object, Cycles2, and its own band on the
    // page.
    Cycles1.setFilter(u("Trim<>6"));
    Cycles1.addCalculatedField(u("Label"), db::FieldType::Alpha, 30);
    // Label is not stored: it is worked out from Trim for each row and printed in the first column
    // of the fourth-year band.
    Cycles1.onCalcFields = [](db::Dataset &row) {
        row.field(u("Label")).setValue(
            orientation::followup::periodLabel(int(row.field(u("Trim")).asInteger())));
    };
    Cycles2.setName(u("Cycles2"));
    Cycles2.setFilter(u("Trim=6"));

    // The subjects' names of the group rows.
    db::Query names(&d.Data, u("SELECT NumMat, NomAr FROM Matieres ORDER BY NumMat, \"Order\""));
    names.open();
    for (names.first(); !names.eof(); names.next()) {
        const int code = int(names.field(u("NumMat")).asInteger());
        // Matieres may have several rows for one NumMat. The query sorts them by "Order", so
        // keeping the first one met gives the lowest; a plain insert would overwrite it and end
        // with the last.
        if (!m_subjects.contains(code))
            m_subjects.insert(code, names.field(u("NomAr")).asString());
    }
    names.close();
    Cycles3.setName(u("Cycles3"));
    Cycles3.setTableName(u("Cycles3"));
    // Mat serves the link to the pupil and NL then sets the order of the group rows.
    Cycles3.setIndexFieldNames(u("Mat;NL"));
    Cycles3.setMasterSource(&d.S_Table1, u("Mat"));
    Cycles3.addCalculatedField(u("NomMatiere1"), db::FieldType::Alpha, 40);
    Cycles3.addCalculatedField(u("NomMatiere2"), db::FieldType::Alpha, 40);
    // Each group row carries two subject numbers, one for each half of the page, so both names are
    // filled from the hash. A number that Matieres does not have gives an empty name. The lambda
    // holds this, so the form must stay at one address; the header deletes its copies.
    Cycles3.onCalcFields = [this](db::Dataset &row) {
        for (const char *n : {"1", "2"}) {
            row.field(u("NomMatiere") + u(n))
                .setValue(m_subjects.value(int(row.field(u("NumMat") + u(n)).asInteger())));
        }
    };
    // Both pages take their pupils from the same Table1, so the filter and order set in printCards
    // hold for both.
    QuickRep1.setDataset(u("Table1"), &d.Table1);
    QuickRep2.setDataset(u("Table1"), &d.Table1);

    // The codes are read once per form: a guidance table that changes afterwards is not seen until
    // a new form is created.
    readGuidanceTable();
    buildFirstPage();
    buildSecondPage();
}

TSC_Etat171::~TSC_Etat171()
{
    // An exception that leaves a destructor ends the program, so the closes run inside runQuietly.
    db::runQuietly([&] {
        Cycles1.close();
        Cycles2.close();
        Cycles3.close();
    });
}

void TSC_Etat171::readGuidanceTable()
{
    // The outside table is optional: without it the codes print empty.
    const QString file = orientation::guidance::tableFile();
    if (!QFileInfo::exists(file))
        return;
    try {
        const office::ParadoxTable table = office::readParadoxTable(file);
        const int nom = table.fieldIndex(u("NOM"));
        const int prenom = table.fieldIndex(u("PRENOM"));
        const int birth = table.fieldIndex(u("Date_nais"));
        const int code = table.fieldIndex(u("Code_E"));
        // A table without one of the four columns is treated like an absent one: no code is loaded
        // and every lookup comes back empty.
        if (nom < 0 || prenom < 0 || birth < 0 || code < 0)
            return;
        for (const QVariantList &row : table.rows) {
            // NOM goes in as the first name, the order candidateCode uses as well. When two rows
            // give the same key, the later one replaces the earlier.
            m_codes.insert(codeKey(row.value(nom).toString(), row.value(prenom).toString(),
                                   row.value(birth).toDate()),
                           row.value(code).toString());
        }
    } catch (const office::Error &) {
        // Drops whatever was loaded before the error, so a table that can't be read leaves no
        // codes at all and the form can still be built.
        m_codes.clear();
    }
}

QString TSC_Etat171::candidateCode(const QString &nom, const QString &prenom,
                                   const QDate &birth) const
{
    // An invalid date gives an empty last part of the key. Without this test, a pupil with no
    // birth date could match a table row that has the same names and no date either.
    if (!birth.isValid())
        return {};
    // prenom is passed first because the key was loaded with the table's NOM column first, and
    // that column holds the first name. Swapping the two here would find no code for a pupil whose
    // names differ.
    return m_codes.value(codeKey(prenom, nom, birth));
}

void TSC_Etat171::setAveragesShown(bool shown)
{
    // These names are the ones given in the averages list of buildFirstPage. The captions are
    // separate elements with the suffix "Caption", so they stay visible.
    for (const char *name : {"QRDBTextMA", "QRDBTextBEF", "QRDBTextPass"})
        QuickRep1.element(u(name))->setVisible(shown);
}

void TSC_Etat171::setFinalOrientation(bool shown)
{
    // Only stored here: applyDecision reads it as page 2 prints, so it has to be set before the
    // preview.
    m_final = shown;
}

void TSC_Etat171::applyWish()
{
    // Reads the record Table1 stands on, so it is only right while that pupil is being printed.
    // Both the head and the wishes band call it, because Stream and Position are in the head and
    // RankS and RankL in the wishes.
    db::Table &p = Data1->Table1;
    const orientation::card::Wish w =
        orientation::card::wish(int(p.field(u("N_ChoixEleve1")).asInteger()),
                                p.field(u("NumL")).asString(), p.field(u("NumS")).asString());
    QuickRep1.setText(u("RankS"), w.scienceRank);
    QuickRep1.setText(u("RankL"), w.lettersRank);
    QuickRep1.setText(u("Stream"), w.stream);
    QuickRep1.setText(u("Position"), w.position);
}

void TSC_Etat171::buildFirstPage()
{
    TData1 &d = *Data1;
    db::Table *pupils = &d.Table1;
    Report &page = QuickRep1;
    Band *rows = nullptr;
    // cardPage returns the head band and fills rows, the band that holds the identity and to which
    // both Cycles bands are attached below.
    Band *head = cardPage(page, u("بطاقة المتابعة والتوجيه إلى السنة الأولى ثانوي"), 5, pupils,
                          44, 74, &rows);
    parts::republic(head, width1, 0);
    Label *ministry = bold(head, u("QRLabel1"), {0, 7, width1, 7},
                                     u("وزارة التربية الوطنية"));
    ministry->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label *title = bold(head, u("QRLabel2"), {0, 14, width1, 8},
                                  u("بطاقة المتابعة والتوجيه إلى السنة الأولى ثانوي"), 14);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    field(head, u("QRDBTextYear"), {0, 22, width1, 7}, u("annee"), &d.Societe)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The photo at the far side.
    const QRectF photo{width1 - 28, 8, 28, 34};
    Image *picture = head->addImage(u("QRImage1"), photo);
    picture->frame().setAll(true);
    // The caption has the same rectangle as the picture; the handler below hides it when the photo
    // file is found.
    Label *photoCaption = plain(head, u("QRLabelPhoto"), photo, u("الصورة"));
    photoCaption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    bold(head, u("QRLabel3"), {0, 30, 52, 7}, u("مديريــة التربيــة لولايـــــة :"));
    field(head, u("QRDBTextWil"), {52, 30, 60, 7}, u("Wilaya"), &d.Societe);
    bold(head, u("QRLabel4"), {0, 37, 20, 7}, u("المؤسسة :"));
    field(head, u("QRDBTextEts"), {20, 37, 120, 7}, u("Nom"), &d.Societe);
    bold(head, u("QRLabel5"), {0, 44, 16, 7}, u("القسم :"));
    field(head, u("QRDBTextNiv"), {16, 44, 5, 7}, u("Niv"), pupils);
    plain(head, u("QRLabel6"), {21, 44, 12, 7}, u("متوسط"));
    field(head, u("QRDBTextNum"), {33, 44, 6, 7}, u("NumClass"), pupils);
    bold(head, u("QRLabel7"), {60, 44, 28, 7}, u("القسم المعاد :"));
    field(head, u("QRDBTextRe"), {88, 44, 30, 7}, u("ReClass2"), pupils);
    const struct
    {
        const char *caption;
        const char *name;
        const char *field;
        qreal x;
    } averages[] = {{"معدل السنة 4م :", "QRDBTextMA", "MA", 0},
                    {"معدل ش.ت.م :", "QRDBTextBEF", "M_BEF", 56},
                    {"معدل القبول :", "QRDBTextPass", "M_Pass", 112}};
    // The value starts 30 after its caption and is 16 wide: the one at x 56 runs from 86 to 102
    // and ends before the next caption at 112.
    for (const auto &a : averages) {
        bold(head, u(a.name) + u("Caption"), {a.x, 51, 30, 7}, u(a.caption));
        field(head, u(a.name), {a.x + 30, 51, 16, 7}, u(a.field), pupils)
            ->setMask(u("0.00"));
    }
    bold(head, u("QRLabel8"), {0, 58, 38, 7}, u("الترتيب حسب الرغبة"));
    // Stream and Position start empty and get their text from applyWish, which finds them by these
    // names.
    bold(head, u("Stream"), {38, 58, 6, 7}, {});
    plain(head, u("QRLabel9"), {44, 58, 3, 7}, u("/"));
    bold(head, u("Position"), {47, 58, 12, 7}, {});
    bold(head, u("QRLabel10"), {59, 58, 60, 7}, u("الأولى في التوجيه النهائي"));
    bold(head, u("QRLabel11"), {140, 58, 14, 7}, u("الرمز :"));
    field(head, u("QRDBTextMat"), {154, 58, 46, 7}, u("Mat"), pupils);
    Label *section = bold(head, u("QRLabel12"), {0, 66, width1, 7},
                                    u("معلومــــــات عن التلميـــــــــذ (ة)"), 12);
    section->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    head->beforePrint = [this, picture, photoCaption](bool &) {
        applyWish();
        db::Table &p = Data1->Table1;
        const QString mat = p.field(u("Mat")).asString();
        const QString name =
            Data1->ElevesTous.lookup(u("Mat"), {mat}, u("Photo")).toString();
        parts::showPhoto(picture, mat, name);
        // The empty name is ruled out first: the path would then stop at the photo folder, and an
        // existing folder would hide the caption although there is no picture.
        const bool found = !name.isEmpty()
                           && QFileInfo::exists(sys::resolvePath(
                               Main1->Memo1 + u("\\PHOTOS\\ELEVES\\") + name));
        photoCaption->setVisible(!found);
    };

    // Identity.
    const struct
    {
        const char *caption;
        const char *field;
        QRectF at;
        qreal captionWidth;
    } identity[] = {
        {"اللقب :", "Nom", {0, 0, 90, 7}, 15},
        {"بالأحرف الاتنية :", "NomFr", {95, 0, 65, 7}, 30},
        {"الإسم :", "Prenom", {0, 7, 90, 7}, 15},
        {"مهنة الأب :", "FoncPere", {95, 7, 105, 7}, 22},
        {"تاريخ الإزدياد :", "ADtNess", {0, 14, 90, 7}, 28},
        {"مهنة الأم :", "FoncMere", {95, 14, 105, 7}, 22},
    };
    int n = 0;
    // Each rectangle covers caption and value together, and captionWidth splits it. For FoncPere,
    // 95 with a caption of 22 puts the value at 117, 83 wide, up to the page width of 200.
    for (const auto &i : identity) {
        ++n;
        const QRectF &r = i.at;
        bold(rows, QStringLiteral("QRLabelId%1").arg(n),
                       {r.x(), r.y(), i.captionWidth, r.height()}, u(i.caption));
        field(rows, QStringLiteral("QRDBTextId%1").arg(n),
                     {r.x() + i.captionWidth, r.y(), r.width() - i.captionWidth, r.height()},
                     u(i.field), pupils);
    }
    // Follows NomFr on the same line: that rectangle starts at 95 and is 65 wide, so it ends at
    // 160.
    field(rows, u("QRDBTextPrenomFr"), {160, 0, 40, 7}, u("PrenomFr"), pupils);
    bold(rows, u("QRLabelBrothers"), {0, 21, 24, 7}, u("عدد الإخوة :"));
    plain(rows, u("QRLabelBoys"), {24, 21, 10, 7}, u("ذكور"));
    field(rows, u("QRDBTextBoys"), {34, 21, 10, 7}, u("FrereMas"), pupils);
    plain(rows, u("QRLabelGirls"), {46, 21, 10, 7}, u("إناث"));
    field(rows, u("QRDBTextGirls"), {56, 21, 10, 7}, u("FrereFim"), pupils);
    bold(rows, u("QRLabelRank"), {95, 21, 34, 7}, u("الرتبة في العائلة"));
    field(rows, u("QRDBTextRank"), {129, 21, 20, 7}, u("Classement"), pupils);
    const QString dots(36, QLatin1Char('.'));
    bold(rows, u("QRLabelHandicap"), {0, 28, 42, 7}, u("العئق الجسدي إن وجد :"));
    plain(rows, u("QRLabelDots1"), {42, 28, 53, 7}, dots);
    bold(rows, u("QRLabelHealth"), {95, 28, 30, 7}, u("الحالة الصحية :"));
    plain(rows, u("QRLabelDots2"), {125, 28, 75, 7}, dots);
    Label *third = bold(rows, u("QRLabelThird"), {0, 36, width1, 7},
                                  u("نتائج التلميذ خلال السنة الثالثة متوسط"), 12);
    third->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // The third year.
    Band *thirdYear = page.addSubDetail(u("SubDetail2"), lineHeight, rows, &Cycles2);
    // The wishes and the fourth-year headings hang on this band as its footer, so it has to print
    // for a pupil with no third-year row too.
    thirdYear->setPrintIfEmpty(true);
    subjectHeader(thirdYear->header(lineHeight), u("QRLabelHead3_"));
    parts::heading(thirdYear, u("QRLabelYear3"), {0, 0, labelWidth, lineHeight}, u("م.السنوي"),
                   9);
    periodRow(thirdYear, u("QRDBText3_"), &Cycles2);
    // The yearly average comes from the pupil's own record, while the subject averages beside it
    // come from Cycles2.
    parts::cell(thirdYear, u("QRDBTextM3am"), {averageX, 0, averageWidth, lineHeight}, u("M3am"),
                pupils, 9)
        ->setMask(u("0.00"));

    // The wishes, then the fourth year's heading, under the third year.
    Band *wishes = thirdYear->footer(49);
    Label *wishTitle = bold(wishes, u("QRLabelWishes"), {0, 2, width1, 7},
                                      u("رغبــات التلميـــــــــذ (ة)"), 12);
    wishTitle->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::heading(wishes, u("QRLabelWishHead"), {90, 9, 20, 6}, u("الرغبــة"), 9);
    const struct
    {
        const char *group;
        const char *option;
        const char *rank; // label name, or the fixed rank
        bool named;
    } options[] = {{"الجذع المشترك", "علوم و تكنولوجيا", "RankS", true},
                   {"", "آداب.", "RankL", true},
                   {"مســــار مهنـــي", "تعليم مهني", "3", false},
                   {"", "تكوين مهني", "4", false}};
    // The lines start at 15, 21, 27 and 33; the last ends at 39, just above the title at 41.
    for (int i = 0; i < 4; ++i) {
        const qreal y = 15 + 6 * i;
        // The group name stands only beside its first option; an empty string gives no label.
        if (*options[i].group)
            bold(wishes, QStringLiteral("QRLabelGroup%1").arg(i), {0, y, 40, 6},
                           u(options[i].group), 10);
        plain(wishes, QStringLiteral("QRLabelOption%1").arg(i), {40, y, 50, 6},
              u(options[i].option), 10);
        // For a named option, rank is the name of the label, left empty for applyWish to fill. For
        // the others it is the printed text itself, so option 2 becomes QRLabelRank2 with the text
        // 3.
        parts::heading(wishes,
                       options[i].named ? u(options[i].rank)
                                        : QStringLiteral("QRLabelRank%1").arg(i),
                       {90, y, 20, 6}, options[i].named ? QString() : u(options[i].rank), 10);
    }
    Label *fourth = bold(wishes, u("QRLabelFourth"), {0, 41, width1, 7},
                                   u("نتائج التلميذ خلال السنة الرابعة متوسط"), 12);
    fourth->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // As a child of the wishes band, the column headings print right after it, above the first
    // fourth-year row.
    Band *header4 = wishes->addChild(u("ChildBandHead4"), lineHeight);
    subjectHeader(header4, u("QRLabelHead4_"));
    wishes->beforePrint = [this](bool &) { applyWish(); };

    // The fourth year's periods; the exam's average bold.
    Band *periods = page.addSubDetail(u("SubDetail1"), lineHeight, rows, &Cycles1);
    parts::cell(periods, u("QRDBTextLabel"), {0, 0, labelWidth, lineHeight}, u("Label"),
                &Cycles1, 9);
    periodRow(periods, u("QRDBText4_"), &Cycles1);
    FieldText *average = parts::cell(periods, u("QRDBTextMA4"),
                                     {averageX, 0, averageWidth, lineHeight}, u("MA"), &Cycles1, 9);
    average->setMask(u("0.00"));
    // Lies exactly over the previous cell and shows the same MA field, only in bold. The handler
    // shows one of the two for each row.
    FieldText *exam = parts::cell(periods, u("QRDBTextMA5"),
                                  {averageX, 0, averageWidth, lineHeight}, u("MA"), &Cycles1, 9);
    exam->setMask(u("0.00"));
    exam->setFont(parts::font(), 9, true);
    periods->beforePrint = [this, average, exam](bool &) {
        const bool isExam =
            Cycles1.field(u("Trim")).asInteger() == orientation::followup::Exam;
        // Both are set on every row, because the visibility left by the exam row would otherwise
        // carry over to the next pupil's first period.
        average->setVisible(!isExam);
        exam->setVisible(isExam);
    };
}

namespace orientation::followup {

void printCards(TSC_Etat171 &form, const QString &mat, bool finalCard, QWidget *parent)
{
    const ui::Button answer = ui::interaction().message(
        u("هل تريد طباعة التوجيه النهائي ؟"), ui::Icon::Confirmation,
        {ui::Button::Yes, ui::Button::No, ui::Button::Cancel}, parent);
    // Cancel stops before the form or Table1 has been changed, so there is nothing to put back. No
    // still prints, only without the final orientation.
    if (answer != ui::Button::Yes && answer != ui::Button::No)
        return;
    // mat is placed between quotes in the filter below, so a code that isPupilCode refuses stops
    // the print here. An empty mat skips the test, as it stands for the whole level.
    if (!mat.isEmpty() && !data::isPupilCode(mat))
        return;
    // The two switches are independent: finalCard decides on the averages of page 1, the answer on
    // the final stream and school of page 2.
    form.setAveragesShown(finalCard);
    form.setFinalOrientation(answer == ui::Button::Yes);

    // A print writes nothing: the card shows what the last preparation ("تحظير") stored.
    TData1 &d = *Data1;

    db::Table &pupils = d.Table1;
    const bool wasActive = pupils.isActive();
    db::DataSource *master = pupils.masterSource();
    const QString masterFields = pupils.masterFields();
    const QString filter = pupils.filter();
    const bool filtered = pupils.isFiltered();
    const QString order = pupils.indexFieldNames();
    const QString index = pupils.indexName();
    // Set up before the first change to Table1, so an error in an open or a preview also goes
    // through it. It refers to the saved values above, which must be declared before it so that
    // they outlive it.
    const auto back = db::quietGuard([&] {
        // These tables follow Table1 through its data source, so they are closed before its link
        // and filter change back.
        form.Cycles1.close();
        form.Cycles2.close();
        form.Cycles3.close();
        pupils.setMasterSource(master, masterFields);
        pupils.setFilter(filter);
        pupils.setFiltered(filtered);
        // The whole-level print sets the index by name. If Table1 was ordered by a field list
        // before, that list has to be set again to take the place of PV.
        if (!index.isEmpty())
            pupils.setIndexName(index);
        else
            pupils.setIndexFieldNames(order);
        if (!wasActive)
            pupils.close();
    });
    pupils.close();
    // With the master link left on, only the pupils of the master's current record would be
    // printed.
    pupils.setMasterSource(nullptr);
    if (mat.isEmpty()) {
        pupils.setIndexName(u("PV"));
        pupils.setFilter(u("Niv=4"));
    } else {
        pupils.setFilter(u("Mat='") + mat + u("'"));
    }
    pupils.setFiltered(true);
    pupils.open();
    // Opened after Table1, which gives them the Mat to follow.
    form.Cycles3.open();
    form.Cycles1.open();
    form.Cycles2.open();
    // Both previews need the tables open and Table1 still narrowed, so they come before the
    // guard's scope ends.
    form.QuickRep1.preview();
    form.QuickRep2.preview();
}

} // namespace orientation::followup
