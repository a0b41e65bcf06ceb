// The stream-groups page of the welfare form: the fourth-year pupils stream by stream.
#include "orientation/SC_Etat101.h"

#include "data/Data1.h"
#include "grades/AverageListParts.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "platform/report/Report.h"
#include "pupils/ListColumns.h"
#include "pupils/ReportParts.h"
#include "shell/Main1.h"


namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;
namespace lists = pupils::lists;

} // namespace

// Stream bands repeat over Oriont and the pupils under each come from NootesOr. Only the layout is
// set here: the filters and the link between the two tables have to be in place before the page
// prints, as printByStream does.
std::unique_ptr<report::Report> TSC_Etat101::QuickRep1(const pupils::ReportOptions &)
{
    TData1 &d = *Data1;
    auto page = std::make_unique<Report>(s("QuickRep1"));
    const QString caption = s("قائمة التلاميذ حسب التوجيه");
    lists::setUpPortrait(*page, caption);
    const qreal width = lists::portraitWidth;

    Band *top = page->addBand(BandType::Title, s("QRBand1"), 56);
    parts::republic(top, width);
    parts::caption(top, s("QRLabel1"), {0, 9, 80, 7}, s("وزارة التربية الوطنية"));
    parts::caption(top, s("QRLabel2"), {0, 16, 38, 7}, s("مديريـــة التربيـــة"));
    parts::value(top, s("QRDBText1"), {38, 16, 60, 7}, s("Wilaya"), &d.Societe);
    parts::value(top, s("QRDBText2"), {0, 23, 120, 7}, s("Nom"), &d.Societe);
    parts::value(top, s("QRDBText3"), {0, 30, 120, 7}, s("Commune"), &d.Societe);
    Label *title = parts::caption(top, s("QRLabelTitre"), {0, 38, width, 9}, caption, 15);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(top, s("QRLabelAnnee"), {60, 47, 38, 7}, s("السنة الدراسية : "));
    parts::value(top, s("QRDBTextAnnee"), {98, 47, 40, 7}, s("annee"), &d.Societe);

    // A stream: its name and the column titles, then its pupils.
    Band *stream = page->addDetail(s("QRBand3"), 9, &d.Oriont);
    FieldText *label = parts::value(stream, s("QRDBTextStream"), {0, 1, width, 7}, s("Label"),
                                    &d.Oriont);
    label->setFont(parts::font(), 12, true);
    Band *titles = stream->addChild(s("QRChildBand1"), 13);
    Band *row = page->addSubDetail(s("QRSubDetail1"), 7, stream, &d.NootesOr);
    const QString mask = s("0.00");
    constexpr qreal termW = 17;
    // Left edge of the four averages: the sum of the six column widths before them, 96. It has to
    // follow every change to those widths, since the headings are placed from it and not by the
    // column list.
    const qreal termsX = 11 + 15 + 19 + 19 + 12 + 20;
    // The four averages have no title here because twoLineHeading draws theirs. With 96 before
    // them, 4 * 17 for them and 26 for the final choice, the columns come to 190.
    lists::columns(titles, 0, row, &d.NootesOr,
                   {{s("الرقم"), 11, QString(), {}, s("QRLabelNumber")},
                    {s("رمز التلميذ"), 15, s("Mat")},
                    {s("اللقب"), 19, s("Nom")},
                    {s("الإسم"), 19, s("Prenom")},
                    {s("القسم المعاد"), 12, s("Class")},
                    {s("تاريخ الإزدياد"), 20, s("DateNess")},
                    {QString(), termW, s("M1"), s("QRLabelM1"), {}, mask},
                    {QString(), termW, s("M2"), s("QRLabelM2"), {}, mask},
                    {QString(), termW, s("M3"), s("QRLabelM3"), {}, mask},
                    {QString(), termW, s("MA"), s("QRLabelMA"), {}, mask},
                    {s("التوجيه"), 26, s("ChoixFinal"), {}, s("QRDBTextFinal")}},
                   13);
    const char *const terms[4][2] = {{"م الفصل الأول", "الأول"},
                                     {"م الفصل الثاني", "الثاني"},
                                     {"م الفصل الثالث", "الثالث"},
                                     {"المعدل العام", "العام"}};
    for (int t = 0; t < 4; ++t) {
        const QString name = s("QRLabelT") + QString::number(t + 1);
        grades::averagelists::twoLineHeading(titles, name, termsX + termW * t, termW, 13,
                                             s(terms[t][0]), s(terms[t][1]));
        // In the smallest type, where bold would not hold in the column.
        for (const char *line : {"a", "b"})
            page->element<TextElement>(name + s(line))->setFont(parts::font(), 6, false);
    }
    // This sweep gives the text cells of the row size 9, so the smaller size for QRDBTextFinal has
    // to be set after it.
    for (Element *cell : row->elements()) {
        if (auto *text = dynamic_cast<TextElement *>(cell))
            text->setFont(parts::font(), 9);
    }
    // The streams' long names a size smaller.
    auto *final = page->element<TextElement>(s("QRDBTextFinal"));
    final->setFont(parts::font(), 7);
    final->setWordWrap(true);
    // The running number goes on from one stream to the next.
    auto counter = std::make_shared<int>(0);
    // The counter is shared with beforePrint through the shared_ptr, which keeps it alive after
    // this function returns. It is raised before it is shown: after 12 pupils in the first stream
    // the second begins with 13.
    page->element<TextElement>(s("QRLabelNumber"))->onPrint = [counter](QString &text) {
        text = QString::number(++*counter);
    };
    auto before = page->beforePrint;
    // Restarts the numbering on every run, so a print after a preview begins at 1 again. A hook
    // already set on the page is kept and called afterwards.
    page->beforePrint = [counter, before](bool &print) {
        *counter = 0;
        if (before)
            before(print);
    };
    grades::averagelists::signatureAfterLastLine(*page, stream, &d.Oriont, 0);
    return page;
}

namespace orientation {

void printByStream()
{
    if (!Data1)
        return;
    TData1 &d = *Data1;
    Main1->Desactive();
    std::unique_ptr<report::Report> page = TSC_Etat101::QuickRep1();
    db::Table &streams = d.Oriont;
    db::Table &pupils = d.NootesOr;
    // The guard's action sets fixed values rather than remembered ones and leaves NootesOr closed.
    // It is set up before the first change below.
    const auto back = db::quietGuard([&] {
        pupils.close();
        pupils.setMasterSource(nullptr);
        pupils.setIndexFieldNames(s("N_ChoixFinal;Mat"));
        pupils.setFilter(s("Niv=4"));
        pupils.setFiltered(true);
        streams.setFilter(QString());
    });
    pupils.close();
    // The bound has to match the one on Oriont below: a pupil with 10 is left out, one with 11
    // appears under the stream whose Num is 11.
    pupils.setFilter(s("Niv=4 and N_ChoixFinal>10"));
    pupils.setFiltered(true);
    streams.setFilter(s("Num>10"));
    streams.setFiltered(true);
    if (!streams.isActive())
        streams.open();
    // The link to Num works on the leading field of this index, N_ChoixFinal; Mat then orders the
    // pupils within a stream.
    pupils.setIndexFieldNames(s("N_ChoixFinal;Mat"));
    pupils.setMasterSource(&d.S_Oriont, s("Num"));
    for (db::Dataset *t : std::initializer_list<db::Dataset *>{&d.Orio_Des, &d.IMP}) {
        if (!t->isActive())
            t->open();
    }
    // Opened only after filter, index and master link are set, so the first rows read already
    // belong to the current stream.
    pupils.open();
    page->preview();
}

} // namespace orientation
