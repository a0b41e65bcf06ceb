/*
 * Tests main->Desactive(), which brings the shared data module Data1 back to a known state after a
 * window has used it, and shell::storePrintDate(), which stores the print date. disturb() changes
 * filters, links, indexes, open tables and handlers and leaves records half typed; expectNeutral()
 * then checks what Desactive() must have put back, so the two have to be kept in step. Pending
 * records must be stored before their tables are closed or linked elsewhere. A refused pupil
 * record stops the command with an exception, while a refused print date is only told in a message
 * and the rest goes on.
 */
#include "ShellTest.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/PrintDate.h"

#include <QDate>

namespace {

// Holds one class with two pupils, who have one results sheet and one grade line each, and one
// teacher. With two pupils, a grade table that has lost its link to the current pupil shows two
// rows instead of one.
class DesactiveTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        school->addLevel(1, 1);
        school->addClass(1, 1);
        mat = school->addPupil();
        other = school->addPupil();
        school->addResultsSheet(mat);
        school->addResultsSheet(other);
        school->addGradeLine(mat, 10);
        school->addGradeLine(other, 10);
        teacher = school->addStaff();
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    // What a window does to the data module for its own use.
    void disturb()
    {
        TData1 &d = *Data1;
        d.Notes.setFilter(QStringLiteral("Niv=3"));
        // The link on Mat is dropped before the index is replaced by one that does not contain
        // Mat.
        d.Note_Lig.setMasterSource(nullptr);
        d.Note_Lig.setIndexFieldNames(QStringLiteral("Niv;NumClass"));
        d.Note_Lig.setFilter(QStringLiteral("Matiere=20"));
        d.Notes.setMasterSource(&d.S_classes, QStringLiteral("Niv"));
        d.affectsCEM.setFilter(QString());
        d.affectsCEM.setMasterSource(nullptr);
        d.matieres.setFilter(QStringLiteral("NumMat=10"));
        d.Personnels.setFilter(QStringLiteral("Nature=1"));
        d.Pers.setFilter(QStringLiteral("Nature=2"));
        d.Table1.setFilter(QStringLiteral("Niv=4"));
        // Opened because expectNeutral() wants it closed; the same goes for Avis, Personns00 and
        // Affects00 below.
        d.Matieres00.open();
        d.AbsEleves.setMasterSource(nullptr);
        d.AbsEleves.open();
        d.Avis.open();
        d.Matieres2.setFilter(QStringLiteral("NumMat=10"));
        d.Matieres2.setMasterSource(&d.S_classes, QStringLiteral("Niv"));
        d.Divs2.setFilter(QStringLiteral("Niv=2"));
        d.Oriont.setFilter(QStringLiteral("Num=1"));
        d.Personns00.open();
        d.Affects00.open();
        d.Sum_Notes.setMasterSource(nullptr);
        // Unlinked and opened, so Desactive() has two things to undo on each: close the table and
        // link it to the pupils again.
        for (db::Dataset *dataset : {&d.Diciplin, &d.Sante}) {
            dataset->setMasterSource(nullptr);
            dataset->open();
        }
        // A braced list in a range-for needs a single element type, hence the casts to
        // db::Dataset. The two tables in the loop above share a type and need none.
        for (db::Dataset *dataset : {static_cast<db::Dataset *>(&d.eleves),
                                     static_cast<db::Dataset *>(&d.classes),
                                     static_cast<db::Dataset *>(&d.Divs),
                                     static_cast<db::Dataset *>(&d.Notes),
                                     static_cast<db::Dataset *>(&d.affectsCEM),
                                     static_cast<db::Dataset *>(&d.Personnels)}) {
            // Every handler set here adds to the same counter, so one survivor is enough to make
            // it move. The locate calls further down can already run some of them, which is why a
            // test must zero the counter before measuring.
            dataset->afterScroll = [this](db::Dataset &) { ++hooked; };
        }
        for (const char *name : {"Ness", "Bourse", "VieParents", "Pauvre"})
            d.eleves.field(QString::fromUtf8(name)).onChange = [this](db::Field &) { ++hooked; };
        d.Personnels.field(QStringLiteral("Ness")).onChange = [this](db::Field &) { ++hooked; };
        d.matieres.field(QStringLiteral("resp")).onChange = [this](db::Field &) { ++hooked; };
        for (db::DataSource *source : {&d.S_Eleves, &d.S_Personnels, &d.S_Sorties, &d.S_Sante})
            source->onStateChange = [this](db::DataSource &) { ++hooked; };
        // A class's room changed in a window and not yet stored.
        ASSERT_TRUE(d.Divs.locate(QStringLiteral("Niv"), 1));
        ASSERT_TRUE(d.classes.locate(QStringLiteral("NumClass"), 1));
        // Left in edit mode on purpose: Desactive() has to store the room, not drop it.
        d.classes.edit();
        d.classes.field(QStringLiteral("Salle")).setValue(QStringLiteral("B12"));
        // A staff absence typed and not yet stored.
        d.Personnels.setFilter(QString());
        // Neither new row below is given a Mat, yet the tests look for both under the teacher's
        // number, so the staff cursor must stand on the teacher before they are appended.
        ASSERT_TRUE(d.Personnels.locate(QStringLiteral("Mat"), teacher));
        d.Absences.append();
        d.Absences.field(QStringLiteral("Debut")).setValue(QDate(2024, 10, 3));
        d.Retards.append();
        d.Retards.field(QStringLiteral("DRetard")).setValue(QDate(2024, 10, 4));
        // This change is posted, unlike the ones above, so 2020-01-01 is the stored date that
        // Desactive() replaces with today's, or that stays when the write is refused.
        d.IMP.edit();
        d.IMP.field(QStringLiteral("DateImp")).setValue(QDate(2020, 1, 1));
        d.IMP.post();
    }

    // The default is today's date, worked out at each call. The test whose print date is refused
    // passes 2020-01-01 instead, the date disturb() stored.
    void expectNeutral(const QDate &printDate = QDate::currentDate())
    {
        TData1 &d = *Data1;
        EXPECT_EQ(d.IMP.field(QStringLiteral("DateImp")).asDate(), printDate);
        EXPECT_EQ(d.Notes.filter(), QString());
        EXPECT_EQ(d.Note_Lig.filter(), QString());
        EXPECT_EQ(d.Note_Lig.masterSource(), &d.S_Notes);
        EXPECT_EQ(d.Note_Lig.masterFields(), QStringLiteral("Mat"));
        // Mat, the field of the link to S_Notes, leads the index, so link and index have to be
        // restored together.
        EXPECT_EQ(d.Note_Lig.indexFieldNames(), QStringLiteral("Mat;Niv;NumClass;Order;Matiere"));
        EXPECT_EQ(d.Notes.masterSource(), &d.S_Eleves);
        EXPECT_EQ(d.Notes.masterFields(), QStringLiteral("Mat;Niv"));
        EXPECT_EQ(d.Notes.indexFieldNames(), QStringLiteral("Mat;Niv"));
        EXPECT_TRUE(d.Notes.isActive());
        EXPECT_TRUE(d.Note_Lig.isActive());
        // The neutral filter of this table is not an empty one, so clearing every filter alike
        // would be wrong.
        EXPECT_EQ(d.affectsCEM.filter(), QStringLiteral("Niv<90"));
        EXPECT_EQ(d.affectsCEM.masterSource(), &d.S_classes);
        EXPECT_EQ(d.affectsCEM.indexFieldNames(), QStringLiteral("Niv;NumClass;NumMat"));
        for (db::Dataset *dataset : {static_cast<db::Dataset *>(&d.matieres),
                                     static_cast<db::Dataset *>(&d.Matieres2),
                                     static_cast<db::Dataset *>(&d.Personnels),
                                     static_cast<db::Dataset *>(&d.Pers),
                                     static_cast<db::Dataset *>(&d.Divs2),
                                     static_cast<db::Dataset *>(&d.Table1),
                                     static_cast<db::Dataset *>(&d.Oriont)}) {
            // The name is added to the failure text because one line checks seven tables.
            EXPECT_EQ(dataset->filter(), QString()) << dataset->name().toStdString();
        }
        EXPECT_EQ(d.Personnels.masterSource(), nullptr);
        EXPECT_EQ(d.matieres.masterSource(), nullptr);
        EXPECT_EQ(d.Matieres2.masterSource(), nullptr);
        EXPECT_EQ(d.Sum_Notes.masterSource(), &d.S_Eleves);
        // Naming the list type here does the work of the casts used in the other loops.
        for (db::Dataset *dataset : std::initializer_list<db::Dataset *>{
                 &d.Matieres00, &d.Personns00, &d.Affects00, &d.Avis})
            EXPECT_FALSE(dataset->isActive()) << dataset->name().toStdString();
        for (db::Dataset *dataset : {&d.AbsEleves, &d.Diciplin, &d.Sante}) {
            EXPECT_FALSE(dataset->isActive()) << dataset->name().toStdString();
            // Closed but linked to the pupils again, so that opening one later shows the current
            // pupil's records and not those of a departure.
            EXPECT_EQ(dataset->masterSource(), &d.S_Eleves) << dataset->name().toStdString();
        }
        for (db::Dataset *dataset : {static_cast<db::Dataset *>(&d.eleves),
                                     static_cast<db::Dataset *>(&d.classes),
                                     static_cast<db::Dataset *>(&d.Divs),
                                     static_cast<db::Dataset *>(&d.Notes),
                                     static_cast<db::Dataset *>(&d.affectsCEM),
                                     static_cast<db::Dataset *>(&d.Personnels)}) {
            EXPECT_FALSE(dataset->afterScroll) << dataset->name().toStdString();
        }
        for (const char *name : {"Ness", "Bourse", "VieParents", "Pauvre"})
            EXPECT_FALSE(d.eleves.field(QString::fromUtf8(name)).onChange) << name;
        EXPECT_FALSE(d.Personnels.field(QStringLiteral("Ness")).onChange);
        EXPECT_FALSE(d.matieres.field(QStringLiteral("resp")).onChange);
        for (db::DataSource *source : {&d.S_Eleves, &d.S_Personnels, &d.S_Sorties, &d.S_Sante})
            EXPECT_FALSE(source->onStateChange);
        // Pupils keep what the menu commands give them.
        EXPECT_EQ(d.eleves.filter(), QStringLiteral("GROUPE<>100"));
    }

    // Pupils are keyed by text and staff by a whole number, so the two kinds of key are not
    // interchangeable in the lookups.
    QString mat;
    QString other;
    int teacher = 0;
    int hooked = 0;
};

TEST_F(DesactiveTest, PutsBackWhatAWindowChanged)
{
    disturb();
    main->Desactive();
    expectNeutral();
    // The pending staff absence and lateness, and the class being edited, were stored.
    EXPECT_FALSE(Data1->Absences.isEditing());
    // Exactly one row: the pending absence was stored, and stored once.
    EXPECT_EQ(school->count(QStringLiteral("Absences"), {{"Mat", teacher}}), 1);
    EXPECT_FALSE(Data1->Retards.isEditing());
    EXPECT_EQ(school->count(QStringLiteral("Retards"), {{"Mat", teacher}}), 1);
    EXPECT_FALSE(Data1->classes.isEditing());
    EXPECT_EQ(school->value(QStringLiteral("Classes"), QStringLiteral("Salle"),
                            {{"Niv", 1}, {"Numclass", 1}}),
              QStringLiteral("B12"));

    // Moving now runs none of the window's handlers.
    hooked = 0;
    // These moves would run the afterScroll handlers that disturb() put on the pupils and classes,
    // had they been left in place.
    Data1->eleves.first();
    Data1->eleves.next();
    Data1->classes.first();
    EXPECT_EQ(hooked, 0);
}

// The departures window's view: the pupil's records follow the departure chosen, here of
// `other`, while the pupil list stays on `mat`.
void followDeparture(TData1 &d, const QString &pupil)
{
    // The link fields are passed back unchanged, so only the master moves from the pupils to the
    // departures.
    for (db::Dataset *dataset : {&d.AbsEleves, &d.Diciplin, &d.Sante})
        dataset->setMasterSource(&d.S_Sorties, dataset->masterFields());
    // The tests insert the departure straight into the table, so a cursor that is already open
    // must be read again or the locate below would miss it.
    if (d.Sorties.isActive())
        d.Sorties.refresh();
    else
        d.Sorties.open();
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(d.Sorties.locate(QStringLiteral("Mat"), pupil));
    // Opened once the departure is current. AbsEleves is linked to the departures too but stays
    // closed.
    d.Sante.open();
    d.Diciplin.open();
}

// What the departures window shows of its pupil, typed and not yet stored when a command runs.
TEST_F(DesactiveTest, ADeparturesRecordsBeingTypedAreStoredBeforeTheirTablesClose)
{
    TData1 &d = *Data1;
    school->insert(QStringLiteral("Sorties"), {{"Mat", other}});
    ASSERT_TRUE(d.Divs.locate(QStringLiteral("Niv"), 1));
    ASSERT_TRUE(d.classes.locate(QStringLiteral("NumClass"), 1));
    // The pupil list stands on `mat` and the departure on `other`. If Desactive() linked the
    // tables back to the pupils before posting, the records would risk going to the wrong pupil,
    // which the two zero counts at the end rule out.
    ASSERT_TRUE(d.eleves.locate(QStringLiteral("Mat"), mat));
    followDeparture(d, other);
    d.Sante.append();
    d.Sante.field(QStringLiteral("Sante")).setAsString(QStringLiteral("حساسية من الغبار"));
    d.Diciplin.append();
    d.Diciplin.field(QStringLiteral("Cose")).setAsString(QStringLiteral("تأخر متكرر"));
    main->Desactive();
    expectNeutral();
    EXPECT_EQ(school->value(QStringLiteral("Sante"), QStringLiteral("Sante"), {{"Mat", other}}),
              QStringLiteral("حساسية من الغبار"));
    EXPECT_EQ(school->value(QStringLiteral("Diciplin"), QStringLiteral("Cose"), {{"Mat", other}}),
              QStringLiteral("تأخر متكرر"));
    EXPECT_EQ(school->count(QStringLiteral("Sante"), {{"Mat", mat}}), 0);
    EXPECT_EQ(school->count(QStringLiteral("Diciplin"), {{"Mat", mat}}), 0);
}

// A record the data layer refuses stays as typed, for the refusal to be told and the command
// stopped, instead of being dropped with its table.
TEST_F(DesactiveTest, ARefusedDeparturesRecordIsKeptAsTyped)
{
    TData1 &d = *Data1;
    school->insert(QStringLiteral("Sorties"), {{"Mat", other}});
    followDeparture(d, other);
    d.Sante.append();
    d.Sante.field(QStringLiteral("Sante")).setAsString(QStringLiteral("ربو"));
    // Stands in for a failing disk: the exception comes before anything is written.
    d.Sante.beforePost = [](db::Dataset &) { throw db::Error(QStringLiteral("disk I/O error")); };
    EXPECT_THROW(main->Desactive(), db::Error);
    d.Sante.beforePost = nullptr;
    // Still editing means that the table was neither closed nor its record cancelled when the
    // exception left Desactive().
    ASSERT_TRUE(d.Sante.isEditing());
    EXPECT_EQ(d.Sante.field(QStringLiteral("Sante")).asString(), QStringLiteral("ربو"));
    EXPECT_EQ(school->count(QStringLiteral("Sante")), 0);
    // With the hook gone the very same record can be posted, and it must still belong to `other`,
    // the pupil of the departure.
    d.Sante.post();
    EXPECT_EQ(school->value(QStringLiteral("Sante"), QStringLiteral("Sante"), {{"Mat", other}}),
              QStringLiteral("ربو"));
}

TEST_F(DesactiveTest, TwiceIsOnce)
{
    disturb();
    main->Desactive();
    // The second call finds nothing pending, so the absence count must stay at 1 and the restored
    // state must not change.
    main->Desactive();
    expectNeutral();
    EXPECT_EQ(school->count(QStringLiteral("Absences"), {{"Mat", teacher}}), 1);
}

// A print date that cannot be stored is said; the one stored before stays and the rest is put
// back all the same.
TEST_F(DesactiveTest, AFailedPrintDateStopsNothing)
{
    disturb();
    // Set after disturb(), which posts IMP itself and would fail on this hook.
    Data1->IMP.beforePost = [](db::Dataset &) {
        throw db::Error(QStringLiteral("disk I/O error"));
    };
    ui::ScriptedInteraction script;
    script.answerMessage();
    // Returns normally, unlike the refused health record above, which stops the command.
    main->Desactive();
    Data1->IMP.beforePost = nullptr;
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].kind, ui::Request::Kind::Message);
    EXPECT_TRUE(script.requests()[0].text.contains(QStringLiteral("disk I/O error")));
    // The refused edit must be given up, so the cursor shows the stored date again and not the one
    // that failed.
    EXPECT_FALSE(Data1->IMP.isEditing());
    expectNeutral(QDate(2020, 1, 1));
    // Read by SQL as well, because expectNeutral() looks only at the cursor.
    EXPECT_EQ(db::Database::work().scalar(QStringLiteral("select DateImp from IMP")).toDate(),
              QDate(2020, 1, 1));
    EXPECT_EQ(school->count(QStringLiteral("Absences"), {{"Mat", teacher}}), 1);
}

// The print date of every dialog: stored on a record the daily report stamped since it was
// read, stored on a working folder that lost its record, told and the old one kept when the
// write fails.
TEST_F(DesactiveTest, ThePrintDateIsStoredOneWayAndAFailureIsTold)
{
    enum class Before { Stamped, NoRecord, WriteFails };
    const QDate chosen(2026, 6, 20);
    for (Before before : {Before::Stamped, Before::NoRecord, Before::WriteFails}) {
        SCOPED_TRACE(int(before));
        db::Database &work = db::Database::work();
        // Starts each round from the same date. An update needs a row to act on, so the round
        // after NoRecord depends on storePrintDate() having created one, which the count below
        // confirms.
        work.execSql(QStringLiteral("update IMP set DateImp='2020-01-01'"));
        // Makes the cursor hold 2020-01-01 before the other connection changes the table behind
        // its back.
        Data1->IMP.refresh();
        {
            // The daily report, on its own connection.
            db::Database daily(QStringLiteral("daily"), work.folder(), work.fileName());
            daily.open();
            if (before == Before::NoRecord)
                daily.execSql(QStringLiteral("delete from IMP"));
            else
                daily.execSql(QStringLiteral("update IMP set DateImp='2026-12-17'"));
        }
        // Only the NoRecord round reads again and finds the table empty. In the other two the
        // cursor keeps 2020-01-01 while the table already holds 2026-12-17, so the store starts
        // from an outdated copy.
        if (before == Before::NoRecord)
            Data1->IMP.refresh();
        if (before == Before::WriteFails) {
            Data1->IMP.beforePost = [](db::Dataset &) {
                throw db::Error(QStringLiteral("disk I/O error"));
            };
        }
        ui::ScriptedInteraction script;
        // An answer is queued only where a message is due; the other rounds check that nothing was
        // asked at all.
        if (before == Before::WriteFails)
            script.answerMessage();
        const bool stored = shell::storePrintDate(chosen);
        Data1->IMP.beforePost = nullptr;
        EXPECT_EQ(stored, before != Before::WriteFails);
        EXPECT_FALSE(Data1->IMP.isEditing());
        EXPECT_EQ(work.scalar(QStringLiteral("select count(*) from IMP")).toInt(), 1);
        const QDate kept = work.scalar(QStringLiteral("select DateImp from IMP")).toDate();
        if (before == Before::WriteFails) {
            ASSERT_EQ(script.requests().size(), 1);
            EXPECT_TRUE(script.requests()[0].text.startsWith(
                QStringLiteral("تعذر حفظ تاريخ الطباعة، تبقى الطباعة بالتاريخ المحفوظ سابقا.")));
            EXPECT_TRUE(script.requests()[0].text.contains(QStringLiteral("disk I/O error")));
            // The date kept is the daily report's 2026-12-17, not the 2020-01-01 the cursor had
            // read earlier, so a failed store must not write the old copy back.
            EXPECT_EQ(kept, QDate(2026, 12, 17));
        } else {
            EXPECT_TRUE(script.requests().isEmpty());
            EXPECT_EQ(kept, chosen);
            // The cursor must agree with the table, since expectNeutral() and the dialogs' tests
            // read the date from it.
            EXPECT_EQ(Data1->IMP.field(QStringLiteral("DateImp")).asDate(), chosen);
        }
    }
}

TEST_F(DesactiveTest, GradesFollowThePupil)
{
    disturb();
    main->Desactive();
    TData1 &d = *Data1;
    ASSERT_TRUE(d.Divs.locate(QStringLiteral("Niv"), 1));
    ASSERT_TRUE(d.classes.locate(QStringLiteral("NumClass"), 1));
    for (const QString &pupil : {mat, other}) {
        ASSERT_TRUE(d.eleves.locate(QStringLiteral("Mat"), pupil));
        // Both pupils are in the same class and level, so only the link on the pupil can bring the
        // count down to 1; without it, both sheets would show.
        ASSERT_EQ(d.Notes.recordCount(), 1);
        EXPECT_EQ(d.Notes.field(QStringLiteral("Mat")).asString(), pupil);
        ASSERT_EQ(d.Note_Lig.recordCount(), 1);
        EXPECT_EQ(d.Note_Lig.field(QStringLiteral("Mat")).asString(), pupil);
    }
}

} // namespace
