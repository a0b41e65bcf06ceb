// QuickRep5 of the pupil lists: the lines of a work table, boys or girls.
#include "pupils/SC_Etat141.h"

#include "data/Data1.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ListColumns.h"
#include "pupils/ReportParts.h"

namespace {

// Decodes the source's literals as UTF-8, which the Arabic headings need to reach the report
// intact.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QString TSC_Etat141::nothingText()
{
    return s("لا  شيـــــــــــــــــــــــــــــــــــــــــــــــــــــــئ");
}

void TSC_Etat141::setUpFourthYears(db::Query &query, bool birthplace)
{
    // The join on mat drops a pupil who has no row in notes. The optional birthplace piece carries
    // its own trailing comma, so the select list stays valid with or without it.
    query.setSql(s("select d1.mat, d1.nom, d1.prenom, d1.niv, d1.numclass, d1.dtness, d1.sex, ")
                 + (birthplace ? s(" d1.Lieuness,") : QString()) + s("\n")
                 + s("d1.AnnNess,d1.ness, d1.ordre, d2.N_DesisFinal\n"
                     "from eleves d1, notes d2\n"
                     "where d1.mat=d2.mat\n"
                     "and d1.niv=4\n"
                     "Order by d1.nom, d1.prenom"));
    // Ten characters are just enough for a full date such as 2009/03/05.
    query.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    query.addCalculatedField(s("DateNess"), db::FieldType::Alpha, 10);
    // The callback captures nothing and works from the row it is handed, so it stays valid after
    // this static method returns, whichever query it was given. With niv 4 and numclass 2 the
    // label joins "4", ".م." and "2".
    query.onCalcFields = [](db::Dataset &row) {
        row.field(s("Class")).setAsString(row.field(s("niv")).asString() + s(".م.")
                                          + row.field(s("numclass")).asString());
        // The full date when it is known, else the year alone.
        const bool full = row.field(s("ness")).asString() == s("D");
        // With ness equal to "D", dtness is formatted as 2009/03/05. With another value the date
        // is not used and the text of AnnNess, such as 2009, stands in its place.
        row.field(s("DateNess"))
            .setAsString(full ? row.field(s("dtness")).asDate().toString(s("yyyy/MM/dd"))
                              : row.field(s("AnnNess")).asString());
    };
}

void TSC_Etat141::buildWorkList()
{
    using namespace report;
    namespace parts = pupils::parts;
    namespace lists = pupils::lists;
    constexpr qreal width = lists::portraitWidth;

    setUpFourthYears(eleves, true);
    Table1.field(s("DTNESS")).displayFormat = s("yyyy/mm/dd");

    Report &page = QuickRep5;
    lists::setUpPortrait(page, s("قائمة التلاميذ المعنيين بالرياضة"));
    Band *top = page.addBand(BandType::PageHeader, s("QRBand1"), 67);
    parts::republic(top, width);
    parts::ministryHeading(top, 9);
    Label *title = parts::caption(top, s("TT22"), {0, 39, width, 9},
                                  s("قائمة التلاميذ المعنيين بالرياضة"), 15);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Created empty: the page shows no sex until a text is set on "SX".
    Label *sex = parts::caption(top, s("SX"), {0, 48, width, 8}, QString(), 14);
    sex->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Band *row = page.addDetail(s("QRBand3"), 7, &Table1);
    // The widths add up to 12 + 38 + 38 + 26 + 46 + 30 = 190, so widening one column means
    // narrowing another. "#" stands where the others name a field and gives the running number.
    lists::columns(top, 58, row, &Table1,
                   {{s("الرقم"), 12, s("#")},
                    {s("اللقب"), 38, s("NOM")},
                    {s("الإسم"), 38, s("PRENOM")},
                    {s("تاريخ الإزدياد"), 26, s("DTNESS")},
                    {s("مكان الإزدياد"), 46, s("LNESS")},
                    {s("القسم"), 30, s("CLASS")}},
                   9);
    // An empty part says so under the headings, with no running number.
    Band *none = page.addBand(BandType::Summary, s("QRBand5"), 14);
    Label *word = parts::caption(none, s("NON"), {0, 3, width, 9}, nothingText(), 14);
    word->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Emptiness is tested when the band is about to print, so lines added to Table1 after this
    // layout still count. The lambda holds this, so the object must stay alive and in place while
    // the page can print.
    none->beforePrint = [this](bool &print) { print = Table1.isEmpty(); };
    Band *foot = page.addBand(BandType::PageFooter, s("QRBand4"), 32);
    parts::closingBlock(foot, 0, 2);
}
