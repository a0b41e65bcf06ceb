/*
 * Lays out three pupil lists for the fourth-year orientation and runs the list of one stream from
 * the chooser to the preview. The constructor builds the pages once and binds their bands to the
 * shared tables of Data1, or to the form's own query for the optional subjects. Which rows print,
 * and in what order, depends on the filters and indexes set on those datasets before the preview.
 * The setters find cells by element name and rebind, hide or show them, so they too must run
 * before the preview. printStreamPupils follows that order and leaves the shared tables in a set
 * state through a guard.
 */
#include "orientation/SC_Etat121.h"

#include "data/Data1.h"
#include "grades/AverageListParts.h"
#include "orientation/GroupRanking.h"
#include "orientation/OrChoix1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "pupils/ListColumns.h"
#include "pupils/ReportParts.h"
#include "shell/Main1.h"


namespace {

// The literals hold Arabic text as UTF-8 bytes. Element names pass through here as well, so a name
// given at creation and one used in a later lookup compare equal.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace parts = pupils::parts;
namespace lists = pupils::lists;

constexpr qreal width = 190;
// The column widths from the start side; the score pairs begin at scoresX. The groups' list
// takes 2 mm of each side margin (groupsWidth) for the number, the code and the sciences
// heading.
constexpr qreal groupsWidth = width + 4;
// The first five columns take 12 + 21 + 30.5 + 28 + 15 = 106.5 mm, which is scoresX. The score
// pairs add 22 + 13 and 39.5 + 13, in all 194 mm, exactly groupsWidth. A column can only grow if
// another shrinks by as much.
constexpr qreal numberW = 12, codeW = 21, nomW = 30.5, prenomW = 28, classW = 15;
constexpr qreal lettersW = 22, placeW = 13, sciencesW = 39.5;
constexpr qreal scoresX = numberW + codeW + nomW + prenomW + classW;

} // namespace

// Data1 must exist before the form is made: the initialiser takes the address of its database and
// the builders bind bands to its tables. The query is ready before buildOptional, which sets it up
// and hangs rows on it.
TSC_Etat121::TSC_Etat121()
    : QuickRep1(s("QuickRep1"))
    , QuickRep2(s("QuickRep2"))
    , QuickRep3(s("QuickRep3"))
    , eleves(&Data1->Data)
{
    buildGroups();
    buildOptional();
    buildStream();
}

// The directorate's width is also the start of the province beside it: with 40 the caption covers
// 0 to 40 mm and the province 40 to 100. The lines are 7 mm apart and end at 28 mm, and the
// element names repeat from page to page because lookups go through one report.
void TSC_Etat121::ministry(Band *band, const QString &directorate, qreal directorateWidth)
{
    db::Table *school = &Data1->Societe;
    parts::caption(band, s("QRLabel1"), {0, 0, 90, 7}, s("وزارة التربية الوطنية"));
    parts::caption(band, s("QRLabel2"), {0, 7, directorateWidth, 7}, directorate);
    parts::value(band, s("QRDBText1"), {directorateWidth, 7, 60, 7}, s("Wilaya"), school);
    parts::value(band, s("QRDBText2"), {0, 14, 120, 7}, s("Nom"), school);
    parts::value(band, s("QRDBText3"), {0, 21, 120, 7}, s("Commune"), school);
}

// The ten columns add up to 277 mm, the 297 mm of A4 landscape less two margins of 10. The title
// band prints the Label of Oriont's current row, so that table must stand on the chosen stream
// when the page prints.
void TSC_Etat121::buildStream()
{
    TData1 &d = *Data1;
    Report &page = QuickRep3;
    const QString caption = s("قائمة التلاميذ الموجهين لشعبة");
    page.setTitle(caption);
    page.setPaper(Paper::A4, QPageLayout::Landscape);
    page.setMargins(10, 10, 10, 10);
    page.setFont(parts::font(), 11);
    constexpr qreal wide = 277;

    Band *top = page.addBand(BandType::Title, s("QRBand1"), 50);
    ministry(top, s("مديريـــة التربيـــة"), 40);
    Label *title = parts::caption(top, s("QRLabelTitre"), {0, 26, wide, 9}, caption, 15);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    FieldText *stream = parts::value(top, s("QRDBTextStream"), {0, 35, wide, 8}, s("Label"),
                                     &d.Oriont);
    stream->setFont(parts::font(), 13, true);
    stream->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(top, s("QRLabelAnnee"), {200, 14, 38, 7}, s("السنة الدراسية :"));
    parts::value(top, s("QRDBTextAnnee"), {238, 14, 39, 7}, s("annee"), &d.Societe);

    // Right to left; the headings of two lines are drawn over the columns' own.
    constexpr qreal rankW = 14, nomW = 33, prenomW = 27, bornW = 24, markW = 18, scoreW = 28,
                    originW = 44, wishW = 36, schoolW = 35;
    // The column captions are left empty and the 14 mm band is filled by hand below, because some
    // headings span two columns or split into two levels. The widths used there must stay those of
    // the cells.
    Band *head = page.addBand(BandType::ColumnHeader, s("QRBand2"), 14);
    Band *row = page.addDetail(s("QRBand3"), 7, &d.NootesOr);
    const QString mask = s("0.00");
    // The cells from the list columns; the headings, of one or two lines, drawn here.
    lists::columns(head, 0, row, &d.NootesOr,
                   {{QString(), rankW, s("#")},
                    {QString(), nomW, s("Nom")},
                    {QString(), prenomW, s("Prenom")},
                    {QString(), bornW, s("DateNess")},
                    {QString(), markW, s("M_BEF"), {}, {}, mask},
                    {QString(), markW, s("M_Pass"), {}, {}, mask},
                    {QString(), scoreW, s("ML"), {}, s("QRDBTextGroupe"), mask},
                    {QString(), originW, s("Nom"), {}, s("QRDBTextOrigin"), {}, &d.Societe},
                    {QString(), wishW, s("ChoixEleve1"), {}, s("QRDBTextWish")},
                    {QString(), schoolW, s("Lyce"), {}, s("QRDBTextLyce")}},
                   0);
    // Running left edge of the next heading. Both helpers move it on, so the calls must follow the
    // order of the columns.
    qreal x = 0;
    const auto whole = [&](const char *name, qreal w, const char *text) {
        parts::heading(head, s(name), {x, 0, w, 14}, s(text), 10);
        x += w;
    };
    // Draws a 7 mm heading over the full width and its sub-headings in the 7 mm below. Only the
    // sub-headings advance x, so their widths must add up to w: the marks pass 36 with 18 and 18.
    // Their names take a number from 1, as in QRLabelClasse1 and QRLabelClasse2.
    const auto over = [&](const char *name, qreal w, const char *text,
                          const QList<QPair<qreal, const char *>> &under) {
        parts::heading(head, s(name), {x, 0, w, 7}, s(text), 10);
        int n = 0;
        for (const auto &[width, caption] : under) {
            parts::heading(head, s(name) + QString::number(++n), {x, 7, width, 7}, s(caption),
                           10);
            x += width;
        }
    };
    whole("QRLabelRang", rankW, "الترتيب");
    whole("QRLabelNom", nomW + prenomW, "اللقب");
    whole("QRLabelNess", bornW, "تاريخ الإزدياد");
    over("QRLabelClasse", 2 * markW, "القسم", {{markW, "ش.ت.أ"}, {markW, "القبول"}});
    over("QRLabelMoy", scoreW, "المعدل في مج.", {{scoreW, "المجموعة"}});
    whole("QRLabelOrigin", originW, "المؤسسة الأصلية");
    over("QRLabelWish", wishW, "الرغبة", {{wishW, "الأولى"}});
    whole("QRLabelLyce", schoolW, "مؤسسة الإستقبال");
    // The cast passes over elements that carry no text. The loop must come before the three
    // smaller cells are set, or it would bring them back to 9 points.
    for (Element *cell : row->elements()) {
        if (auto *text = dynamic_cast<TextElement *>(cell))
            text->setFont(parts::font(), 9);
    }
    // Full school and stream names are long: a point smaller.
    for (const char *name : {"QRDBTextOrigin", "QRDBTextWish", "QRDBTextLyce"})
        page.element<TextElement>(s(name))->setFont(parts::font(), 8);
    grades::averagelists::signatureAfterLastLine(page, row, &d.NootesOr, 0);
}

// An empty field hides the score cell and leaves its binding alone; the heading above it stays.
// Any other name shows the cell again and rebinds it to NootesOr, so the same form can be switched
// between streams.
void TSC_Etat121::setStreamScore(const QString &field)
{
    auto *score = QuickRep3.element<FieldText>(s("QRDBTextGroupe"));
    score->setVisible(!field.isEmpty());
    if (!field.isEmpty())
        score->setField(field, &Data1->NootesOr);
}

// The custom sheet and margins are set after setUpPortrait so that they replace its page setup:
// 210 mm less 8 on each side gives the 194 of groupsWidth. The closing call to setGroups looks
// elements up by name and so must follow the creation of all the cells and arrows.
void TSC_Etat121::buildGroups()
{
    TData1 &d = *Data1;
    Report &page = QuickRep1;
    const QString caption = s("قائمة التلاميذ حسب مجموعات التوجيه");
    lists::setUpPortrait(page, caption);
    page.setCustomSize({210, 279});
    page.setMargins(8, 6, 8, 6);

    Band *top = page.addBand(BandType::Title, s("QRBand1"), 56);
    ministry(top, s("مديريــة التربيــة"), 36);
    Label *title = parts::caption(top, s("QRLabelTitre"), {0, 30, groupsWidth, 9}, caption, 15);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label *orientation = parts::caption(top, s("QRLabelOrio"), {0, 39, groupsWidth, 8},
                                        s("التوجيه"), 13);
    orientation->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    parts::caption(top, s("QRLabelAnnee"), {58, 47, 38, 7}, s("السنة الدراسية :"));
    parts::value(top, s("QRDBTextAnnee"), {96, 47, 40, 7}, s("annee"), &d.Societe);

    Band *head = page.addBand(BandType::ColumnHeader, s("QRBand2"), 18);
    Band *row = page.addDetail(s("QRBand3"), 7, &d.Table1);
    const QString mask = s("0.00");
    // The captions start 6 mm down and are 12 high, filling the 18 mm band; the strip above them
    // is kept for the arrows. The score and place cells are named because setGroups rebinds them.
    lists::columns(head, 6, row, &d.Table1,
                   {{s("الرقم"), numberW, s("#")},
                    {s("رمز التلميذ"), codeW, s("Mat")},
                    {s("اللقب"), nomW, s("Nom")},
                    {s("الإسم"), prenomW, s("Prenom")},
                    {s("القسم"), classW, s("Class")},
                    {s("ج.م آداب"), lettersW, s("ML"), {}, s("QRDBTextL"), mask},
                    {s("الرتبة"), placeW, s("NumL"), {}, s("QRDBTextNumL")},
                    {s("ج.م علوم و تكنولوجيا"), sciencesW, s("MS"), {}, s("QRDBTextS"), mask},
                    {s("الرتبة"), placeW, s("NumS"), {}, s("QRDBTextNumS")}},
                   12);
    // The arrows over the pair the list is sorted by.
    Label *letters = parts::caption(head, s("Fleche1"), {scoresX, 0, lettersW + placeW, 6},
                                    s("▼"), 11);
    // Starts where the letters pair ends, at 106.5 + 35 = 141.5 mm, and covers the 52.5 mm of the
    // sciences pair, up to the 194 mm edge.
    Label *sciences = parts::caption(
        head, s("Fleche2"), {scoresX + lettersW + placeW, 0, sciencesW + placeW, 6}, s("▼"), 11);
    for (Label *arrow : {letters, sciences})
        arrow->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    grades::averagelists::signatureAfterLastLine(page, row, &d.Table1, 0);
    setGroups(true, true);
}

// The suffix picks the set of fields: final gives ML, preliminary gives ML2, and likewise for the
// other three. The arrow only shows which order the caller says it used; the rows are not sorted
// here, so the index of Table1 must agree with it.
void TSC_Etat121::setGroups(bool final, bool letters)
{
    TData1 &d = *Data1;
    const char *const suffix = final ? "" : "2";
    const auto field = [&](const char *name) { return s(name) + s(suffix); };
    QuickRep1.element<FieldText>(s("QRDBTextL"))->setField(field("ML"), &d.Table1);
    QuickRep1.element<FieldText>(s("QRDBTextNumL"))->setField(field("NumL"), &d.Table1);
    QuickRep1.element<FieldText>(s("QRDBTextS"))->setField(field("MS"), &d.Table1);
    QuickRep1.element<FieldText>(s("QRDBTextNumS"))->setField(field("NumS"), &d.Table1);
    QuickRep1.setText(s("QRLabelOrio"), final ? s("التوجيه النهائي") : s("التوجيه الأولي"));
    QuickRep1.element(s("Fleche1"))->setVisible(letters);
    QuickRep1.element(s("Fleche2"))->setVisible(!letters);
}

namespace orientation {

void printStreamPupils()
{
    if (!Data1 || !OrChoix1)
        return;
    TData1 &d = *Data1;
    Main1->Desactive();
    db::Table &streams = d.Oriont;
    db::Table &pupils = d.NootesOr;
    // Made before the chooser opens, so a cancelled choice also passes through it. It sets fixed
    // values instead of saved ones and leaves NootesOr closed. The form is declared later and is
    // therefore destroyed first, before the tables change under it.
    const auto back = db::quietGuard([&] {
        d.Table1.setFilter(QString());
        streams.setFilter(QString());
        pupils.close();
        pupils.setMasterSource(nullptr);
        pupils.setIndexFieldNames(s("N_ChoixFinal;Mat"));
        pupils.setFilter(s("Niv=4"));
        pupils.setFiltered(true);
    });
    if (OrChoix1->showModal() != ui::ModalResult::Ok || streams.isEmpty())
        return;
    // Read from the row the chooser left current, before the filter is changed. With 11 the
    // filters become Num=11 on the streams and N_choixfinal=11 on the pupils.
    const int stream = int(streams.field(s("Num")).asInteger());
    TSC_Etat121 form;
    streams.setFilter(s("Num=") + QString::number(stream));
    streams.setFiltered(true);
    pupils.close();
    pupils.setMasterSource(nullptr);
    pupils.setFilter(s("Niv=4 and N_choixfinal=") + QString::number(stream));
    pupils.setFiltered(true);
    QString score;
    // Streams 11 and 12 are ranked and printed on a group score: 11 takes ML with index DXML, 12
    // takes MS with DXMS. For another stream the score stays empty, which hides its cell, and the
    // index is PV.
    if (stream == 11 || stream == 12) {
        // Ordered by the stored score: made again from the marks as they are now.
        groups::recomputeScores(d.Data);
        score = stream == 11 ? s("ML") : s("MS");
        pupils.setIndexName(stream == 11 ? s("DXML") : s("DXMS"));
    } else {
        pupils.setIndexName(s("PV"));
    }
    form.setStreamScore(score);
    // These datasets are opened only if they are not already, and before the pupils, which come
    // last once their filter and index are in place.
    for (db::Dataset *t : std::initializer_list<db::Dataset *>{&d.Orio_Des, &d.Lycees, &d.IMP}) {
        if (!t->isActive())
            t->open();
    }
    pupils.open();
    form.QuickRep3.preview();
}

} // namespace orientation
