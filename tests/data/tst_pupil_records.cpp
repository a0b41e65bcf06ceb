// Pupil records through the data module: defaults of new rows, guardian defaults, the photo
// and the notices removed with their rows, and the derived fields.
#include "tests/data/tst_data1_fixture.h"
#include "data/PupilRules.h"
#include "tests/support/school/School.h"

#include <QDir>
#include <QFile>

namespace {

// Table names, field names and Arabic texts all go through this helper, so literals are decoded as
// UTF-8 whatever the system's locale.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The school starts with the year 2023 and level 1 in two classes, but no pupil. Tests add their
// own rows through school and then open the datasets they need, so the cursors read rows already
// in place.
class PupilRecordsTest : public testing::Test
{
protected:
    // The connection is opened here but the pupil datasets are left to the tests. The folder has
    // to be set before Data.open(), which opens the database found there.
    void SetUp() override
    {
        school.setYear(2023);
        school.addLevel(1, 2);
        school.addClass(1, 1);
        school.addClass(1, 2);
        createData1();
        Data1->Data.setFolder(school.dataFolder());
        Data1->Data.open();
    }
    // Data1 is a global that the tests share. It goes here, before the fixture's members are
    // destroyed, so the school's folder still exists while the module shuts down.
    void TearDown() override { destroyData1(); }

    // Datasets open in the order given. Callers name Divs, then classes, then eleves, the same
    // order in which atClass() and the tests position them.
    void open(std::initializer_list<db::Dataset *> datasets)
    {
        for (db::Dataset *d : datasets)
            d->open();
    }
    // Chooses the level first, then the class within it by the pair Niv and NumClass; eleves is
    // then searched from that position. A failing ASSERT leaves this helper but not the test that
    // called it, so later checks may fail as a consequence.
    void atClass(int niv, int numClass)
    {
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), niv));
        ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), {niv, numClass}));
    }
    // Writes to the database past the datasets, so a cursor already open keeps the old settings
    // until it is reopened. An empty QVariant stores a null date.
    void setSettingsEntryDate(const QVariant &date)
    {
        school.database().execSql(u("update Prefers set DateEntree = :d"), {{u("d"), date}});
    }

    testsupport::School school;
};

} // namespace

// A new pupil's entry date is the later of 1 September of the school year and the settings' date:
// 15 September 2023 stands, 20 August gives way to 1 September, and a missing date also gives 1
// September. Both pupil tables must agree.
TEST_F(PupilRecordsTest, EntryDateOfANewPupil)
{
    struct Case
    {
        QVariant settings;
        QDate expected;
    };
    const Case cases[] = {
        {QDate(2023, 9, 15), QDate(2023, 9, 15)},
        {QDate(2023, 8, 20), QDate(2023, 9, 1)},
        {QVariant(), QDate(2023, 9, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings.toString().toStdString());
        setSettingsEntryDate(c.settings);
        // The settings were changed by direct SQL, so the datasets are reopened to read them. In
        // the first case this test has opened none of them yet, so close() is also called on
        // closed datasets.
        for (db::Dataset *d : std::initializer_list<db::Dataset *>{
                 &Data1->Societe, &Data1->Prefers, &Data1->Divs, &Data1->classes,
                 &Data1->eleves, &Data1->ElevesTous}) {
            d->close();
            d->open();
        }
        // Reopening loses the earlier position, so the class is chosen again before a pupil is
        // appended to it.
        atClass(1, 1);
        Data1->eleves.append();
        EXPECT_EQ(Data1->eleves.field(u("DateEntree")).asDate(), c.expected);
        // Dropping the new row keeps the cases independent: nothing is saved, and the dataset can
        // be closed for the next one.
        Data1->eleves.cancel();
        Data1->ElevesTous.append();
        EXPECT_EQ(Data1->ElevesTous.field(u("DateEntree")).asDate(), c.expected);
        Data1->ElevesTous.cancel();
    }
}

TEST_F(PupilRecordsTest, DefaultsOfOtherNewRows)
{
    open({&Data1->Societe, &Data1->Divs, &Data1->classes, &Data1->eleves, &Data1->Eleves7,
          &Data1->Sorties, &Data1->Sante, &Data1->Diciplin, &Data1->AbsEleves});
    // Preliminary registrations are for the year after: with 2023 as the school year the default
    // is 1 September 2024, not 2023.
    Data1->Eleves7.append();
    EXPECT_EQ(Data1->Eleves7.field(u("DateEntree")).asDate(), QDate(2024, 9, 1));
    Data1->Eleves7.cancel();
    Data1->Sorties.append();
    EXPECT_EQ(Data1->Sorties.field(u("DateAnonce")).asDate(), QDate::currentDate());
    EXPECT_EQ(Data1->Sorties.field(u("DateSortie")).asDate(), QDate::currentDate());
    Data1->Sorties.cancel();
    // The yearly records take the school-year label.
    for (db::Table *rows : {&Data1->Sante, &Data1->Diciplin, &Data1->AbsEleves}) {
        SCOPED_TRACE(rows->name().toStdString());
        rows->append();
        // The label puts the closing year first, so school year 2023 reads "2024-2023".
        EXPECT_EQ(rows->field(u("Annee")).asString(), u("2024-2023"));
        rows->cancel();
    }
}

// These defaults are set off by assigning the father's fields, not by saving: the values are
// checked right after each assignment and no row is posted.
TEST_F(PupilRecordsTest, GuardianDefaults)
{
    const QString mat = school.addPupil({{"Nom", u("سعدي")}});
    school.insert(u("Eleves7"), {{"Mat", u("00/1")}, {"Niv", 1}, {"NumClass", 1},
                                 {"Resp", u("عمه")}});
    open({&Data1->Divs, &Data1->classes, &Data1->eleves, &Data1->Eleves7});
    atClass(1, 1);
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), mat));
    db::Table &e = Data1->eleves;
    e.edit();
    // Emptied first because the default fills in only a blank guardian; with a name already there
    // the next assignment would change nothing.
    e.field(u("Resp")).clear();
    e.field(u("Pere")).setAsString(u("محمد"));
    // Surname and father's name are joined by two spaces, and the comparison counts both.
    EXPECT_EQ(e.field(u("Resp")).asString(), u("سعدي  محمد"));
    // A filled guardian's name stays.
    e.field(u("Pere")).setAsString(u("أحمد"));
    EXPECT_EQ(e.field(u("Resp")).asString(), u("سعدي  محمد"));
    // The identity number follows the same rule as the name: 123 goes into the blank field, and
    // the later 456 does not replace it.
    e.field(u("CinResp")).clear();
    e.field(u("CinPere")).setAsString(u("123"));
    EXPECT_EQ(e.field(u("CinResp")).asString(), u("123"));
    e.field(u("CinPere")).setAsString(u("456"));
    EXPECT_EQ(e.field(u("CinResp")).asString(), u("123"));
    e.cancel();

    // A preliminary registration takes the father's name whatever the guardian was.
    db::Table &r = Data1->Eleves7;
    ASSERT_TRUE(r.locate(u("Mat"), u("00/1")));
    // Unlike the pupil above, this row gets no edit() call before the assignment. The stored
    // guardian is replaced by the father's name alone, without a surname in front.
    r.field(u("Pere")).setAsString(u("محمد"));
    EXPECT_EQ(r.field(u("Resp")).asString(), u("محمد"));
    r.field(u("CinPere")).setAsString(u("789"));
    EXPECT_EQ(r.field(u("CinResp")).asString(), u("789"));
}

// Deletes one pupil through ElevesTous and the other through eleves, since either table may be the
// one a pupil is removed from.
TEST_F(PupilRecordsTest, PhotoGoesWithThePupil)
{
    const QString first = school.addPupil();
    const QString second = school.addPupil();
    // 23/0001 -> 230001.Jpg in PHOTOS\ELEVES under the base folder, which holds DATA.
    const QString name = first.left(2) + first.mid(3) + u(".Jpg");
    school.workDir().writeFile(u("PHOTOS/ELEVES/") + name, "jpeg");
    school.workDir().writeFile(u("PHOTOS/PERSO/") + name, "jpeg");
    school.workDir().writeFile(u("DATA/") + name, "jpeg");
    open({&Data1->ElevesTous, &Data1->Divs, &Data1->classes, &Data1->eleves});
    ASSERT_TRUE(Data1->ElevesTous.locate(u("Mat"), first));
    // Ties the derived field to the file written above: were the names to differ, the checks after
    // the deletion would be looking at the wrong file.
    EXPECT_EQ(Data1->ElevesTous.field(u("Photo")).asString(), name);
    Data1->ElevesTous.remove();
    EXPECT_FALSE(QFile::exists(school.workDir().filePath(u("PHOTOS/ELEVES/") + name)));
    // A file of that name elsewhere is not touched.
    EXPECT_TRUE(QFile::exists(school.workDir().filePath(u("PHOTOS/PERSO/") + name)));
    EXPECT_TRUE(QFile::exists(school.workDir().filePath(u("DATA/") + name)));
    // No photo: the pupil goes all the same.
    atClass(1, 1);
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), second));
    Data1->eleves.remove();
    // Zero rows shows that both deletions reached the Eleves table, the one with a photo and the
    // one without.
    EXPECT_EQ(school.count(u("Eleves")), 0);
}

TEST_F(PupilRecordsTest, APupilWhoseCodeIsNoCodeTakesNoFileWithHim)
{
    // Only a code NN/NNNN names a photo: a stored "ab/cdef" would name "abcdef.Jpg".
    const QString odd = school.addPupil({{"Mat", u("ab/cdef")}});
    school.workDir().writeFile(u("PHOTOS/ELEVES/abcdef.Jpg"), "jpeg");
    open({&Data1->ElevesTous});
    ASSERT_TRUE(Data1->ElevesTous.locate(u("Mat"), odd));
    Data1->ElevesTous.remove();
    // The odd code holds back the file's deletion, not the row's: the pupil still goes.
    EXPECT_EQ(school.count(u("Eleves")), 0);
    EXPECT_TRUE(QFile::exists(school.workDir().filePath(u("PHOTOS/ELEVES/abcdef.Jpg"))));
}

TEST_F(PupilRecordsTest, DeletingAnAbsenceDeletesItsNoticesOnly)
{
    const QString mat = school.addPupil();
    // The returned number is the key that ties notices to their absence through Numabs.
    const int first = school.addAbsence(mat);
    const int second = school.addAbsence(mat, {{"DateAbs", QDate(2023, 11, 6)}});
    school.insert(u("Avis"), {{"Mat", mat}, {"Numabs", first}, {"Num", 1}});
    school.insert(u("Avis"), {{"Mat", mat}, {"Numabs", first}, {"Num", 2}});
    // Same pupil and same Num as the first notice, but another absence. A deletion that matched on
    // Mat or Num instead of Numabs would take this row too.
    school.insert(u("Avis"), {{"Mat", mat}, {"Numabs", second}, {"Num", 1}});
    open({&Data1->Divs, &Data1->classes, &Data1->eleves, &Data1->AbsEleves});
    atClass(1, 1);
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), mat));
    ASSERT_TRUE(Data1->AbsEleves.locate(u("NumAbs"), first));
    Data1->AbsEleves.remove();
    EXPECT_EQ(school.count(u("Avis"), {{"Numabs", first}}), 0);
    EXPECT_EQ(school.count(u("Avis"), {{"Numabs", second}}), 1);
    EXPECT_EQ(school.count(u("Abs")), 1);
}

TEST_F(PupilRecordsTest, DerivedFields)
{
    const QString mat = school.addPupil({{"NumClass", 2}, {"Groupe", 1}, {"Ness", u("D")},
                                         {"Dtness", QDate(2011, 3, 5)}, {"AnnNess", 2011},
                                         {"Sys", 2}, {"Note1", 12}, {"Note2", 13},
                                         {"Note3", 15}});
    const QDate today = QDate::currentDate();
    school.addAbsence(mat, {{"DateAbs", QDate(2023, 11, 3)}, {"DateFin", QDate(2023, 11, 5)},
                            {"TP", 1}});
    // Without an end date the absence is counted up to today, so one starting today lasts 1 day.
    // TP 7 is not a known part of the day and must give an empty text.
    school.addAbsence(mat, {{"DateAbs", today}, {"DateFin", QVariant()}, {"TP", 7}});
    // The single mark is 0, which counts as no mark: the mean must come out null rather than 0.
    school.insert(u("Eleves7"), {{"Mat", u("00/1")}, {"Niv", 1}, {"NumClass", 1},
                                 {"Ness", u("P")}, {"AnnNess", 2012}, {"Note1", 0}});
    school.insert(u("Entrees"), {{"Mat", u("23/0100")}, {"NumEntree", 1}, {"Niv", 1},
                                 {"NumClass", 2}, {"Sys0", 2}});
    // Boys and girls are added separately, then together: A11 = 2 + 3 = 5, Totalg = 1 + 2 = 3,
    // Totalf = 3 + 4 = 7, Total = 3 + 7 = 10.
    school.insert(u("ages"), {{"Niv", 1}, {"Ming", 1}, {"A11g", 2}, {"A11f", 3}, {"Maxf", 4}});
    school.insert(u("eleve"), {{"Mois", 10}, {"EInit", 100}, {"EEntrees", 5}, {"ESorties", 2},
                               {"IInit", 20}, {"ISorties", 1}, {"DIInit", 30}});
    open({&Data1->Divs, &Data1->classes, &Data1->eleves, &Data1->AbsEleves, &Data1->Eleves7,
          &Data1->Entrees, &Data1->Ages, &Data1->Eleve});

    atClass(1, 2);
    db::Table &e = Data1->eleves;
    ASSERT_TRUE(e.locate(u("Mat"), mat));
    EXPECT_EQ(e.field(u("Class")).asString(), u("1.م.2.أ"));
    EXPECT_EQ(e.field(u("DateNess")).asString(), u("2011/03/05"));
    EXPECT_EQ(e.field(u("NomSys2")).asString(), u("ن.د"));
    // The mean of 12, 13 and 15 is kept unrounded, hence 40.0 / 3 and not 13.33.
    EXPECT_DOUBLE_EQ(e.field(u("MoyNote")).asFloat(), 40.0 / 3);
    EXPECT_EQ(e.field(u("Photo")).asString(), mat.left(2) + mat.mid(3) + u(".Jpg"));

    db::Table &a = Data1->AbsEleves;
    ASSERT_TRUE(a.locate(u("DateAbs"), QDate(2023, 11, 3)));
    // Both ends count: 3, 4 and 5 November make 3 days.
    EXPECT_EQ(a.field(u("NombreJ")).asInteger(), 3);
    EXPECT_EQ(a.field(u("TPDes")).asString(), u("الفترة الصباحية"));
    ASSERT_TRUE(a.locate(u("DateAbs"), today));
    EXPECT_EQ(a.field(u("NombreJ")).asInteger(), 1);
    EXPECT_EQ(a.field(u("TPDes")).asString(), QString());

    // Known by the year only; no marks: no mean.
    EXPECT_EQ(Data1->Eleves7.field(u("DateNess")).asString(), u("2012"));
    EXPECT_TRUE(Data1->Eleves7.field(u("MoyNote")).isNull());
    EXPECT_EQ(Data1->Eleves7.field(u("Class")).asString(), u("1.م.1"));
    // The text comes from the stored Sys0 of 2.
    EXPECT_EQ(Data1->Entrees.field(u("tp")).asString(), u("قسم"));
    EXPECT_EQ(Data1->Entrees.field(u("Class")).asString(), u("1.م.2"));

    ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 1));
    db::Table &g = Data1->Ages;
    EXPECT_EQ(g.field(u("A11")).asInteger(), 5);
    EXPECT_EQ(g.field(u("Totalg")).asInteger(), 3);
    EXPECT_EQ(g.field(u("Totalf")).asInteger(), 7);
    EXPECT_EQ(g.field(u("Total")).asInteger(), 10);

    db::Table &m = Data1->Eleve;
    // Entries are added and departures taken off: 100 + 5 = 105, then 105 - 2 = 103. The overall
    // figures sum the three groups: INIT = 100 + 20 + 30 = 150, TOTAL = 150 + 5 = 155, SORTIES = 2
    // + 1 = 3, FINAL = 155 - 3 = 152. Amounts left out of the row count as nothing.
    EXPECT_EQ(m.field(u("ETotal")).asInteger(), 105);
    EXPECT_EQ(m.field(u("EFinal")).asInteger(), 103);
    EXPECT_EQ(m.field(u("IFinal")).asInteger(), 19);
    EXPECT_EQ(m.field(u("INIT")).asInteger(), 150);
    EXPECT_EQ(m.field(u("TOTAL")).asInteger(), 155);
    EXPECT_EQ(m.field(u("SORTIES")).asInteger(), 3);
    EXPECT_EQ(m.field(u("FINAL")).asInteger(), 152);
}

TEST_F(PupilRecordsTest, DerivedFieldsFollowEachPupilAndTheFieldsAsLaidOutNow)
{
    // Two pupils of one class with every derived field different, read in both directions.
    const QString first = school.addPupil({{"NumClass", 2}, {"Groupe", 1}, {"Ness", u("D")},
                                           {"Dtness", QDate(2011, 3, 5)}, {"AnnNess", 2011},
                                           {"Sys", 2}, {"Note1", 12}, {"Note2", 13},
                                           {"Note3", 15}});
    // One mark of 9 gives a mean of 3.0: the sum is divided by three even when the other marks are
    // blank.
    const QString second = school.addPupil({{"NumClass", 2}, {"Groupe", 2}, {"Ness", u("P")},
                                            {"AnnNess", 2012}, {"Sys", 1}, {"Note1", 9}});
    open({&Data1->Divs, &Data1->classes, &Data1->eleves});
    atClass(1, 2);
    db::Table &e = Data1->eleves;
    struct Expected
    {
        QString mat, classText, birth;
        double notes;
        int sys;
    };
    const Expected expected[] = {{first, u("1.م.2.أ"), u("2011/03/05"), 40.0 / 3, 2},
                                 {second, u("1.م.2.ب"), u("2012"), 3.0, 1}};
    for (int pass = 0; pass < 2; ++pass) {
        // Goes forward, then back. The second pass starts on the pupil where the first ended, so
        // locating the current row again is covered as well; a value kept from the previous row
        // would show up here.
        for (int i : {0, 1, 0}) {
            const Expected &x = expected[i];
            SCOPED_TRACE(x.mat.toStdString() + " pass " + std::to_string(pass));
            ASSERT_TRUE(e.locate(u("Mat"), x.mat));
            EXPECT_EQ(e.field(u("Class")).asString(), x.classText);
            EXPECT_EQ(e.field(u("DateNess")).asString(), x.birth);
            EXPECT_DOUBLE_EQ(e.field(u("MoyNote")).asFloat(), x.notes);
            EXPECT_EQ(e.field(u("Photo")).asString(), x.mat.left(2) + x.mat.mid(3) + u(".Jpg"));
            EXPECT_EQ(e.field(u("NomSys2")).asString(), data::regimeAbbreviation(x.sys));
        }
    }
    // The loop takes its expected regime text from the same function as the product code, so it
    // proves something only if the two regimes have different texts.
    ASSERT_NE(data::regimeAbbreviation(1), data::regimeAbbreviation(2));

    // A cursor of its own over the pupils, without a field the handler writes: the
    // calculation fails for want of it until a layout with it is read.
    db::Query pupils(&Data1->Data, u("select Mat, Niv, NumClass, Groupe, Ness, Dtness, AnnNess "
                                     "from Eleves order by Mat"));
    pupils.addCalculatedField(u("Class"), db::FieldType::Alpha, 10);
    pupils.addCalculatedField(u("DateNess"), db::FieldType::Alpha, 10);
    // The handler belongs to ElevesTous but runs here on another cursor, so it must find its
    // fields in the dataset passed to it.
    pupils.onCalcFields = [](db::Dataset &d) { Data1->ElevesTousCalcFields(d); };
    pupils.open();
    // open() itself succeeds; the error surfaces when a derived value is read. Class is in this
    // layout, yet reading it fails because the same calculation also writes Photo.
    EXPECT_THROW(pupils.field(u("Class")).asString(), db::Error);
    pupils.close();
    // The field is added while the cursor is closed, and the next open() lays the fields out anew.
    // A handler still holding the earlier layout's fields would fail or write to the wrong ones.
    pupils.addCalculatedField(u("Photo"), db::FieldType::Alpha, 20);
    pupils.open();
    // No locate is needed: ordering by Mat puts the first pupil on the opening row and the second
    // after next().
    EXPECT_EQ(pupils.field(u("Class")).asString(), u("1.م.2.أ"));
    EXPECT_EQ(pupils.field(u("Photo")).asString(), first.left(2) + first.mid(3) + u(".Jpg"));
    pupils.next();
    EXPECT_EQ(pupils.field(u("DateNess")).asString(), u("2012"));
}
