/*
 * Checks the papers printed for pupils who leave or join the school by reading the text items of
 * the previewed pages. The fixture seeds two departures and one admission in level 2, logs in, and
 * leaves Data1->Sorties and Data1->Entrees open. A test puts one of these tables on a row, calls a
 * print function that is given no record, and inspects the pages a scripted preview captured. The
 * tables are shared with the rest of the program, so some tests also check that the filter, the
 * current row and the master link come back as they were.
 */
#include "PupilsTest.h"

#include "pupils/MovementDocuments.h"

namespace {

class MovementDocumentsTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        school->addLevel(2, 2);
        school->addClass(2, 1);
        school->addClass(2, 2);
        school->addSubject(10, 4, {{"NomAr", u("الرياضيات")}});
        const int teacher = school->addStaff({{"Nom", u("بلقاسم")}, {"Prenom", u("علي")}});
        // Only class 1 gets an assignment. Class 2 stays without one so that the notice can be
        // checked with an empty teachers' table.
        school->insert(u("Affect"), {{"NumProf", teacher}, {"Niv", 2}, {"NumClass", 1},
                                     {"NumMat", 10}, {"Order", 1}, {"Groupe", 0}});
        // Number 4 is what NewEts holds in the first departure and DernierEts in the admission, so
        // this one label is expected as the new school on the way out and as the previous school
        // on the way in.
        school->insert(u("Cem"), {{"Num", 4}, {"Label", u("متوسطة الأمير")}});
        // A transfer to another school, and a change of regime in the class without teachers.
        school->insert(u("Sorties"), {{"Mat", u("23/0001")}, {"Niv", 2}, {"NumClass", 1},
                                      {"Nom", u("سعدي")}, {"Prenom", u("كريم")},
                                      {"Resp", u("سعدي محمد")}, {"CinResp", u("123456")},
                                      {"NewEts", 4}, {"Sys", 1}, {"Sys2", 1}, {"Sys0", 0},
                                      {"NumSortie", 1}, {"Dicip", u("حسن")},
                                      {"DateSortie", QDate(2024, 11, 3)}});
        // Unlike the transfer, this row has no NewEts and its Sys0 is not 0. It is also the only
        // one with Latin-script names, which the certificate test relies on.
        school->insert(u("Sorties"), {{"Mat", u("23/0002")}, {"Niv", 2}, {"NumClass", 2},
                                      {"Nom", u("زروقي")}, {"Prenom", u("ليلى")},
                                      {"NomFr", u("ZERROUKI")}, {"PrenomFr", u("LEILA")},
                                      {"Sys", 2}, {"Sys2", 1}, {"Sys0", 1}, {"NumSortie", 2}});
        school->insert(u("Entrees"), {{"Mat", u("23/0009")}, {"Niv", 2}, {"NumClass", 1},
                                      {"Nom", u("وافد")}, {"Prenom", u("سمير")},
                                      {"DernierEts", 4}, {"Sys", 1}, {"Sys0", 0},
                                      {"ObsEntree", u("تحويل الأب")}, {"NumEntree", 5}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        for (db::Table *t : {&Data1->Sorties, &Data1->Entrees}) {
            t->close();
            t->open();
        }
        // Both departures have Niv 2, so the filter hides neither. It gives the tests a known
        // value to find again after printing.
        Data1->Sorties.setFilter(u("Niv=2"));
    }

    // The pages of the one preview run makes.
    static QList<QStringList> printed(const std::function<void()> &run)
    {
        // The script has to exist, with its answer queued, before run opens the preview. When no
        // preview comes, the count check fails and an empty list is returned, so callers assert
        // the number of pages before they index them.
        ui::ScriptedInteraction script;
        script.answerPreview();
        run();
        EXPECT_EQ(script.requests().size(), 1);
        return script.requests().isEmpty() ? QList<QStringList>() : script.requests()[0].pages;
    }

    // Items of a page are joined by one bar and pages by two: {a, b} and {c} give "a|b||c". A
    // search for "caption|value" therefore also proves that the two items are neighbours.
    static QString joined(const QList<QStringList> &pages)
    {
        QStringList all;
        for (const QStringList &p : pages)
            all << p.join(u("|"));
        return all.join(u("||"));
    }

    // Looks for an item equal to the whole caption and returns the one that follows its first
    // occurrence. A caption that is missing or last gives an empty string, which fails against the
    // non-empty values expected here.
    static QString after(const QStringList &page, const QString &caption)
    {
        const qsizetype i = page.indexOf(caption);
        return i >= 0 && i + 1 < page.size() ? page[i + 1] : QString();
    }
};

TEST_F(MovementDocumentsTest, StrikingOffNoticeListsTheTeachersOfTheClass)
{
    // The print functions work on the table's current row, so this locate is what chooses the
    // departure.
    ASSERT_TRUE(Data1->Sorties.locate(u("Mat"), u("23/0001")));
    const auto pages = printed([] { pupils::printMovementNotice(pupils::Movement::Departure); });
    ASSERT_EQ(pages.size(), 1);
    const QString text = joined(pages);
    EXPECT_TRUE(text.contains(u("إعلان عن شطب")));
    EXPECT_TRUE(text.contains(u("تم شطب التلميذ :|سعدي  كريم")));
    EXPECT_TRUE(text.contains(u("الرياضيات")));
    EXPECT_TRUE(text.contains(u("بلقاسم علي")));
    EXPECT_TRUE(text.contains(u("الإمظاء")));
    EXPECT_FALSE(text.contains(u("زروقي")));
    // The register as it was; the assignments follow the classes again.
    EXPECT_EQ(Data1->Sorties.filter(), u("Niv=2"));
    EXPECT_EQ(Data1->Sorties.field(u("Mat")).asString(), u("23/0001"));
    EXPECT_EQ(Data1->affectsCEM.masterSource(), &Data1->S_classes);

    // A class without teaching assignments: the table's heading, no line.
    ASSERT_TRUE(Data1->Sorties.locate(u("Mat"), u("23/0002")));
    const QString empty = joined(
        printed([] { pupils::printMovementNotice(pupils::Movement::Departure); }));
    EXPECT_TRUE(empty.contains(u("المـــادة")));
    // The subject belongs to class 1, printed just before, so finding it here would mean that the
    // earlier class's assignments were still selected.
    EXPECT_FALSE(empty.contains(u("الرياضيات")));
    EXPECT_TRUE(empty.contains(u("المــــــديــــر")));
}

TEST_F(MovementDocumentsTest, ExitAndEntryDocumentsByKind)
{
    struct Case
    {
        const char *mat;
        const char *firstCaption, *first, *secondCaption, *second;
    };
    const Case cases[] = {
        // A change of regime: the regime he leaves, then the one he enters.
        {"23/0002", "الصفة الحالية :", "خارجي", "الصفة الجديدة :", "نصف داخلي"},
        {"23/0001", "المؤسسة الحلية :", "متوسطة الشهيد أحمد زبانة", "المؤسسة الجديدة :",
         "متوسطة الأمير"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(Data1->Sorties.locate(u("Mat"), u(c.mat)));
        const auto pages =
            printed([] { pupils::printMovementDocument(pupils::Movement::Departure); });
        ASSERT_EQ(pages.size(), 1);
        // On a list, count matches whole items: the title must stand twice on the single page,
        // once for each copy.
        EXPECT_EQ(pages[0].count(u("وثيقة الخروج")), 2) << c.mat;
        EXPECT_EQ(after(pages[0], u(c.firstCaption)), u(c.first)) << c.mat;
        EXPECT_EQ(after(pages[0], u(c.secondCaption)), u(c.second)) << c.mat;
        // A missing first caption would give -1 and pass this comparison; the value checks above
        // catch that case.
        EXPECT_TRUE(pages[0].indexOf(u(c.firstCaption)) < pages[0].indexOf(u(c.secondCaption)));
    }
    // The entry document of a transfer: the previous school, then this one.
    const auto entry = printed([] { pupils::printMovementDocument(pupils::Movement::Admission); });
    ASSERT_EQ(entry.size(), 1);
    EXPECT_EQ(entry[0].count(u("وثيقة الدخول")), 2);
    EXPECT_EQ(after(entry[0], u("المؤسسة السابقة :")), u("متوسطة الأمير"));
    EXPECT_EQ(after(entry[0], u("المؤسسة الحالية :")), u("متوسطة الشهيد أحمد زبانة"));
    EXPECT_EQ(after(entry[0], u("رقم الدخول")), u("5"));
}

// Departures stored by an older version without their row number (the demo school's, or an
// import's): from the next start each document prints the departure chosen.
TEST_F(MovementDocumentsTest, DeparturesStoredWithoutTheirNumberPrintTheOneChosen)
{
    db::Database &db = school->database();
    // The names are collected first and the query goes out of scope before the drops, so the
    // schema is not changed while sqlite_master is being read.
    QStringList triggers;
    {
        db::Query q(&db, u("select name from sqlite_master where type = 'trigger' "
                           "and tbl_name = 'Sorties'"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            triggers << q.field(u("name")).asString();
    }
    for (const QString &trigger : triggers)
        db.execSql(u("drop trigger \"%1\"").arg(trigger));
    // With the triggers gone, none can react to this update. Both departures now share a null NL,
    // which can no longer tell one from the other.
    db.execSql(u("update Sorties set NL = null"));
    // Closing and logging in again on the same database plays the next start of the program. The
    // tables are then reopened and filtered as in SetUp.
    closeProgram();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    for (db::Table *table : {&Data1->Sorties, &Data1->Entrees}) {
        table->close();
        table->open();
    }
    Data1->Sorties.setFilter(u("Niv=2"));
    ASSERT_TRUE(Data1->Sorties.locate(u("Mat"), u("23/0002")));
    const auto pages = printed([] { pupils::printMovementDocument(pupils::Movement::Departure); });
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(after(pages[0], u("الصفة الحالية :")), u("خارجي"));
    EXPECT_TRUE(joined(pages).contains(u("زروقي")));
    // The other departure was stored first, so its name would show up if the print took the first
    // row or every row.
    EXPECT_FALSE(joined(pages).contains(u("سعدي")));
}

TEST_F(MovementDocumentsTest, TransferCertificateTwiceAndItsLatinName)
{
    ASSERT_TRUE(Data1->Sorties.locate(u("Mat"), u("23/0001")));
    auto pages = printed([] { pupils::printTransferCertificate(); });
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].count(u("شهادة الإنتقال")), 2);
    EXPECT_EQ(pages[0].count(u("سعدي  كريم")), 2);
    EXPECT_EQ(pages[0].count(u("حسن")), 2);
    // No Latin-script name: the line is printed empty.
    EXPECT_EQ(pages[0].count(u("الكتابة السابقة للإسم و اللقب :")), 2);
    EXPECT_FALSE(joined(pages).contains(u("ZERROUKI")));
    // Two empty names joined by the usual two spaces would leave an item of blanks after the
    // caption; the line must not contain that.
    EXPECT_FALSE(joined(pages).contains(u("الكتابة السابقة للإسم و اللقب :|  ")));
    ASSERT_TRUE(Data1->Sorties.locate(u("Mat"), u("23/0002")));
    pages = printed([] { pupils::printTransferCertificate(); });
    EXPECT_EQ(pages[0].count(u("ZERROUKI  LEILA")), 2);
}

TEST_F(MovementDocumentsTest, TransferCardCopiesFillTheirOwnPart)
{
    ASSERT_TRUE(Data1->Sorties.locate(u("Mat"), u("23/0001")));
    const QString departure =
        joined(printed([] { pupils::printTransferCard(pupils::Movement::Departure); }));
    EXPECT_TRUE(departure.contains(u("بطاقة تحويل")));
    EXPECT_TRUE(departure.contains(u("سعدي محمد")));
    EXPECT_TRUE(departure.contains(u("123456")));
    EXPECT_TRUE(departure.contains(u("كريم")));
    // The school record's year label, second year first.
    EXPECT_TRUE(departure.contains(u("2025-2024")));
    EXPECT_TRUE(departure.contains(u("مدير المؤسسة المستقبلة")));
    EXPECT_FALSE(departure.contains(u("مدير المؤسسة الأصلية")));

    const QString admission =
        joined(printed([] { pupils::printTransferCard(pupils::Movement::Admission); }));
    EXPECT_TRUE(admission.contains(u("وافد  سمير")));
    EXPECT_TRUE(admission.contains(u("تحويل الأب")));
    EXPECT_TRUE(admission.contains(u("مدير المؤسسة الأصلية")));
    // This number is stored only with the departure, so the admission's card must not show it.
    EXPECT_FALSE(admission.contains(u("123456")));

    const QString commitment = joined(printed([] { pupils::printRegistrationCommitment(); }));
    EXPECT_TRUE(commitment.contains(u("تعهد بالتسجيل")));
    // Here count runs on the joined text and finds substrings, so the school's name may occur once
    // in the whole document, even inside a longer item.
    EXPECT_EQ(commitment.count(u("متوسطة الأمير")), 1);
    EXPECT_TRUE(commitment.contains(u("خارجي")));
}

TEST_F(MovementDocumentsTest, AnAdmissionWithoutCodePrintsAlone)
{
    // Two admissions not yet registered: neither has a code.
    school->insert(u("Entrees"), {{"Niv", 2}, {"NumClass", 1}, {"Nom", u("بوعلام")},
                                  {"Prenom", u("رضا")}, {"DernierEts", 4}, {"NumEntree", 6}});
    // Both new rows leave Mat out, so a selection by code could not separate them; NumEntree 6 and
    // 7 can.
    school->insert(u("Entrees"), {{"Niv", 2}, {"NumClass", 2}, {"Nom", u("حمودي")},
                                  {"Prenom", u("نسيم")}, {"DernierEts", 4}, {"NumEntree", 7}});
    db::Table &rows = Data1->Entrees;
    // The rows were inserted directly into the database after the table was opened, so it is
    // reopened before the locate.
    rows.close();
    rows.open();
    ASSERT_TRUE(rows.locate(u("NumEntree"), 6));
    const int before = rows.recordCount();
    const QString text =
        joined(printed([] { pupils::printMovementDocument(pupils::Movement::Admission); }));
    EXPECT_TRUE(text.contains(u("بوعلام")));
    EXPECT_FALSE(text.contains(u("حمودي")));
    // The admission that does have a code must stay out as well.
    EXPECT_FALSE(text.contains(u("وافد")));
    // The register is given back whole, on the row printed.
    EXPECT_EQ(rows.recordCount(), before);
    EXPECT_EQ(rows.field(u("NumEntree")).asInteger(), 6);
}

} // namespace
