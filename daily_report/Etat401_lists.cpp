// The absent pupils' list and the state of the facilities.
#include "daily_report/Etat401.h"

#include "daily_report/DataModule1.h"
#include "platform/db/Db.h"
#include "platform/report/Element.h"

namespace daily_report {

namespace {

// The captions below are Arabic literals stored as UTF-8, so they are decoded explicitly instead
// of relying on a default conversion.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using pages::BodyWidth;
using pages::cell;

// Height of a pupil's line and of the small label boxes. On the facilities page it is also the
// distance from a caption down to its memo.
constexpr qreal RowH = 6;

// One column of the pupils' list. The form of expression chooses the printed element: null gives
// the running number, a text with a blank is computed, any other text is taken as a field name.
struct Column
{
    const char *name;
    const char *caption;
    const char *expression;
    // The columns are set side by side from x = 0 by adding these widths. The eight sum to 194, so
    // widening one pushes the later ones along and needs room taken from another.
    qreal width;
};

// From the right: the running number, the name, the class, since, length, notice, cause,
// remarks.
const Column columns[] = {
    {"LNum", "الرقم", nullptr, 9},
    {"LName", "اللقب و الإسم", "Nom + '  ' + PreNom", 50},
    {"LClass", "القسم", "Class", 16},
    {"LSince", "منذ", "DateAbs", 20},
    {"LLength", "مدة الغياب", "Dure", 18},
    {"LNotice", "إشعار", "Avis", 24},
    {"LCause", "سبب الغياب", "Cose", 26},
    {"LObs", "ملاحظات", "Obs", 31},
};

// Heading shared by both pages built below. Num and DtLong are created without text, and their
// names are the handles by which a text can be set afterwards, so a renamed element also has to be
// renamed where it is filled.
report::Band *titleBand(report::Report &page, const char *title)
{
    using namespace report;
    Band *band = page.addBand(BandType::Title, u("Heading"), 24);
    Label *caption = band->addLabel(u("Titre"), {0, 0, BodyWidth, 10}, u(title));
    caption->setFont(u("DecoType Naskh"), 16, true);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    band->addLabel(u("NumCaption"), {0, 12, 20, RowH}, u("الرقم :"))
        ->setFont(u("DecoType Naskh"), 10, true);
    band->addLabel(u("Num"), {20, 12, 30, RowH});
    band->addLabel(u("DayCaption"), {BodyWidth - 100, 12, 20, RowH}, u("اليوم :"))
        ->setFont(u("DecoType Naskh"), 10, true);
    band->addLabel(u("DtLong"), {BodyWidth - 80, 12, 80, RowH});
    return band;
}

} // namespace

// Lays out QuickRep2 once; the lines themselves come from Qnl_Ligne at print time through the
// detail band. DataModule1 must already exist, because the band and the print handler keep the
// address of its table.
void TEtat401::buildAbsentPupils()
{
    using namespace report;
    TDataModule1 &m = *DataModule1;
    Report &page = QuickRep2;
    titleBand(page, "قائمة التلاميذ الغائبين");

    Band *head = page.addBand(BandType::ColumnHeader, u("PupilsHead"), 8);
    Band *detail = page.addDetail(u("Pupils"), RowH, &m.Qnl_Ligne);
    QList<TextElement *> lineCells;
    qreal x = 0;
    for (const Column &c : columns) {
        cell(head, u(c.name) + u("Head"), {x, 0, c.width, 8}, u(c.caption), 9, true);
        TextElement *text = nullptr;
        const QString source = c.expression ? u(c.expression) : QString();
        // "Nom + '  ' + PreNom" holds blanks and is computed, while "Class" holds none and is read
        // as a field. A new expression written without a blank would therefore be looked up as a
        // field name.
        if (source.contains(QLatin1Char(' '))) {
            text = detail->addExpression(u(c.name), {x, 0, c.width, RowH}, source);
        } else if (!source.isEmpty()) {
            // The field's own display: the date as yyyy/mm/dd.
            text = detail->addField(u(c.name), {x, 0, c.width, RowH}, source);
        } else {
            text = detail->addSystemData(u(c.name), {x, 0, c.width, RowH},
                                         SystemData::Kind::RecordNumber);
        }
        text->setFont(u("DecoType Naskh"), 8);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // Ruled at both sides; the bottom rule closes the last line only.
        text->frame().left = true;
        text->frame().right = true;
        lineCells << text;
        x += c.width;
    }
    db::Table *lines = &m.Qnl_Ligne;
    // The handler outlives this method, so it takes the table pointer and the list of cells by
    // copy; a reference to a local would dangle when the page prints.
    detail->beforePrint = [this, lines, lineCells](bool &print) {
        // A day without absent pupils prints the list's frame alone.
        print = lines->isActive() && !lines->isEmpty();
        // With 12 pupils, record 11 gives false and record 12 true. The flag is assigned for each
        // line printed, so a bottom rule set by an earlier print does not stay on.
        const bool last = QuickRep2.recordNumber() >= lines->recordCount();
        for (TextElement *text : lineCells)
            text->frame().bottom = last;
    };

    Band *closing = page.addBand(BandType::Summary, u("Closing"), 24);
    // The 24 given at creation is only provisional: the final height follows from what addClosing
    // returns, plus 4.
    closing->setHeight(pages::addClosing(closing, 4) + 4);
}

void TEtat401::fillAbsentPupils()
{
    pages::fillCommon(QuickRep2);
}

// Lays out QuickRep3 as seven captioned memos in a single detail band without a table. The memos
// are named M1 to M7 like the fields of QUENIL, and fillFacilities finds them by those names.
void TEtat401::buildFacilities()
{
    using namespace report;
    Report &page = QuickRep3;
    titleBand(page, "حالة المـــــــــــــــرافق");
    const struct
    {
        const char *caption;
        const char *field;
    } blocks[] = {{"الحجرات :", "M1"},  {"المخابر :", "M2"}, {"الورشات :", "M3"},
                  {"الساحة :", "M4"},   {"المراحض :", "M5"}, {"التجهيزات :", "M6"},
                  {"أخرى :", "M7"}};
    // Seven blocks of 30 make 210. The last starts at 180, with its caption down to 186 and its
    // memo down to 208. Adding a block means changing this factor and the loop in fillFacilities
    // too.
    Band *body = page.addDetail(u("Facilities"), 7 * 30, nullptr);
    qreal y = 0;
    for (const auto &block : blocks) {
        body->addLabel(u(block.field) + u("Caption"), {0, y, 60, RowH}, u(block.caption))
            ->setFont(u("DecoType Naskh"), 11, true);
        Memo *memo = body->addMemo(u(block.field), {0, y + RowH, BodyWidth, 22});
        memo->setFont(u("DecoType Naskh"), 10);
        memo->setAutoStretch(true);
        y += 30;
    }
    Band *closing = page.addBand(BandType::Summary, u("Closing"), 24);
    closing->setHeight(pages::addClosing(closing, 4) + 4);
}

// Copies the day's record into the memos before printing, since this page's band has no table to
// read from.
void TEtat401::fillFacilities()
{
    db::Table &record = DataModule1->QUENIL;
    // Without an open, filled table no field is read, and the memos are set to empty text so that
    // nothing remains from an earlier fill.
    const bool current = record.isActive() && !record.isEmpty();
    for (int i = 1; i <= 7; ++i) {
        const QString field = u("M") + QString::number(i);
        QuickRep3.setText(field, current ? record.field(field).asString() : QString());
    }
    pages::fillCommon(QuickRep3);
}

} // namespace daily_report
