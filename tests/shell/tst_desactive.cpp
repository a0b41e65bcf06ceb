#include "ShellTest.h"

#include <QDate>

namespace {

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
        d.Matieres00.open();
        d.AbsEleves.setMasterSource(nullptr);
        d.AbsEleves.open();
        d.Avis.open();
        for (db::Dataset *dataset : {static_cast<db::Dataset *>(&d.eleves),
                                     static_cast<db::Dataset *>(&d.classes),
                                     static_cast<db::Dataset *>(&d.Personnels)}) {
            dataset->afterScroll = [this](db::Dataset &) { ++hooked; };
        }
        d.eleves.field(QStringLiteral("Pauvre")).onChange = [this](db::Field &) { ++hooked; };
        d.matieres.field(QStringLiteral("resp")).onChange = [this](db::Field &) { ++hooked; };
        d.S_Eleves.onStateChange = [this](db::DataSource &) { ++hooked; };
        d.S_Sante.onStateChange = [this](db::DataSource &) { ++hooked; };
        // A staff absence typed and not yet stored.
        d.Personnels.setFilter(QString());
        ASSERT_TRUE(d.Personnels.locate(QStringLiteral("Mat"), teacher));
        d.Absences.append();
        d.Absences.field(QStringLiteral("Debut")).setValue(QDate(2024, 10, 3));
        d.IMP.edit();
        d.IMP.field(QStringLiteral("DateImp")).setValue(QDate(2020, 1, 1));
        d.IMP.post();
    }

    void expectNeutral()
    {
        TData1 &d = *Data1;
        EXPECT_EQ(d.IMP.field(QStringLiteral("DateImp")).asDate(), QDate::currentDate());
        EXPECT_EQ(d.Notes.filter(), QString());
        EXPECT_EQ(d.Note_Lig.filter(), QString());
        EXPECT_EQ(d.Note_Lig.masterSource(), &d.S_Notes);
        EXPECT_EQ(d.Note_Lig.masterFields(), QStringLiteral("Mat"));
        EXPECT_EQ(d.Note_Lig.indexFieldNames(), QStringLiteral("Mat;Niv;NumClass;Order;Matiere"));
        EXPECT_EQ(d.Notes.masterSource(), &d.S_Eleves);
        EXPECT_EQ(d.Notes.masterFields(), QStringLiteral("Mat;Niv"));
        EXPECT_EQ(d.Notes.indexFieldNames(), QStringLiteral("Mat;Niv"));
        EXPECT_TRUE(d.Notes.isActive());
        EXPECT_TRUE(d.Note_Lig.isActive());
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
            EXPECT_EQ(dataset->filter(), QString()) << dataset->name().toStdString();
        }
        EXPECT_EQ(d.Personnels.masterSource(), nullptr);
        EXPECT_EQ(d.matieres.masterSource(), nullptr);
        EXPECT_FALSE(d.Matieres00.isActive());
        EXPECT_FALSE(d.AbsEleves.isActive());
        EXPECT_EQ(d.AbsEleves.masterSource(), &d.S_Eleves);
        EXPECT_FALSE(d.Avis.isActive());
        EXPECT_FALSE(d.eleves.afterScroll);
        EXPECT_FALSE(d.classes.afterScroll);
        EXPECT_FALSE(d.Personnels.afterScroll);
        EXPECT_FALSE(d.eleves.field(QStringLiteral("Pauvre")).onChange);
        EXPECT_FALSE(d.matieres.field(QStringLiteral("resp")).onChange);
        EXPECT_FALSE(d.S_Eleves.onStateChange);
        EXPECT_FALSE(d.S_Sante.onStateChange);
        // Pupils keep what the menu commands give them.
        EXPECT_EQ(d.eleves.filter(), QStringLiteral("GROUPE<>100"));
    }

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
    // The pending staff absence was stored.
    EXPECT_FALSE(Data1->Absences.isEditing());
    EXPECT_EQ(school->count(QStringLiteral("Absences"), {{"Mat", teacher}}), 1);

    // Moving now runs none of the window's handlers.
    hooked = 0;
    Data1->eleves.first();
    Data1->eleves.next();
    Data1->classes.first();
    EXPECT_EQ(hooked, 0);
}

TEST_F(DesactiveTest, TwiceIsOnce)
{
    disturb();
    main->Desactive();
    main->Desactive();
    expectNeutral();
    EXPECT_EQ(school->count(QStringLiteral("Absences"), {{"Mat", teacher}}), 1);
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
        ASSERT_EQ(d.Notes.recordCount(), 1);
        EXPECT_EQ(d.Notes.field(QStringLiteral("Mat")).asString(), pupil);
        ASSERT_EQ(d.Note_Lig.recordCount(), 1);
        EXPECT_EQ(d.Note_Lig.field(QStringLiteral("Mat")).asString(), pupil);
    }
}

} // namespace
