// Three sample documents written to PDF: an Arabic list with a table grid, a certificate with a
// photo, a page of charts. The PDFs are checked through pdftotext; set VK_REPORT_SAMPLES to a
// folder to keep them for looking at.
#include "tests/report/Fixture.h"

#include "platform/report/Bidi.h"
#include "platform/report/Output.h"
#include "platform/ui/ScriptedInteraction.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

using namespace report;

namespace reporttest {

namespace {

// A list of pupils with a ruled grid, a running number, the signature after the last line and
// the page number at the foot of every page.
class PupilList : public Report
{
public:
    // Builds the whole layout once; the handler set below adapts it for each record. The handler
    // keeps the table pointer, so the table must outlive the report.
    explicit PupilList(db::Table *pupils)
        : Report("PupilList")
    {
        setTitle("قائمة التلاميذ حسب المعدل");
        setPaper(Paper::A4);
        // Leaves 210 - 8 - 7 = 195 mm of width, the figure that the full-width labels and the
        // columns below add up to.
        setMargins(8, 7, 7, 7);
        setFont("Traditional Arabic", 11);

        Band *title = addBand(BandType::Title, "Title", 34);
        title->addLabel("School", {0, 0, 90, 7}, "متوسطة الأمير عبد القادر")->setFont(
            "Traditional Arabic", 12, true);
        title->addLabel("Year", {0, 8, 90, 7}, "السنة الدراسية : 2024 - 2025");
        // This box covers the one of "Year" on the same row, so the alignment is what keeps the
        // two texts apart.
        title->addSystemData("Date", {0, 8, 195, 7}, SystemData::Kind::Date, "في : ")
            ->setAlignment(Qt::AlignRight);
        Label *caption = title->addLabel("Caption", {0, 16, 195, 10}, title_);
        caption->setFont("Traditional Arabic", 16, true);
        caption->setAlignment(Qt::AlignHCenter);
        caption->setColor(QColor(0, 0, 128));
        title->addLabel("ClassLabel", {0, 27, 90, 7}, "القسم : 1.م.3");

        Band *head = addBand(BandType::ColumnHeader, "Head", 8);
        head->setBackground(QColor(221, 221, 221));
        // The widths sum to 195. The detail cells repeat them by hand as x positions 0, 12, 37,
        // 97, 127, 157 and 177, so a changed width must be changed there too or the grid lines no
        // longer meet.
        const QList<QPair<QString, qreal>> columns = {{"الرقم", 12}, {"رمز التلميذ", 25},
                                                      {"اللقب والإسم", 60},
                                                      {"تاريخ الإزدياد", 30},
                                                      {"المعدل", 30}, {"الفارق", 20},
                                                      {"القسم", 18}};
        qreal x = 0;
        for (const auto &[text, width] : columns) {
            Label *l = head->addLabel("H" + text, {x, 0, width, 8}, text);
            l->setAlignment(Qt::AlignHCenter);
            l->setFont("Traditional Arabic", 10, true);
            l->frame().setAll(true);
            x += width;
        }

        Band *detail = addDetail("Detail", 7, pupils);
        // Captures by reference, which is fine because it is called only while the constructor
        // runs.
        auto cell = [&](TextElement *e) {
            e->frame().setAll(true);
            e->setAlignment(Qt::AlignHCenter);
        };
        cell(detail->addSystemData("No", {0, 0, 12, 7}, SystemData::Kind::RecordNumber));
        cell(detail->addField("Mat", {12, 0, 25, 7}, "Mat"));
        FieldText *name = detail->addField("Nom", {37, 0, 60, 7}, "Nom");
        cell(name);
        // Must follow cell(), which has just centred the name.
        name->setAlignment(Qt::AlignLeft);
        cell(detail->addField("DateNess", {97, 0, 30, 7}, "DateNess"));
        cell(detail->addExpression("Mark", {127, 0, 30, 7}, "'' + MA + ' / 20'"));
        // Gives the distance from 15 with two decimals: a mark of 12.75 prints as -2.25, which the
        // list test looks for.
        Expression *gap = detail->addExpression("Gap", {157, 0, 20, 7}, "MA - 15");
        gap->setMask("0.00");
        cell(gap);
        cell(detail->addLabel("Class", {177, 0, 18, 7}, "1.م.3"));

        // Starts as a page footer and becomes the summary when the last record prints, so the
        // signature follows the last line instead of standing on every page.
        Band *sign = addBand(BandType::PageFooter, "Signature", 30);
        Label *director = sign->addLabel("Director", {0, 8, 60, 8}, "المــــــديــــر");
        Label *place = sign->addLabel("Place", {120, 8, 75, 8}, "حرر بـ : تلمسان في : 12/05/2024");
        // Runs before each line. Locals are captured by value because the handler is called long
        // after the constructor has returned; "this" is needed for recordNumber().
        detail->beforePrint = [=, this](bool &) {
            // With 46 pupils this turns true at record 46. Both branches set the type and the
            // visibility again, so a second run of the report starts from the footer state and not
            // from what the last record left.
            const bool last = recordNumber() >= pupils->recordCount();
            sign->setType(last ? BandType::Summary : BandType::PageFooter);
            director->setVisible(last);
            place->setVisible(last);
        };

        Band *foot = addBand(BandType::PageFooter, "Foot", 8);
        SystemData *page = foot->addSystemData("Page", {0, 0, 40, 7},
                                               SystemData::Kind::PageNumber, "صفحة : ");
        page->setAlignment(Qt::AlignHCenter);
    }

private:
    // Initialised before the constructor's body runs, so the caption can already use it there.
    const QString title_ = "قائمة التلاميذ حسب المعدل";
};

// One certificate per pupil, with the pupil's photo loaded from a folder before each page.
class Certificate : public Report
{
public:
    // The handler below keeps its own copy of the folder name but only a pointer to the table,
    // which must therefore outlive the report.
    Certificate(db::Table *pupils, const QString &photoFolder)
        : Report("Certificate")
    {
        setTitle("شهادة مدرسية");
        setPaper(Paper::A5);
        setMargins(10, 10, 10, 10);
        setFont("Traditional Arabic", 12);
        // A5 less its margins leaves 128 by 190 mm, so a band of 180 fills a page by itself and
        // the boxes below stay within 128.
        Band *page = addDetail("Page", 180, pupils);
        page->setForceNewPage(true);
        page->frame().setAll(true);
        page->frame().width = 0.6;
        Label *head = page->addLabel("Republic", {0, 4, 128, 8},
                                     "الجمهورية الجزائرية الديمقراطية الشعبية");
        head->setAlignment(Qt::AlignHCenter);
        head->setFont("Traditional Arabic", 11, true);
        Label *title = page->addLabel("Title", {0, 20, 128, 14}, "شهادة مدرسية");
        title->setAlignment(Qt::AlignHCenter);
        title->setFont("Traditional Arabic", 22, true);
        Image *photo = page->addImage("Photo", {4, 40, 30, 40});
        photo->frame().setAll(true);
        Memo *body = page->addMemo("Body", {40, 42, 84, 30});
        // The memo may grow with its text. It ends at 72 mm and the name starts at 80, which
        // leaves 8 mm to grow into.
        body->setAutoStretch(true);
        FieldText *name = page->addField("Name", {40, 80, 84, 8}, "Nom");
        name->setFont("Traditional Arabic", 14, true);
        page->addField("Born", {40, 90, 84, 8}, "DateNess");
        page->addLabel("Class", {40, 100, 84, 8}, "القسم : 1.م.3");
        page->addSystemData("Date", {4, 150, 80, 8}, SystemData::Kind::Date,
                            "حرر بتلمسان في : ");
        page->addLabel("Director", {90, 150, 36, 8}, "المــــــديــــر");
        // Runs with the table on the pupil about to be printed, so the photo and the number in the
        // sentence belong to the same record as the bound fields.
        page->beforePrint = [=](bool &) {
            const QString mat = pupils->field("Mat").asString();
            // The result of loading decides whether the image shows: for "A0002" with no A0002.jpg
            // in the folder it is hidden, and the photo of the pupil before cannot appear on this
            // page.
            photo->setVisible(photo->setFileName(photoFolder + "/" + mat + ".jpg"));
            body->setText("يشهد مدير المتوسطة أن التلميذ(ة) المذكور(ة) أدناه مسجل(ة) "
                          "بالمؤسسة خلال السنة الدراسية 2024 - 2025 تحت رقم "
                          + mat + ".");
        };
    }
};

// Statistics: a pie with percentages and a legend, a bar chart with three series, a line
// chart with a dashed series on a fixed axis.
class Statistics : public Report
{
public:
    // Lays out three empty charts; their points come from the handler when the band prints, so no
    // table is needed.
    Statistics()
        : Report("Statistics")
    {
        setTitle("إحصائيات");
        setMargins(10, 10, 10, 10);
        Band *title = addBand(BandType::Title, "Title", 14);
        Label *caption = title->addLabel("Caption", {0, 0, 190, 12}, "إحصائيات نتائج الفصل الأول");
        caption->setFont("Traditional Arabic", 16, true);
        caption->setAlignment(Qt::AlignHCenter);
        // Without a table the band prints once. The line chart ends at 90 + 90 = 180 mm, well
        // inside the 250.
        Band *body = addDetail("Body", 250, nullptr);
        Chart *pie = body->addChart("Pie", {0, 0, 90, 80}, Chart::Kind::Pie);
        pie->setTitle("التوزيع حسب الجنس");
        Chart *bars = body->addChart("Bars", {95, 0, 95, 80}, Chart::Kind::Bar);
        bars->setTitle("النتائج حسب القسم");
        // A fixed scale from 0 to 20 in steps of 2. The highest bar is 9.5 + 3 + 2 * 0.75 = 14, so
        // nothing is cut off.
        bars->setAxisRange(0, 20, 2);
        Chart *lines = body->addChart("Lines", {0, 90, 190, 90}, Chart::Kind::Line);
        lines->setTitle("تطور المعدلات");
        lines->setAxisRange(0, 20, 2);
        lines->setMarks(Chart::Marks::None);
        // Each chart is emptied before it is filled; otherwise a second layout of the same report
        // would add the points again.
        body->beforePrint = [=](bool &) {
            pie->clear();
            pie->addPoint(0, "ذكور", 14);
            pie->addPoint(0, "إناث", 18);
            bars->removeAllSeries();
            bars->addSeries("الفصل الأول");
            bars->addSeries("الفصل الثاني");
            bars->addSeries("الفصل الثالث");
            const QStringList classes = {"1.م.1", "1.م.2", "1.م.3", "2.م.1"};
            // The first argument of addPoint() is the series, in the order they were added: t is
            // the term and c the class, which gives three bars for each of four classes.
            for (int c = 0; c < classes.size(); ++c) {
                for (int t = 0; t < 3; ++t)
                    bars->addPoint(t, classes[c], 9.5 + c + t * 0.75);
            }
            lines->removeAllSeries();
            // Only the first three classes get a line. The series number s is also the index into
            // the names, so both loops must keep the same order.
            for (int s = 0; s < 3; ++s) {
                lines->addSeries(classes[s]);
                for (int t = 0; t < 3; ++t)
                    lines->addPoint(s, QString("ف%1").arg(t + 1), 8 + s * 2 + t);
            }
            // addSeries() returns the new series' number, used here to make its line dashed and to
            // add its points without counting the series before it.
            const int average = lines->addSeries("معدل المؤسسة", Qt::black);
            lines->setSeriesLine(average, 0.8, true);
            for (int t = 0; t < 3; ++t)
                lines->addPoint(average, QString("ف%1").arg(t + 1), 10 + t * 0.5);
        };
    }
};

// Draws a plain head and shoulders, so the tests need no image file. 300 by 400 pixels has the
// same 3:4 shape as the certificate's 30 by 40 mm photo box.
QImage samplePhoto()
{
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(QColor(200, 220, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(230, 190, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(150, 150), 80, 100);
    p.setBrush(QColor(40, 60, 120));
    p.drawRect(40, 280, 220, 120);
    return image;
}

// The text pdftotext finds, in NFKC form and without direction marks.
QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start("pdftotext", {"-layout", pdf, "-"});
    // A timeout gives an empty text, so the caller's searches for expected words fail rather than
    // hang.
    if (!process.waitForFinished(20000))
        return QString();
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // NFKC turns presentation forms back into plain letters, so this text cannot show whether the
    // PDF itself holds them. The test for that reads pdftotext's output directly.
    return withoutBidiMarks(text.normalized(QString::NormalizationForm_KC));
}

class SampleTest : public ReportTest
{
protected:
    // The base class goes first because the tests use its working folder. A skip raised here keeps
    // the test body from running.
    void SetUp() override
    {
        ReportTest::SetUp();
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext is not installed (tools/setup.sh)";
        keep = qEnvironmentVariable("VK_REPORT_SAMPLES");
        if (!keep.isEmpty())
            QDir().mkpath(keep);
    }

    // Exports into the test's working folder and returns that path; the copy for looking at is an
    // extra and does not affect what is checked.
    QString write(Report &report, const QString &name)
    {
        const QString path = work->filePath(name + ".pdf");
        // EXPECT and not ASSERT, since ASSERT returns without a value and this method must return
        // a path.
        EXPECT_TRUE(report.exportPdf(path));
        if (!keep.isEmpty()) {
            // QFile::copy() does not overwrite, so a sample kept from an earlier run has to go
            // first.
            QFile::remove(keep + "/" + name + ".pdf");
            QFile::copy(path, keep + "/" + name + ".pdf");
        }
        return path;
    }

    // Folder for the kept samples; empty when the variable is not set, and then nothing is copied.
    QString keep;
};

} // namespace

TEST_F(SampleTest, ArabicListWithGrid)
{
    // 45 pupils and the one below make 46 lines of 7 mm, 322 mm in all, more than one A4 page can
    // hold.
    addPupils(45, 1);
    addPupil("N0001", "بن عبد الله محمد الأمين", 1, 1, 12.75);
    auto pupils = table("Pupils", "Mat");
    PupilList list(pupils.get());
    // Fixes the date that the report prints, so the result does not depend on the day of the run.
    list.setDate(QDate(2024, 5, 12));
    const QString text = pdfText(write(list, "list"));
    // Stops here on a wrong count, because the checks at the end index the second page directly.
    ASSERT_EQ(list.pageCount(), 2);
    for (const char *expected : {"قائمة التلاميذ حسب المعدل", "متوسطة الأمير عبد القادر",
                                 "السنة الدراسية", "تاريخ الإزدياد", "اللقب والإسم",
                                 "تلميذ 45", "بن عبد الله محمد الأمين", "المــــــديــــر",
                                 "صفحة", "12/05/2024"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected)))
            << expected << "\n" << text.left(3000).toStdString();
    }
    // Marks and differences keep their reading order.
    EXPECT_TRUE(text.contains("12.75 / 20"));
    // 12.75 - 15, with the minus still in front of the number inside a right-to-left line.
    EXPECT_TRUE(text.contains("-2.25"));
    // Page indexes start at 0: the signature stands once on the second and last page, and on the
    // first its labels are hidden and leave no text.
    EXPECT_EQ(list.pageTexts()[1].count("المــــــديــــر"), 1);
    EXPECT_EQ(list.pageTexts()[0].count("المــــــديــــر"), 0);
}

// Copied or searched, the PDF's text is the letters as typed: no presentation forms (the
// lam-alef ligature gives its two letters back) and the file stays whole.
TEST_F(SampleTest, PdfTextIsTheLettersTyped)
{
    Report report("Test");
    Band *band = report.addBand(BandType::Title, "Band", 40);
    const char *texts[] = {"الجمهورية الجزائرية الديمقراطية الشعبية", "ولاية سطيف",
                           "الإجازات و العقوبات", "12.50 / 20"};
    int n = 0;
    for (const char *text : texts) {
        // Rows of 8 mm: the fourth label ends at 32, inside the band's 40.
        band->addLabel(QStringLiteral("L%1").arg(n), {0, 8.0 * n, 150, 8},
                       QString::fromUtf8(text));
        ++n;
    }
    const QString path = write(report, "letters");
    // Not through pdfText(), whose normalization would turn presentation forms into letters and
    // hide the very thing tested.
    QProcess process;
    process.start("pdftotext", {path, "-"});
    ASSERT_TRUE(process.waitForFinished(20000));
    // pdftotext reports damage such as a bad cross-reference table on its error output, so that
    // must stay empty even when the text reads well.
    EXPECT_EQ(process.readAllStandardError(), QByteArray());
    // pdftotext wraps right-to-left runs in its own embedding marks (and moves a colon beside a
    // word, so the texts hold none).
    const QString text = withoutBidiMarks(QString::fromUtf8(process.readAllStandardOutput()));
    for (const char *expected : texts)
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected)))
            << expected << "\n" << text.toStdString();
    // These ranges hold the Arabic presentation forms. The second ends at FEFC, a lam-alef
    // ligature, and so leaves out FEFF, the byte order mark.
    EXPECT_FALSE(std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0xFB50 && c.unicode() <= 0xFDFF)
               || (c.unicode() >= 0xFE70 && c.unicode() <= 0xFEFC);
    })) << text.toStdString();
    QProcess info;
    info.start("pdfinfo", {path});
    ASSERT_TRUE(info.waitForFinished(20000));
    EXPECT_EQ(info.exitCode(), 0);
    EXPECT_EQ(info.readAllStandardError(), QByteArray());
}

TEST_F(SampleTest, CertificateWithPhoto)
{
    addPupil("A0001", "بوزيد سارة", 1, 3, 15);
    addPupil("A0002", "حداد ياسين", 1, 3, 13);
    QDir(work->path()).mkpath("PHOTOS/ELEVES");
    // Only the first pupil gets a file, named by the pupil's number as the report expects; the
    // second covers the case without a photo.
    ASSERT_TRUE(samplePhoto().save(work->filePath("PHOTOS/ELEVES/A0001.jpg"), "JPG"));
    auto pupils = table("Pupils", "Mat");
    Certificate certificate(pupils.get(), work->filePath("PHOTOS/ELEVES"));
    certificate.setDate(QDate(2024, 5, 12));
    const QString text = pdfText(write(certificate, "certificate"));
    ASSERT_EQ(certificate.pageCount(), 2);
    // One page for each pupil, in the size of portrait A5 in millimetres.
    EXPECT_EQ(certificate.pages()[0].size, QSizeF(148, 210));
    int images = 0;
    for (const Page &page : certificate.pages()) {
        for (const PageItem &item : page.items)
            images += item.kind == PageItem::Kind::Image;
    }
    EXPECT_EQ(images, 1); // the second pupil has no photo: the frame stays empty
    for (const char *expected : {"شهادة مدرسية", "بوزيد سارة", "حداد ياسين", "يشهد مدير المتوسطة",
                                 "حرر بتلمسان في", "12/05/2024"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected)))
            << expected << "\n" << text.left(3000).toStdString();
    }
}

TEST_F(SampleTest, ChartsPage)
{
    Statistics statistics;
    const QString text = pdfText(write(statistics, "charts"));
    ASSERT_EQ(statistics.pageCount(), 1);
    EXPECT_TRUE(text.contains("إحصائيات نتائج الفصل الأول")) << text.toStdString();
    int points = 0;
    for (const PageItem &item : statistics.pages()[0].items) {
        // The chart data is read only from items of this kind; texts and other items on the page
        // are passed over.
        if (item.kind == PageItem::Kind::Chart) {
            for (const ChartSeries &s : item.chart->series)
                points += s.points.size();
        }
    }
    // Two pie slices, three bar series of four classes and four lines of three terms: 26. A chart
    // filled twice would give more.
    EXPECT_EQ(points, 2 + 3 * 4 + 4 * 3);
}

TEST_F(SampleTest, PngPagesAndPreviewThroughTheInteractionService)
{
    addPupils(45, 1);
    auto pupils = table("Pupils", "Mat");
    PupilList list(pupils.get());
    // The %1 becomes the page number, counted from 1, and 60 is the resolution in dots per inch.
    ASSERT_TRUE(list.exportPng(work->filePath("list-%1.png"), 60));
    const QImage first(work->filePath("list-1.png"));
    // Millimetres to pixels at 60 dots per inch: 210 gives 496.06, rounded to 496, and 297 gives
    // 701.57, rounded to 702.
    EXPECT_EQ(first.size(), QSize(qRound(210 * 60 / 25.4), qRound(297 * 60 / 25.4)));
    EXPECT_TRUE(QFile::exists(work->filePath("list-2.png")));
    if (!keep.isEmpty())
        list.exportPng(keep + "/list-%1.png", 100);

    ui::ScriptedInteraction script;
    // The answer is set up before preview() asks for it. The report is not handed the script,
    // which must simply exist while the preview runs.
    script.answerPreview();
    list.preview();
    ASSERT_EQ(script.requests().size(), 1);
    // The preview shows the title given by setTitle(), not the name "PupilList" passed to the base
    // class.
    EXPECT_EQ(script.requests()[0].title, "قائمة التلاميذ حسب المعدل");
    EXPECT_EQ(script.requests()[0].pages, list.pageTexts());
    EXPECT_EQ(script.requests()[0].pages.size(), 2);
}

} // namespace reporttest
