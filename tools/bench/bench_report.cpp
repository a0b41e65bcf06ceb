// The report engine: a class list over 1,200 pupils (one group per class, 40 lines a page) and
// 40 one-page certificates with a photo each; layout and PDF output timed apart.
#include "tools/bench/Bench.h"

#include "platform/db/Db.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

using namespace report;

// Fills a small database with made-up pupils and times the report engine on three jobs: a grouped
// list, certificates printed from a dataset, and single documents filled by name. In each job
// prepare() lays out the pages first and writePdf then writes those pages, so the order of the two
// timings matters. The photos are drawn and saved before the certificates are laid out, since the
// certificates and the documents read them back from the files.
constexpr int kPupils = 1200;
// Must divide kPupils exactly: 1200 / 40 gives classes of 30. With 1210 pupils the size would
// still be 30 and the last pupils would fall into a class 41.
constexpr int kClasses = 40;

void createPupils(db::Database &school)
{
    using db::FieldType;
    school.createTable({"Pupils",
                        {{"Mat", FieldType::Alpha, 10},
                         {"Nom", FieldType::Alpha, 30},
                         {"Prenom", FieldType::Alpha, 30},
                         {"NumClass", FieldType::Short},
                         {"DateNess", FieldType::Date},
                         {"MA", FieldType::Number}},
                        {}});
    // One transaction holds all the inserts, so the database does not commit 1,200 times.
    auto transaction = school.transaction();
    for (int i = 0; i < kPupils; ++i) {
        // The values depend on i alone, so each run of the program gets the same pupils. For i =
        // 45: number M00045, class 45 / 30 + 1 = 2, born 15 February 2012, mark 8 + 105 / 10.0 =
        // 18.5. Marks stay between 8.0 and 19.9.
        school.execSql("INSERT INTO Pupils VALUES (:mat, :nom, :prenom, :nc, :born, :ma)",
                       {{"mat", QString("M%1").arg(i, 5, 10, QChar('0'))},
                        {"nom", QString("بن عبد الله %1").arg(i)},
                        {"prenom", QString("محمد الأمين")},
                        {"nc", i / (kPupils / kClasses) + 1},
                        {"born", QDate(2012, 1, 1).addDays(i % 700).toString("yyyy-MM-dd")},
                        {"ma", 8 + (i * 37 % 120) / 10.0}});
    }
    transaction.commit();
}

// A ruled list: title, column heads, a heading and a sum line per class, page numbers.
class ClassList : public Report
{
public:
    // The dataset must come in class order, as the index NumClass;Nom gives it, so that the pupils
    // of a class stand together under one heading.
    explicit ClassList(db::Dataset *pupils)
        : Report("ClassList")
    {
        setMargins(8, 7, 7, 7);
        setFont("Traditional Arabic", 10);
        addBand(BandType::PageHeader, "Head", 8)->addLabel("T", {0, 0, 195, 8},
                                                          "قائمة التلاميذ حسب القسم");
        Band *detail = addDetail("Detail", 6, pupils);
        const QList<QPair<QString, qreal>> cells = {{"Mat", 22}, {"Nom", 60}, {"Prenom", 45},
                                                    {"DateNess", 28}};
        // The record number takes the first 12 units, so the fields start there. Their widths
        // bring x to 167, and the mark ends at 187, inside the 195 of the title.
        qreal x = 12;
        detail->addSystemData("No", {0, 0, 12, 6}, SystemData::Kind::RecordNumber)
            ->frame().setAll(true);
        for (const auto &[field, width] : cells) {
            detail->addField(field, {x, 0, width, 6}, field)->frame().setAll(true);
            x += width;
        }
        FieldText *mark = detail->addField("MA", {x, 0, 20, 6}, "MA");
        mark->setMask("00.00");
        mark->frame().setAll(true);
        Band *group = addGroup("Class", 7, "NumClass");
        group->addExpression("C", {0, 0, 60, 7}, "'القسم : 1.م.' + NumClass");
        Band *footer = group->groupFooter(7);
        Expression *average = footer->addExpression("Avg", {0, 0, 60, 7}, "AVERAGE(MA)");
        // The average starts again with each class, so the footer shows the mean of its own group.
        average->setReset(Expression::Reset::Group);
        average->setMask("00.00");
        addBand(BandType::PageFooter, "Foot", 8)
            ->addSystemData("Page", {0, 0, 40, 8}, SystemData::Kind::PageNumber, "صفحة : ");
    }
};

// One page per pupil: the constructor places the elements once, and beforePrint fills in the photo
// and the sentence for the current record. The report keeps the dataset pointer, so the dataset
// must outlive it.
class Certificate : public Report
{
public:
    Certificate(db::Dataset *pupils, const QString &photos)
        : Report("Certificate")
    {
        setFont("Traditional Arabic", 12);
        Band *page = addDetail("Page", 260, pupils);
        page->setForceNewPage(true);
        page->frame().setAll(true);
        page->addLabel("Title", {0, 10, 190, 14}, "شهادة مدرسية")->setFont("Traditional Arabic",
                                                                         22, true);
        Image *photo = page->addImage("Photo", {5, 40, 30, 40});
        Memo *body = page->addMemo("Body", {45, 40, 140, 30});
        page->addField("Nom", {45, 80, 100, 8}, "Nom");
        page->addField("Born", {45, 90, 100, 8}, "DateNess");
        page->addSystemData("Date", {5, 200, 80, 8}, SystemData::Kind::Date, "في : ");
        // Captured by value on purpose: photos is a reference to a string the caller may build on
        // the spot, as the benchmark does, and it would be gone by the time prepare() runs. The
        // copy keeps the path alive.
        page->beforePrint = [=](bool &) {
            const QString mat = pupils->field("Mat").asString();
            // The result of setFileName decides whether the photo shows. It is set again for each
            // pupil, so one hidden photo does not hide the next.
            photo->setVisible(photo->setFileName(photos + "/" + mat + ".jpg"));
            body->setText("يشهد مدير المتوسطة أن التلميذ(ة) المذكور(ة) أدناه مسجل(ة) بالمؤسسة "
                          "خلال السنة الدراسية 2024 - 2025 تحت رقم " + mat + ".");
        };
    }
};

// The seed changes only the red of the background, and the remainder keeps it between 180 and 239.
// The 300 by 400 pixels have the proportions of the 30 by 40 photo frame.
QImage photo(int seed)
{
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(QColor(180 + seed % 60, 200, 230));
    QPainter p(&image);
    p.setBrush(QColor(230, 190, 160));
    p.drawEllipse(QPoint(150, 150), 80, 100);
    return image;
}

} // namespace

BENCH(report)
{
    const QString folder = bench::scratchFolder() + "/report";
    // mkpath makes the missing parents too, so this creates the report folder that the database
    // opens next.
    QDir().mkpath(folder + "/PHOTOS");
    db::Database school("School", folder);
    school.open();
    createPupils(school);
    db::Table pupils(&school, "Pupils");
    pupils.setName("Pupils");
    pupils.setIndexFieldNames("NumClass;Nom");
    pupils.open();

    ClassList list(&pupils);
    const double listLayout = bench::timeMs([&] { list.prepare(); }, 3);
    // Writes the pages left by the last prepare(), so layout time stays out of this figure.
    const double listPdf = bench::timeMs([&] { writePdf(list.pages(), folder + "/list.pdf"); },
                                         3);
    bench::report("report list layout", listLayout, "ms",
                  QString("%1 pupils, %2 classes, %3 pages")
                      .arg(kPupils).arg(kClasses).arg(list.pageCount()));
    bench::report("report list pdf", listPdf, "ms",
                  QString("%1 KB").arg(QFileInfo(folder + "/list.pdf").size() / 1024));

    // 40 pupils with a photo each: one certificate page per pupil.
    db::Table forty(&school, "Pupils");
    forty.setIndexFieldNames("Mat");
    // Comparing as text works because the numbers are padded to five digits: M00000 to M00039
    // pass, which is forty pupils.
    forty.setFilter("Mat<'M00040'");
    forty.setFiltered(true);
    forty.open();
    // The file is named after Mat, the same name beforePrint builds when it looks for the photo.
    for (forty.first(); !forty.eof(); forty.next())
        photo(forty.recNo()).save(folder + "/PHOTOS/" + forty.field("Mat").asString() + ".jpg");

    Certificate certificates(&forty, folder + "/PHOTOS");
    const double certLayout = bench::timeMs([&] { certificates.prepare(); }, 3);
    const double certPdf = bench::timeMs(
        [&] { writePdf(certificates.pages(), folder + "/certificates.pdf"); }, 3);
    bench::report("report certificates layout", certLayout, "ms",
                  QString("%1 pages with a photo each").arg(certificates.pageCount()));
    bench::report("report certificates pdf", certPdf, "ms",
                  QString("%1 KB").arg(QFileInfo(folder + "/certificates.pdf").size() / 1024));

    // The same 40 pages as 40 documents: a form created, filled by name, written and released
    // for each pupil, as a caller printing one certificate at a time does.
    QList<QPair<QString, QString>> people;
    // The names are read into a list first, so moving through the table is not part of the
    // document times.
    for (forty.first(); !forty.eof(); forty.next())
        people.append({forty.field("Mat").asString(), forty.field("Nom").asString()});
    double layoutMs = 0;
    double pdfMs = 0;
    for (const auto &[mat, name] : people) {
        Report document("Document");
        // With no dataset the band has no record to read from; the name and the photo are set by
        // element name below.
        Band *page = document.addDetail("Page", 260, nullptr);
        page->addLabel("Title", {0, 10, 190, 14}, "شهادة مدرسية");
        page->addLabel("Name", {45, 80, 100, 8});
        page->addImage("Photo", {5, 40, 30, 40});
        // Only the filling and the layout are timed; building the form above is not. The times are
        // added up, so the figure is for all 40 documents, not for one.
        layoutMs += bench::timeMs([&] {
            document.setText("Name", name);
            document.element<Image>("Photo")->setFileName(folder + "/PHOTOS/" + mat + ".jpg");
            document.prepare();
        });
        pdfMs += bench::timeMs(
            [&] { writePdf(document.pages(), folder + "/document-" + mat + ".pdf"); });
    }
    bench::report("report 40 documents layout", layoutMs, "ms",
                  "one page each, photo read from its file");
    bench::report("report 40 documents pdf", pdfMs, "ms", "40 files");
}
