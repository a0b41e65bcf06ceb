/*
 * Checks how reports made of bands over database tables become pages: the order of the texts, page
 * breaks, sums, positions and what callbacks change. Each test inserts rows, builds a Report band
 * by band and reads the result through pageTexts(), pages() or printedBands(). Those calls lay the
 * report out themselves if prepare() has not run; after a change to a report that was already
 * read, the tests call prepare() again. Positions are millimetres on the page, and reports run
 * right to left unless told otherwise, so x = 0 in a band is its right edge.
 */
#include "tests/report/Fixture.h"

#include "platform/db/DataSource.h"
#include "platform/report/Measure.h"
#include "platform/report/Repeat.h"
#include "platform/ui/ScriptedInteraction.h"

#include <QBuffer>

using namespace report;
using reporttest::joined;

namespace reporttest {

namespace {

// Takes the first item whose text matches exactly, so a text printed twice gives its first place.
// The result points into the page's own list and holds only as long as that list does; it is null
// when nothing matches, which callers check before using it.
const PageItem *findText(const Page &page, const QString &text)
{
    for (const PageItem &item : page.items) {
        if (item.kind == PageItem::Kind::Text && item.text == text)
            return &item;
    }
    return nullptr;
}

// The name must match in full, so "ClassHeader" does not also count "ClassHeaderFooter".
int countBands(const QStringList &printed, const QString &name)
{
    return int(printed.count(name));
}

} // namespace

TEST_F(ReportTest, GroupsPrintPerGroupSumsAndStartNewPages)
{
    addPupils(9, 3); // three classes of three; averages 11 .. 19
    // A group breaks when its expression changes from one record to the next, so the order must
    // keep the pupils of a class together.
    auto pupils = table("Pupils", "Niv;NumClass;Mat");
    Report report("List");
    Band *detail = report.addDetail("Detail", 8, pupils.get());
    detail->addField("Nom", {0, 0, 40, 8}, "Nom");
    detail->addField("MA", {50, 0, 20, 8}, "MA")->setMask("00.00");
    Band *group = report.addGroup("ClassHeader", 10, "Pupils.NumClass");
    // Three groups give three pages, so the first group starts on the page already open and leaves
    // no blank one before it.
    group->setForceNewPage(true);
    group->addExpression("ClassNo", {0, 0, 40, 8}, "'القسم ' + NumClass");
    Band *footer = group->groupFooter(10);
    Expression *sum = footer->addExpression("Sum", {0, 0, 30, 8}, "SUM(MA)");
    // Starts again for each class: 11 + 12 + 13 = 36, then 14 + 15 + 16 = 45, then 17 + 18 + 19 =
    // 54.
    sum->setReset(Expression::Reset::Group);
    sum->setMask("00.00");
    footer->addExpression("Count", {40, 0, 20, 8}, "COUNT")->setReset(Expression::Reset::Group);
    // The footer shows the last record of its group, not the first of the next one.
    footer->addField("LastName", {70, 0, 30, 8}, "Nom");
    // Has neither a reset nor a mask, so it goes 36, 81, 135 over the three footers and prints as
    // "36" where the group's own sum prints "36.00".
    Expression *running = footer->addExpression("Running", {110, 0, 20, 8}, "SUM(MA)");

    report.prepare();
    ASSERT_EQ(report.pageCount(), 3);
    EXPECT_EQ(report.pageTexts()[0],
              QStringList({"القسم 1", "تلميذ 1", "11.00", "تلميذ 2", "12.00", "تلميذ 3",
                           "13.00", "36.00", "3", "تلميذ 3", "36"}));
    // The last four texts of a page are its group footer: the sum, the count, the last name and
    // the running sum.
    EXPECT_EQ(joined(report.pageTexts()[1]).section('|', -4),
              "45.00|3|تلميذ 6|81"); // the running sum is never reset
    EXPECT_EQ(joined(report.pageTexts()[2]).section('|', -4), "54.00|3|تلميذ 9|135");
    EXPECT_EQ(running->currentValue().toDouble(), 135);
    EXPECT_EQ(countBands(report.printedBands(), "ClassHeader"), 3);
    // A group's footer is recorded under the name of its header with "Footer" added.
    EXPECT_EQ(countBands(report.printedBands(), "ClassHeaderFooter"), 3);
}

TEST_F(ReportTest, NestedGroupsBreakFromTheOuterOne)
{
    addClass(1, 1, "1.م.1");
    addClass(2, 1, "2.م.1");
    addPupil("A", "أ", 1, 1, 10);
    addPupil("B", "ب", 1, 1, 12);
    // This pupil has another level but the same class number, so the value of the inner group's
    // expression does not change here.
    addPupil("C", "ج", 2, 1, 14);
    auto pupils = table("Pupils", "Niv;NumClass;Mat");
    Report report("List");
    Band *detail = report.addDetail("Detail", 8, pupils.get());
    detail->addField("Nom", {0, 0, 40, 8}, "Nom");
    // Groups nest in the order they are added, the outermost first.
    Band *level = report.addGroup("Level", 8, "Niv");
    level->addExpression("L", {0, 0, 40, 8}, "'م' + Niv");
    level->groupFooter(8)->addExpression("LS", {0, 0, 40, 8}, "SUM(MA)")->setReset(
        Expression::Reset::Group);
    Band *cls = report.addGroup("Class", 8, "NumClass");
    cls->addExpression("C", {0, 0, 40, 8}, "'ق' + NumClass");
    // Footers close from the inside out. The first 22 (10 + 12) is the class's sum and the second
    // is the level's, equal because the level has one class.
    cls->groupFooter(8)->addExpression("CS", {0, 0, 40, 8}, "SUM(MA)")->setReset(
        Expression::Reset::Group);
    // Same class number under another level: the inner group breaks with the outer one.
    EXPECT_EQ(joined(report.pageTexts().value(0)), "م1|ق1|أ|ب|22|22|م2|ق1|ج|14|14");
}

TEST_F(ReportTest, SignaturePrintsOnlyAfterTheLastRecord)
{
    addPupils(100, 1);
    auto pupils = table("Pupils", "Mat");
    Report report("List");
    report.setMargins(10, 10, 10, 10);
    report.addBand(BandType::PageHeader, "Header", 10)->addLabel("H", {0, 0, 50, 8}, "القائمة");
    Band *detail = report.addDetail("Detail", 8, pupils.get());
    detail->addField("Nom", {0, 0, 40, 8}, "Nom");
    // As a page footer the band reserves 30 mm at the foot of each page: 277 - 10 - 30 = 237 mm
    // remain, which is 29 lines of 8 mm.
    Band *signature = report.addBand(BandType::PageFooter, "Signature", 30);
    Label *director = signature->addLabel("Director", {0, 10, 60, 8}, "المــــــديــــر");
    // Runs before each record is placed. On the last one the band turns from a page footer into a
    // summary, so it prints right after the lines and not at the foot of the page. The type and
    // the visibility are set both ways on every record, because they stay as they were left.
    detail->beforePrint = [&](bool &) {
        const bool last = report.recordNumber() >= pupils->recordCount();
        signature->setType(last ? BandType::Summary : BandType::PageFooter);
        director->setVisible(last);
    };

    report.prepare();
    // 29 lines fit above a 30 mm foot; the last page holds the rest and the signature.
    ASSERT_EQ(report.pageCount(), 4);
    // Three full pages take 87 pupils, each page with one heading and 29 names. The foot is
    // reserved there, but its hidden label adds no text.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(report.pageTexts()[i].contains("المــــــديــــر")) << i;
        EXPECT_EQ(report.pageTexts()[i].size(), 1 + 29) << i;
    }
    const Page &last = report.pages()[3];
    const PageItem *sign = findText(last, "المــــــديــــر");
    const PageItem *lastLine = findText(last, "تلميذ 100");
    ASSERT_TRUE(sign && lastLine);
    // The summary band starts where the last line ends, and the label sits 10 mm down inside it.
    EXPECT_NEAR(sign->rect.top(), lastLine->rect.bottom() + 10, 0.01);
    // The band must not print a second time as the footer of the last page.
    EXPECT_EQ(report.pageTexts()[3].count("المــــــديــــر"), 1);
}

TEST_F(ReportTest, SubDetailsNestLevelsClassesPupils)
{
    addLevel(1, "الأولى");
    addLevel(2, "الثانية");
    // This level has no class, so nothing but its own line prints.
    addLevel(3, "الثالثة");
    addClass(1, 1, "1.م.1");
    addClass(1, 2, "1.م.2");
    addClass(2, 1, "2.م.1");
    addPupil("A", "أحمد", 1, 1, 12);
    addPupil("B", "بشير", 1, 2, 14);
    addPupil("C", "كريم", 1, 2, 16);
    auto levels = table("Levels", "Niv");
    // Each link needs a source over the master table. The sources are declared before the tables
    // that follow them, and so outlive them.
    db::DataSource levelSource(levels.get());
    auto classes = std::make_unique<db::Table>(school.get(), "Classes");
    classes->setName("Classes");
    classes->setIndexFieldNames("Niv;NumClass");
    // Limits the classes to those of the current level; the pupils are limited in the same way by
    // level and class below. Moving the master record is what changes the rows a sub-detail
    // prints.
    classes->setMasterSource(&levelSource, "Niv");
    classes->open();
    db::DataSource classSource(classes.get());
    auto pupils = std::make_unique<db::Table>(school.get(), "Pupils");
    pupils->setIndexFieldNames("Niv;NumClass;Nom");
    pupils->setMasterSource(&classSource, "Niv;NumClass");
    pupils->open();

    Report report("Nested");
    Band *level = report.addDetail("Level", 8, levels.get());
    level->addField("Label", {0, 0, 40, 8}, "Label");
    Band *cls = report.addSubDetail("Class", 8, level, classes.get());
    cls->addField("Class", {10, 0, 40, 8}, "Class");
    Band *pupil = report.addSubDetail("Pupil", 8, cls, pupils.get());
    pupil->addField("Nom", {20, 0, 40, 8}, "Nom");
    pupil->header(6)->addLabel("Head", {20, 0, 40, 6}, "اللقب");
    Expression *count = pupil->footer(6)->addExpression("Count", {20, 0, 40, 6}, "COUNT");
    // Counts over the page and not under each class: the first class shows 1 and the second 3, for
    // one pupil plus two.
    count->setReset(Expression::Reset::Page);
    // Ties the count to the pupils' records, since the footer it stands in has no records of its
    // own.
    count->setMaster(pupil);

    EXPECT_EQ(joined(report.pageTexts().value(0)),
              "الأولى|1.م.1|اللقب|أحمد|1|1.م.2|اللقب|بشير|كريم|3|الثانية|2.م.1|الثالثة");
    // A class without pupils prints no pupil header; asked for, it does.
    pupils->setMasterSource(&classSource, "Niv;NumClass");
    // The empty class now prints its header and footer. Its count shows 3 because the page has not
    // changed since the last pupil. The third level still prints no pupil header, as it has no
    // class to print one under.
    pupil->setPrintIfEmpty(true);
    report.prepare();
    EXPECT_EQ(joined(report.pageTexts().value(0)).section('|', -5),
              "الثانية|2.م.1|اللقب|3|الثالثة");
}

TEST_F(ReportTest, SubDetailAggregatesRestartUnderEachMasterRecord)
{
    addClass(1, 1, "1.م.1");
    addClass(1, 2, "1.م.2");
    // The order of the classes puts the empty one, number 2, between two that have pupils, so a
    // total carried over from the first would show.
    addClass(1, 3, "1.م.3");
    addPupil("A", "أحمد", 1, 1, 12);
    addPupil("B", "بشير", 1, 1, 14);
    addPupil("C", "كريم", 1, 3, 16);
    auto classes = table("Classes", "Niv;NumClass");
    db::DataSource classSource(classes.get());
    auto pupils = std::make_unique<db::Table>(school.get(), "Pupils");
    pupils->setIndexFieldNames("Niv;NumClass;Nom");
    pupils->setMasterSource(&classSource, "Niv;NumClass");
    pupils->open();

    Report report("Totals");
    Band *cls = report.addDetail("Class", 8, classes.get());
    cls->addField("Class", {0, 0, 40, 8}, "Class");
    Band *pupil = report.addSubDetail("Pupil", 8, cls, pupils.get());
    // Needed for the class without pupils to print its footer, where both the sum and the count
    // must read 0.
    pupil->setPrintIfEmpty(true);
    pupil->addField("Nom", {10, 0, 40, 8}, "Nom");
    // No group is added to this report. For a sub-detail, a reset by group means a fresh start
    // under each master record, so the lines number 1, 2 and then 1 again.
    pupil->addExpression("Line", {60, 0, 10, 8}, "COUNT")->setReset(Expression::Reset::Group);
    Band *total = pupil->footer(8);
    total->addExpression("Sum", {10, 0, 20, 8}, "SUM(MA)")->setReset(Expression::Reset::Group);
    total->addExpression("Count", {40, 0, 20, 8}, "COUNT")->setReset(Expression::Reset::Group);
    Expression *all = report.addBand(BandType::Summary, "All", 8)
                          ->addExpression("All", {0, 0, 20, 8}, "SUM(Pupils.MA)");
    // The summary stands outside the nested bands, so the sum is told whose records to follow.
    // Without a reset it adds 12 + 14 + 16 = 42 over all the classes.
    all->setMaster(pupil);

    // Each class's lines count from 1 and its total is its own; the grand total runs on.
    EXPECT_EQ(joined(report.pageTexts().value(0)),
              "1.م.1|أحمد|1|بشير|2|26|2|1.م.2|0|0|1.م.3|كريم|1|16|1|42");
}

TEST_F(ReportTest, TwoColumnsFillDownFromTheRight)
{
    addPupils(60, 1);
    auto pupils = table("Pupils", "Mat");
    Report report("Columns");
    report.setMargins(10, 10, 10, 10);
    // The 190 mm between the margins, less the gap of 10, leave two columns of 90 mm.
    report.setColumns(2, 10, ColumnOrder::Down);
    report.addBand(BandType::ColumnHeader, "Head", 7)->addLabel("H", {0, 0, 50, 7}, "اللقب");
    Band *detail = report.addDetail("Detail", 10, pupils.get());
    detail->addField("Nom", {0, 0, 90, 10}, "Nom");

    report.prepare();
    // (277 - 7) / 10 = 27 lines a column, 54 a page.
    ASSERT_EQ(report.pageCount(), 2);
    const Page &first = report.pages()[0];
    // The column header prints once at the head of each column.
    EXPECT_EQ(first.texts().count("اللقب"), 2);
    const PageItem *one = findText(first, "تلميذ 1");
    const PageItem *last = findText(first, "تلميذ 27");
    const PageItem *second = findText(first, "تلميذ 28");
    ASSERT_TRUE(one && last && second);
    // The first column starts at the right margin, 210 - 10 = 200. Its lines begin below the top
    // margin and the header, at 10 + 7 = 17.
    EXPECT_NEAR(one->rect.right(), 200, 0.01);
    EXPECT_NEAR(one->rect.top(), 17, 0.01);
    EXPECT_NEAR(last->rect.top(), 17 + 26 * 10, 0.01);
    // One column and one gap further left: 200 - 90 - 10 = 100.
    EXPECT_NEAR(second->rect.right(), 100, 0.01);
    EXPECT_NEAR(second->rect.top(), 17, 0.01);
    EXPECT_TRUE(findText(report.pages()[1], "تلميذ 55"));
    // Both column headers print even though the six pupils left over fill part of the first column
    // alone.
    EXPECT_EQ(report.pages()[1].texts().size(), 2 + 6);
}

TEST_F(ReportTest, FourColumnsFillAcross)
{
    addPupils(10, 1);
    auto pupils = table("Pupils", "Mat");
    // Both reports read the same open table, so the second one must start again from the first
    // record after the first has run to the end.
    for (Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        Report report("Cards");
        report.setDirection(direction);
        report.setMargins(10, 10, 10, 10);
        // Without a gap the four columns are 190 / 4 = 47.5 mm wide each.
        report.setColumns(4, 0, ColumnOrder::Across);
        Band *detail = report.addDetail("Card", 20, pupils.get());
        detail->frame().setAll(true);
        detail->addField("Nom", {2, 2, 40, 8}, "Nom");
        // A child stays under its card, in the same column.
        detail->addChild("CardFoot", 5)->addField("Mat", {2, 0, 40, 5}, "Mat");

        report.prepare();
        ASSERT_EQ(report.pageCount(), 1);
        const Page &page = report.pages()[0];
        const bool rtl = direction == Qt::RightToLeft;
        for (int i = 1; i <= 10; ++i) {
            const PageItem *card = findText(page, QString("تلميذ %1").arg(i));
            const PageItem *foot = findText(page, QString("P%1").arg(i, 4, 10, QChar('0')));
            ASSERT_TRUE(card && foot) << i;
            // Cards fill a row before the next one starts, and a row is the card plus its child,
            // 20 + 5 = 25 mm. Card 6 is in column 1 of row 1: start is 47.5 + 2 = 49.5, so its
            // right edge is at 150.5 right to left and its left edge at 59.5 left to right, with
            // its top at 10 + 25 + 2 = 37.
            const int column = (i - 1) % 4;
            const int row = (i - 1) / 4;
            const qreal start = column * 47.5 + 2;
            if (rtl)
                EXPECT_NEAR(card->rect.right(), 200 - start, 0.01) << i;
            else
                EXPECT_NEAR(card->rect.left(), 10 + start, 0.01) << i;
            EXPECT_NEAR(card->rect.top(), 10 + row * 25 + 2, 0.01) << i;
            EXPECT_NEAR(foot->rect.top(), 10 + row * 25 + 20, 0.01) << i;
        }
    }
}

TEST_F(ReportTest, BeforePrintHidesBandsAndElements)
{
    addPupils(10, 1); // averages 11 .. 19, 10
    auto pupils = table("Pupils", "Mat");
    Report report("List");
    Band *detail = report.addDetail("Detail", 8, pupils.get());
    detail->addField("Nom", {0, 0, 40, 8}, "Nom");
    Label *star = detail->addLabel("Star", {50, 0, 10, 8}, "*");
    Expression *count = detail->addExpression("Count", {70, 0, 10, 8}, "COUNT");
    // Clearing the flag drops the whole band for this record. Marks of 15 or more are those of
    // pupils 5 to 9, and 18 or more those of 8 and 9. The star is set on each record, since an
    // element keeps the visibility it was last given.
    detail->beforePrint = [&](bool &print) {
        print = pupils->field("MA").asFloat() >= 15;
        star->setVisible(pupils->field("MA").asFloat() >= 18);
    };
    Band *summary = report.addBand(BandType::Summary, "Summary", 8);
    summary->addLabel("Hidden", {0, 0, 40, 8}, "لا يطبع");
    summary->beforePrint = [](bool &print) { print = false; };

    report.prepare();
    EXPECT_EQ(joined(report.pageTexts()[0]),
              "تلميذ 5|1|تلميذ 6|2|تلميذ 7|3|تلميذ 8|*|4|تلميذ 9|*|5");
    EXPECT_EQ(countBands(report.printedBands(), "Detail"), 5);
    // A band refused by its callback is left out of the printed bands, not recorded as empty.
    EXPECT_EQ(countBands(report.printedBands(), "Summary"), 0);
    // The band went through all ten records, while the count beside it took in just the five that
    // printed.
    EXPECT_EQ(detail->recordNumber(), 10);
    EXPECT_EQ(count->currentValue().toInt(), 5);
}

TEST_F(ReportTest, EmptyDatasetPrintsNoPageWhenAsked)
{
    auto pupils = table("Pupils", "Mat");
    Report report("List");
    report.addBand(BandType::Title, "Title", 10)->addLabel("T", {0, 0, 50, 8}, "القائمة");
    report.addDetail("Detail", 8, pupils.get())->addField("Nom", {0, 0, 40, 8}, "Nom");
    report.addBand(BandType::Summary, "Sign", 10)->addLabel("S", {0, 0, 50, 8}, "المدير");
    // By default the headings and the closing band print on their own.
    EXPECT_EQ(report.pageTexts(), QList<QStringList>({{"القائمة", "المدير"}}));
    // Turns off the whole report and not only its detail: the title and the closing band go too,
    // leaving no page at all.
    report.setPrintIfEmpty(false);
    report.prepare();
    EXPECT_EQ(report.pageCount(), 0);
    EXPECT_TRUE(report.printedBands().isEmpty());
    ui::ScriptedInteraction script; // no step: a preview would fail the test
    report.preview();
    // With no page to show, preview() returns without asking the user anything.
    EXPECT_TRUE(script.requests().isEmpty());
}

TEST_F(ReportTest, A3LandscapeHoldsWideLines)
{
    addPupils(80, 1);
    auto pupils = table("Pupils", "Mat");
    Report report("Register");
    report.setPaper(Paper::A3, QPageLayout::Landscape);
    report.setMargins(10, 10, 10, 10);
    Band *detail = report.addDetail("Detail", 7, pupils.get());
    detail->addField("Nom", {0, 0, 40, 7}, "Nom");
    // Reaches from 380 to 400 mm, the full width between the margins of a 420 mm page. It would
    // not fit across an A4 sheet either way up.
    detail->addField("Mat", {380, 0, 20, 7}, "Mat");

    report.prepare();
    // 277 / 7 = 39 lines a page.
    ASSERT_EQ(report.pageCount(), 3);
    EXPECT_EQ(report.pages()[0].size, QSizeF(420, 297));
    const PageItem *mat = findText(report.pages()[0], "P0001");
    ASSERT_TRUE(mat);
    // Mirrored from the right margin, the far end of the cell lands on the left one: 410 - 400 =
    // 10.
    EXPECT_NEAR(mat->rect.left(), 10, 0.01);
    // Two full pages take 78 of the 80 pupils; the last two print two texts each.
    EXPECT_EQ(report.pageTexts()[2].size(), 2 * 2);
}

TEST_F(ReportTest, PageFooterSumsPerPageAndRunning)
{
    addPupils(30, 1); // averages 11..19, 10, repeating
    auto pupils = table("Pupils", "Mat");
    Report report("List");
    report.setMargins(10, 10, 10, 10);
    Band *detail = report.addDetail("Detail", 10, pupils.get());
    detail->addField("Nom", {0, 0, 40, 10}, "Nom");
    Expression *number = detail->addExpression("No", {50, 0, 10, 10}, "COUNT");
    // The numbering starts again at 1 on each page, as the texts of the second page show.
    number->setReset(Expression::Reset::Page);
    Band *footer = report.addBand(BandType::PageFooter, "Foot", 17);
    Expression *pageSum = footer->addExpression("PageSum", {0, 0, 30, 8}, "SUM(Pupils.MA)");
    // The sum starts again only after the footer has printed it: 371.00 for the 26 lines of the
    // first page, then 64.00 for the four on the second.
    pageSum->setReset(Expression::Reset::Page);
    pageSum->setMask("00.00");
    // Never reset, so the second page shows the average of all 30 pupils, 435 / 30 = 14.50, beside
    // a sum of its own four lines.
    Expression *average = footer->addExpression("Avg", {40, 0, 30, 8}, "AVERAGE(MA)");
    average->setMask("00.00");

    report.prepare();
    // 260 / 10 = 26 lines on the first page.
    ASSERT_EQ(report.pageCount(), 2);
    double first = 0;
    for (int i = 1; i <= 26; ++i)
        first += 10 + i % 10;
    double all = first;
    for (int i = 27; i <= 30; ++i)
        all += 10 + i % 10;
    // The footer's two values come last on the page, after the names and line numbers.
    EXPECT_EQ(report.pageTexts()[0].mid(report.pageTexts()[0].size() - 2),
              QStringList({QString::number(first, 'f', 2), QString::number(first / 26, 'f', 2)}));
    EXPECT_EQ(report.pageTexts()[1],
              QStringList({"تلميذ 27", "1", "تلميذ 28", "2", "تلميذ 29", "3", "تلميذ 30", "4",
                           QString::number(all - first, 'f', 2),
                           QString::number(all / 30, 'f', 2)}));
}

TEST_F(ReportTest, FieldMasksAndEmptyFields)
{
    addPupil("A", "أ", 1, 1, 9.5);
    // No mark is given, so the column holds null. The expression that halves it must come out
    // empty as well, not as 0.00.
    addPupil("B", "ب", 1, 1, {});
    addPupil("C", "ج", 1, 1, 0);
    auto pupils = table("Pupils", "Mat");
    Report report("List");
    Band *detail = report.addDetail("Detail", 8, pupils.get());
    detail->addField("Nom", {0, 0, 20, 8}, "Nom");
    detail->addField("MA", {30, 0, 20, 8}, "MA")->setMask("00.00");
    detail->addExpression("Half", {60, 0, 20, 8}, "MA / 2")->setMask("0.00");
    // An empty mark is not a zero: it prints nothing.
    EXPECT_EQ(joined(report.pageTexts()[0]), "أ|09.50|4.75|ب|ج|00.00|0.00");
}

TEST_F(ReportTest, OneRecordPerPageAndTwoPerSheet)
{
    addPupils(5, 1);
    auto pupils = table("Pupils", "Mat");
    Report card("Card");
    Band *page = card.addDetail("Detail", 50, pupils.get());
    // Each record starts a page, but the first uses the one already open, so five pupils make five
    // pages and not six.
    page->setForceNewPage(true);
    page->addField("Nom", {0, 0, 40, 8}, "Nom");
    EXPECT_EQ(card.pageCount(), 5);
    EXPECT_EQ(card.pageTexts()[4], QStringList{"تلميذ 5"});

    Report half("Summons");
    // Two bands of 148.5 mm fill the 297 mm sheet exactly, so they must count as fitting. With
    // margins of 10 mm a sheet would hold just one.
    half.setMargins(0, 0, 0, 0);
    half.addDetail("Detail", 297.0 / 2, pupils.get())->addField("Nom", {0, 0, 40, 8}, "Nom");
    EXPECT_EQ(half.pageCount(), 3);
    EXPECT_EQ(half.pageTexts()[1], QStringList({"تلميذ 3", "تلميذ 4"}));
}

TEST_F(ReportTest, NewPagePerMasterRecordUnderAnEmptyMasterBand)
{
    // A report card: the master band prints nothing, the header of its lines starts each
    // record's page and the page header shows that record.
    addClass(1, 1, "1.م.1");
    addClass(1, 2, "1.م.2");
    addPupil("A", "أحمد", 1, 1, 12);
    addPupil("B", "بشير", 1, 2, 14);
    auto classes = table("Classes", "Niv;NumClass");
    db::DataSource classSource(classes.get());
    auto pupils = std::make_unique<db::Table>(school.get(), "Pupils");
    pupils->setIndexFieldNames("Niv;NumClass;Nom");
    pupils->setMasterSource(&classSource, "Niv;NumClass");
    pupils->open();
    Report report("Cards");
    // The field reads the classes table at the moment a page starts, so the master must already
    // stand on its new record when the break comes.
    report.addBand(BandType::PageHeader, "Head", 8)
        ->addField("Class", {0, 0, 40, 8}, "Class", classes.get());
    // Has no height and no elements; its part is to step through the classes and drive the lines
    // below.
    Band *master = report.addDetail("Master", 0, classes.get());
    Band *lines = report.addSubDetail("Lines", 8, master, pupils.get());
    lines->addField("Nom", {0, 0, 40, 8}, "Nom");
    Band *columns = lines->header(8);
    // The break belongs to the header of the lines because that is the first thing to print for
    // each class. The first class adds no blank page.
    columns->setForceNewPage(true);
    columns->addLabel("Subject", {0, 0, 40, 8}, "المواد");

    EXPECT_EQ(report.pageTexts(), QList<QStringList>({{"1.م.1", "المواد", "أحمد"},
                                                      {"1.م.2", "المواد", "بشير"}}));
}

TEST_F(ReportTest, ImagesShownPerRecordFromAField)
{
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG does not keep exact colours but does keep the size, so the size is what can be compared
    // below.
    photo.save(&buffer, "JPG");
    addPupil("A", "أ", 1, 1, 10, jpeg);
    // Has no photo: the record must print without an image item, and not repeat the picture of the
    // one before.
    addPupil("B", "ب", 1, 1, 10);
    auto pupils = table("Pupils", "Mat");
    Report report("Cards");
    Band *detail = report.addDetail("Detail", 50, pupils.get());
    Image *image = detail->addImage("Photo", {0, 0, 30, 40});
    image->setField("Photo");
    report.prepare();
    QList<QImage> images;
    for (const PageItem &item : report.pages()[0].items) {
        if (item.kind == PageItem::Kind::Image)
            images << item.image;
    }
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].size(), QSize(30, 40));
}

TEST_F(ReportTest, ChartsGetTheirPointsWhileTheReportPrints)
{
    addPupils(12, 3);
    auto pupils = table("Pupils", "Niv;NumClass;Mat");
    // Twelve pupils over three classes make blocks of four: 1 to 4, 5 to 8 and 9 to 12.
    Report report("Stats");
    Band *detail = report.addDetail("Detail", 6, pupils.get());
    detail->addField("Nom", {0, 0, 40, 6}, "Nom");
    Band *group = report.addGroup("Class", 6, "NumClass");
    Band *footer = group->groupFooter(60);
    Chart *bars = footer->addChart("Bars", {0, 0, 120, 60}, Chart::Kind::Bar);
    bars->addSeries("المعدل");
    bars->addSeries("الحد الأدنى");
    bars->addSeries("الحد الأعلى");
    // Runs as each class opens, before its pupils, so the footer's chart holds the points of that
    // class alone.
    group->beforePrint = [&](bool &) { bars->clear(); };
    // The points are added after each record prints and before the group footer does, so the chart
    // is complete when its band is placed.
    detail->afterPrint = [&](bool) {
        const QString name = pupils->field("Nom").asString();
        bars->addPoint(0, name, pupils->field("MA").asFloat());
        bars->addPoint(1, name, 10);
        bars->addPoint(2, name, 20);
    };
    Chart *pie = report.addBand(BandType::Summary, "Summary", 60)
                     ->addChart("Pie", {0, 0, 80, 60}, Chart::Kind::Pie);
    pie->setTitle("التوزيع");
    // Runs once before the layout starts. Clearing first keeps a second layout from adding the
    // same two points again.
    report.beforePrint = [&](bool &) {
        pie->clear();
        pie->addPoint(0, "ذكور", 7);
        pie->addPoint(0, "إناث", 5);
    };

    report.prepare();
    QList<std::shared_ptr<const ChartData>> charts;
    for (const Page &page : report.pages()) {
        for (const PageItem &item : page.items) {
            if (item.kind == PageItem::Kind::Chart)
                charts << item.chart;
        }
    }
    // Three bar charts and a pie. The three come from one chart element, so each printed item must
    // hold its own copy of the data: the clearing for the next class must not empty what is
    // already on a page.
    ASSERT_EQ(charts.size(), 4);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(charts[i]->series.size(), 3);
        for (const ChartSeries &s : charts[i]->series)
            EXPECT_EQ(s.points.size(), 4) << i; // each class's four pupils
    }
    EXPECT_EQ(charts[0]->series[0].points[0].label, "تلميذ 1");
    EXPECT_EQ(charts[2]->series[0].points[0].label, "تلميذ 9");
    EXPECT_EQ(charts[3]->kind, ChartData::Kind::Pie);
    EXPECT_EQ(charts[3]->series[0].points.size(), 2);
    // A chart's title counts among the texts of its page.
    EXPECT_TRUE(report.pageTexts().last().contains("التوزيع"));
}

TEST_F(ReportTest, CompositeReportsFollowEachOther)
{
    addPupils(3, 1);
    auto pupils = table("Pupils", "Mat");
    Report cover("Cover");
    // A detail band without a dataset prints once, which is enough for a cover.
    cover.addDetail("Detail", 10, nullptr)->addLabel("T", {0, 0, 50, 8}, "الغلاف");
    Report list("List");
    list.setPaper(Paper::A4, QPageLayout::Landscape);
    list.addDetail("Detail", 8, pupils.get())->addField("Nom", {0, 0, 40, 8}, "Nom");
    CompositeReport both("الكل");
    both.add(&cover);
    both.add(&list);
    ASSERT_EQ(both.pageCount(), 2);
    EXPECT_EQ(both.pageTexts(),
              QList<QStringList>({{"الغلاف"}, {"تلميذ 1", "تلميذ 2", "تلميذ 3"}}));
    // Each report keeps its own paper inside the composite, so portrait and landscape pages can
    // follow each other.
    EXPECT_EQ(both.pages()[1].size, QSizeF(297, 210));
}

TEST_F(ReportTest, FrameSidesAndHeightsChangePerRecordAndPage)
{
    addPupils(6, 1);
    auto pupils = table("Pupils", "Mat");
    Report report("Grid");
    report.setMargins(10, 10, 10, 10);
    Band *detail = report.addDetail("Detail", 10, pupils.get());
    FieldText *name = detail->addField("Nom", {0, 0, 40, 10}, "Nom");
    name->frame().left = name->frame().right = true;
    // A rule under the last line only, as the staff grid does.
    detail->beforePrint = [&](bool &) {
        // Both sides are set again on each record, because a frame keeps its state: a top rule
        // left on after the first record would repeat on every line.
        name->frame().bottom = report.recordNumber() == pupils->recordCount();
        name->frame().top = report.recordNumber() == 1;
    };
    Band *filler = report.addBand(BandType::Summary, "Filler", 0);
    // The band is created with no height and gets its 30 mm when the page starts, which is before
    // the layout reaches it.
    report.onStartPage = [&] { filler->setHeight(30); };
    filler->addLabel("End", {0, 0, 20, 5}, "ن");

    report.prepare();
    int horizontal = 0;
    int vertical = 0;
    qreal lastBottom = 0;
    for (const PageItem &item : report.pages()[0].items) {
        if (item.kind != PageItem::Kind::Line)
            continue;
        // A frame side prints as a line item with no thickness, so a horizontal one has the same
        // top and bottom. The comparison is relative and unfit for values near zero; the 10 mm
        // margin keeps these well away from it.
        if (qFuzzyCompare(item.rect.top(), item.rect.bottom())) {
            ++horizontal;
            lastBottom = std::max(lastBottom, item.rect.top());
        } else {
            ++vertical;
        }
    }
    // Left and right on each of six records make 12. The two horizontal lines are the top of the
    // first record and the bottom of the last, at 10 + 6 * 10 = 70.
    EXPECT_EQ(vertical, 12);
    EXPECT_EQ(horizontal, 2);
    EXPECT_NEAR(lastBottom, 10 + 6 * 10, 0.01);
    EXPECT_EQ(filler->height(), 30);
    EXPECT_EQ(countBands(report.printedBands(), "Filler"), 1);
}

TEST_F(ReportTest, StretchingCellsGrowTheirLine)
{
    addPupil("A", "اسم طويل جدا يتجاوز عرض الخانة المخصصة له في السطر", 1, 1, 10);
    addPupil("B", "قصير", 1, 1, 10);
    auto pupils = table("Pupils", "Mat");
    Report report("List");
    report.setMargins(10, 10, 10, 10);
    Band *detail = report.addDetail("Detail", 7, pupils.get());
    FieldText *name = detail->addField("Nom", {0, 0, 30, 7}, "Nom");
    // Wrapping breaks the name into lines, and stretching lets the cell, and with it the band,
    // grow to hold them.
    name->setWordWrap(true);
    name->setAutoStretch(true);
    detail->addField("Mat", {40, 0, 10, 7}, "Mat");
    report.prepare();
    const PageItem *b = findText(report.pages()[0], "B");
    ASSERT_TRUE(b);
    EXPECT_GT(b->rect.top(), 10 + 7 * 2); // the first line took two text lines or more
    // Checks just the end of the page, since where the long name breaks depends on the measured
    // font.
    EXPECT_TRUE(joined(report.pageTexts()[0]).endsWith("|قصير|B"));
}

TEST_F(ReportTest, OneTextInCellsOfOtherWidthsAndFontsBreaksForEach)
{
    // The same remark on every record, in three cells: each cell breaks it for its own width
    // and font, record after record.
    const QString remark = "نتائج حسنة يمكنه تحقيق الأفضل بمزيد من العمل والمثابرة";
    addPupils(3, 1);
    auto pupils = table("Pupils", "Mat");
    Report report("Remarks");
    Band *detail = report.addDetail("Detail", 30, pupils.get());
    struct Cell
    {
        qreal x;
        qreal width;
        qreal points;
    };
    // The first two cells share a font and differ in width. The third is almost as wide as the
    // first but set in larger type. A break worked out for one cell and used again for another
    // would therefore show up here.
    const Cell cells[] = {{0, 40, 7.5}, {45, 25, 7.5}, {75, 41, 12}};
    QList<TextElement *> elements;
    for (const Cell &c : cells) {
        Label *label = detail->addLabel(QStringLiteral("R%1").arg(c.x), {c.x, 0, c.width, 10},
                                        remark);
        label->setFont("Traditional Arabic", c.points);
        label->setWordWrap(true);
        label->setAutoStretch(true);
        elements << label;
    }
    report.prepare();
    // The lines are read from the first page only, so the three stretched records must all be on
    // it.
    ASSERT_EQ(report.pageCount(), 1);
    QList<QStringList> expected;
    for (int i = 0; i < 3; ++i) {
        // Breaks the text with the same element font and width as the cell, apart from the report,
        // to get the lines to expect.
        const QStringList lines = wrapText(remark, elements[i]->font(), cells[i].width, true);
        // A remark that fitted on one line would prove nothing about breaking.
        ASSERT_GT(lines.size(), 1) << "cell " << i;
        QStringList all;
        for (int record = 0; record < 3; ++record)
            all += lines;
        expected << all;
    }
    // The cells must really break differently, or mixing them up would go unnoticed.
    EXPECT_NE(expected[0], expected[1]);
    EXPECT_NE(expected[0], expected[2]);
    QList<QStringList> printed(3);
    for (const PageItem &item : report.pages()[0].items) {
        for (int i = 0; i < 3; ++i) {
            // Items carry no element name, so their width tells which cell they came from. 40 and
            // 41 mm are far enough apart for a tolerance of 0.01.
            const bool inCell = qAbs(item.rect.width() - cells[i].width) < 0.01;
            if (item.kind == PageItem::Kind::Text && inCell)
                printed[i] << item.text;
        }
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(printed[i], expected[i]) << "cell " << i;
}

TEST_F(ReportTest, AShortPageAfterAFullOneHoldsOnlyItsOwnItems)
{
    addPupils(3, 1);
    auto pupils = table("Pupils", "Mat");
    Report report("Cards");
    Band *detail = report.addDetail("Detail", 100, pupils.get());
    detail->setForceNewPage(true);
    detail->addField("Nom", {0, 0, 40, 8}, "Nom");
    QList<Label *> extra;
    for (int i = 0; i < 12; ++i) {
        extra << detail->addLabel(QStringLiteral("L%1").arg(i), {50, i * 6.0, 40, 6},
                                  QString::number(i + 1));
    }
    // The second record prints its name alone.
    detail->beforePrint = [&](bool &) {
        // Hides twelve of the thirteen elements on the second record and shows them again on the
        // third.
        for (Label *label : extra)
            label->setVisible(report.recordNumber() != 2);
    };
    report.prepare();
    ASSERT_EQ(report.pageCount(), 3);
    const QList<qsizetype> counts = {report.pages()[0].items.size(),
                                     report.pages()[1].items.size(),
                                     report.pages()[2].items.size()};
    // A name and twelve labels make 13. Items kept from the full first page would raise the count
    // of the second above 1.
    EXPECT_EQ(counts, QList<qsizetype>({13, 1, 13}));
    EXPECT_EQ(report.pageTexts()[1], QStringList{"تلميذ 2"});
    EXPECT_EQ(report.pageTexts()[2].size(), 13);
}

TEST_F(ReportTest, DatasetsNamedForExpressionsAndUnknownNames)
{
    addPupils(2, 1);
    addLevel(1, "الأولى");
    auto pupils = table("Pupils", "Mat");
    auto levels = table("Levels", "Niv");
    Report report("List");
    // Gives the pupils a second name for expressions to use, whatever the table itself is called.
    report.setDataset("Table1", pupils.get());
    Band *detail = report.addDetail("Detail", 8, pupils.get());
    detail->addExpression("Both", {0, 0, 60, 8}, "Table1.Nom + ' - ' + Levels.Label");
    // The levels are not given to setDataset; this field is where the report receives that table.
    // It has a single row and is no band's dataset, so each pupil shows the same label.
    detail->addField("Level", {70, 0, 30, 8}, "Label", levels.get());
    EXPECT_EQ(joined(report.pageTexts().value(0)),
              "تلميذ 1 - الأولى|الأولى|تلميذ 2 - الأولى|الأولى");

    // Adding the expression succeeds. The unknown dataset is reported when the report is prepared.
    Expression *bad = detail->addExpression("Bad", {100, 0, 20, 8}, "Nowhere.Nom");
    EXPECT_THROW(report.prepare(), Error);
    // Now the name has no dataset in front, and a field found in none of them must fail in the
    // same way.
    bad->setExpression("NoSuchField");
    EXPECT_THROW(report.prepare(), Error);
}

} // namespace reporttest

namespace reporttest {

// A total kept with the last line: where it does not fit under that line, the line goes to
// the next page with it (with the headings that open it), instead of the total alone.
TEST_F(ReportTest, AFooterKeptWithTheLastRecordNeverStandsAlone)
{
    enum class Kind { Summary, ListFooter, GroupFooter };
    struct Case
    {
        const char *name;
        Kind kind;
        // Chosen so that the lines fit on one page and the total after them does not. For a
        // summary, 34 * 8 = 272 fits in 277 but 302 does not, while 30 * 8 + 30 = 270 does. For a
        // list, the class line and the headings take 17 mm, so 32 lines reach 273. For a group, 33
        // lines reach 264.
        int pupils;
        bool keep;
        // At 250 mm, the headings and a single line reach 265 and the total no longer fits. Moving
        // that line would leave the headings over nothing, so they go with it.
        qreal masterHeight = 10; // the class line above a list
        // Repeats the headings on a page that continues the list, so they stand above the line
        // that moved there.
        bool repeatHeadings = false;
        int pages = 2;
        QString secondPage; // joined
    };
    // A4 with 10 mm margins: 277 mm of lines of 8 mm, a total of 30 mm.
    const Case cases[] = {
        {"summary alone", Kind::Summary, 34, false, 0, false, 2, "المجموع|34"},
        {"summary kept", Kind::Summary, 34, true, 0, false, 2, "تلميذ 34|المجموع|34"},
        {"summary fits", Kind::Summary, 30, true, 0, false, 1, ""},
        {"list footer alone", Kind::ListFooter, 32, false, 10, false, 2, "المجموع|32"},
        {"list footer kept", Kind::ListFooter, 32, true, 10, false, 2, "تلميذ 32|المجموع|32"},
        {"list footer kept under its headings", Kind::ListFooter, 32, true, 10, true, 2,
         "اللقب|تلميذ 32|المجموع|32"},
        {"the only line takes the list's headings", Kind::ListFooter, 1, true, 250, false, 2,
         "اللقب|تلميذ 1|المجموع|1"},
        {"group footer kept", Kind::GroupFooter, 33, true, 0, false, 2, "تلميذ 33|المجموع|33"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case on an empty database. The tables of the case before were locals of the
        // loop body and are already gone, as they must be before their database is. The
        // framework's own SetUp and TearDown still pair up around these calls.
        TearDown();
        SetUp();
        addPupils(c.pupils, 1);
        auto classes = table("Classes", "Niv;NumClass");
        db::DataSource classSource(classes.get());
        auto pupils = std::make_unique<db::Table>(school.get(), "Pupils");
        pupils->setIndexFieldNames("Niv;NumClass;Mat");
        // Only the list hangs under a class; in the other cases the pupils are the main dataset
        // and all their rows print.
        if (c.kind == Kind::ListFooter)
            pupils->setMasterSource(&classSource, "Niv;NumClass");
        pupils->open();

        Report report("Kept");
        report.setPaper(Paper::A4, QPageLayout::Portrait);
        report.setMargins(10, 10, 10, 10);
        Band *line = nullptr;
        Band *total = nullptr;
        if (c.kind == Kind::ListFooter) {
            Band *cls = report.addDetail("Class", c.masterHeight, classes.get());
            line = report.addSubDetail("Pupil", 8, cls, pupils.get());
            line->header(7)->addLabel("Head", {0, 0, 40, 7}, "اللقب");
            // Called without a height, header() gives back the band made on the line above.
            setRepeatOnNewPage(line->header(), c.repeatHeadings);
            total = line->footer(30);
        } else {
            line = report.addDetail("Pupil", 8, pupils.get());
            if (c.kind == Kind::Summary) {
                total = report.addBand(BandType::Summary, "Total", 30);
            } else {
                // The group has no height and no elements, so it adds nothing above the lines and
                // serves only to carry the footer.
                total = report.addGroup("Class", 0, "Pupils.NumClass")->groupFooter(30);
            }
        }
        line->addField("Nom", {0, 0, 40, 8}, "Nom");
        total->addLabel("Caption", {0, 0, 40, 8}, "المجموع");
        // Follows the lines' records wherever the total stands. It is never reset, so it equals
        // the number of pupils even when the last line moves to another page.
        total->addExpression("Count", {50, 0, 20, 8}, "COUNT")->setMaster(line);
        total->setKeepWithLastRecord(c.keep);

        report.prepare();
        ASSERT_EQ(report.pageCount(), c.pages);
        // The case that fits ends here, as it has no second page to examine.
        if (c.pages < 2)
            continue;
        EXPECT_EQ(joined(report.pageTexts()[1]), c.secondPage);
        // What moved starts at the top of the page, and the total stands under it.
        qreal top = 1e9;
        for (const PageItem &item : report.pages()[1].items)
            top = std::min(top, item.rect.top());
        EXPECT_NEAR(top, 10, 0.01);
        const PageItem *caption = findText(report.pages()[1], "المجموع");
        const PageItem *last = findText(report.pages()[1], QStringLiteral("تلميذ %1")
                                                               .arg(c.pupils));
        ASSERT_TRUE(caption);
        // Null in the cases where the total moves alone; there the expected texts above have
        // already shown that no pupil is on the page.
        if (last)
            EXPECT_NEAR(caption->rect.top(), last->rect.bottom(), 0.01);
        // Nothing is lost or printed twice.
        int lines = 0;
        for (const QStringList &page : report.pageTexts())
            lines += int(std::count_if(page.begin(), page.end(), [](const QString &t) {
                return t.startsWith(QStringLiteral("تلميذ"));
            }));
        // Counts the names over all the pages. A line left behind as well as moved would make one
        // too many, and a line dropped in the move one too few.
        EXPECT_EQ(lines, c.pupils);
    }
}

// A report prints what is stored now: a name another dataset of the program stored since the
// report's datasets read their rows, in its band's own table and in a table it looks names up
// in, single fields of the current row included.
TEST_F(ReportTest, PrintsWhatOtherDatasetsStoredSinceItsDatasetsRead)
{
    addLevel(1, "الأولى");
    addClass(1, 1, "1.1");
    addPupil("P1", "بلخير", 1, 1, 12);
    addPupil("P2", "بوزيد", 1, 1, 14);
    auto names = table("Pupils", "Mat");
    auto classes = table("Classes", "Niv;NumClass");
    // A second table over the pupils that is no band's dataset. Its Section field finds the class
    // name in the classes table by level and class number.
    db::Table lines(school.get(), "Pupils");
    lines.setIndexFieldNames("Mat");
    lines.addLookupField("Section", db::FieldType::Alpha, 20, classes.get(), "Niv;NumClass",
                         "Niv;NumClass", "Class");
    lines.open();
    Report report("List");
    Band *detail = report.addDetail("Detail", 8, names.get());
    detail->addField("Nom", {0, 0, 40, 8}, "Nom");
    Band *title = report.addBand(BandType::Title, "Title", 8);
    // Prints from the current row of that table, so a fresh value has to come through both the row
    // and its lookup. The title prints first although its band is added last.
    title->addField("Class", {0, 0, 40, 8}, "Section", &lines);
    report.prepare();
    // Makes sure the report has read and printed the old names before they change.
    ASSERT_EQ(report.pageTexts().value(0), QStringList({"1.1", "بلخير", "بوزيد"}));

    // Writes through tables of its own, so nothing tells the report's datasets that their rows
    // have changed.
    db::Table file(school.get(), "Pupils");
    file.open();
    ASSERT_TRUE(file.locate("Mat", "P1"));
    file.edit();
    file.field("Nom").setAsString("بلخيري");
    file.post();
    db::Table classFile(school.get(), "Classes");
    classFile.open();
    // No search is needed: the table has one row and opens on it.
    classFile.edit();
    classFile.field("Class").setAsString("1.م.1");
    classFile.post();
    // Laying out again must fetch the rows anew. The unchanged second pupil shows that the order
    // and the other records stay as they were.
    report.prepare();
    EXPECT_EQ(report.pageTexts().value(0), QStringList({"1.م.1", "بلخيري", "بوزيد"}));
}

} // namespace reporttest
