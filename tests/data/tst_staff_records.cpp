// Staff records through the data module: derived names, dates and the transfer score, the
// check before saving, defaults, and the pay decision of absences and lateness.
#include "tests/data/tst_data1_fixture.h"
#include "tests/support/school/School.h"

#include "platform/db/Error.h"

namespace {

// Decodes the literal as UTF-8 explicitly, which the Arabic texts compared below depend on.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Holds a private school and the global Data1 opened on its folder. The school is a member, so it
// is built before SetUp and destroyed after TearDown; Data1 is therefore gone before the files it
// uses. Tests add their rows first and then open just the datasets they need, which lets those
// datasets load the rows on opening.
class StaffRecordsTest : public testing::Test
{
protected:
    // The folder has to be set before Data is opened, or Data1 would not work on this test's copy.
    // The individual datasets stay closed here.
    void SetUp() override
    {
        school.setYear(2023);
        createData1();
        Data1->Data.setFolder(school.dataFolder());
        Data1->Data.open();
    }
    void TearDown() override { destroyData1(); }

    void open(std::initializer_list<db::Dataset *> datasets)
    {
        for (db::Dataset *d : datasets)
            d->open();
    }

    testsupport::School school;
    // Taken once, so the dates a test derives from it agree with each other. Seniority and running
    // absences are measured up to the present day, which is why the tests use offsets from it
    // instead of fixed dates.
    const QDate today = QDate::currentDate();
};

} // namespace

// Builds one scale row and one staff record whose values give different points for each criterion,
// then checks the derived fields one by one before their total. A wrong total can thus be traced
// to the criterion that caused it.
TEST_F(StaffRecordsTest, TransferScoreOfAStaffRecord)
{
    school.insert(u("BoujBar"), {{"Dip1", 1}, {"Dip2", 2}, {"Dip3", 3}, {"AnsPA", 2},
                                 {"AnsPP", 1}, {"PrimStab", 0.5}, {"MarSans", 3},
                                 {"MarAvec", 4}, {"Ptitre", 20}, {"Pdroit", 10}});
    // Three years in office, two at the previous post before that, four at this post.
    const int mat = school.addStaff(
        {{"Nom", u("بن علي")}, {"Prenom", u("أحمد")}, {"Ness", u("D")},
         {"DtNet", QDate(1980, 3, 5)}, {"AnnNet", 1980}, {"SF", u("متزوج/ة")}, {"NF", 2},
         {"Dip2", true}, {"Titre", true}, {"Doff", today.addYears(-3)},
         {"Dpos", today.addYears(-5)}, {"Dposentr", today.addYears(-4)},
         {"Position1", u("مرسم")}, {"Tposentre", 1}, {"EvalNote", 16}, {"Note_adm", 14},
         {"Note_ins", 1}, {"Punis1", 1}});
    // Two categories are ticked, the first and the third. The highest one counts: catact must name
    // the third, and dcatact must take its date from E3, not E1.
    school.insert(u("Remuns"), {{"Mat", mat}, {"Nature", 1}, {"EE1", true}, {"EE3", true},
                                {"E1", QDate(2010, 1, 1)}, {"E3", QDate(2016, 9, 1)}});
    open({&Data1->BoujBar, &Data1->Personnels, &Data1->Remuns, &Data1->Pers});
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), mat));
    db::Table &p = Data1->Personnels;
    // Reads from whatever record the table is on, so the locate above must have succeeded.
    const auto n = [&](const char *field) { return p.field(u(field)).asFloat(); };
    EXPECT_EQ(p.field(u("NomPrenom")).asString(), u("بن علي  أحمد"));
    EXPECT_EQ(p.field(u("DateNet")).asString(), u("1980/03/05"));
    // The file name is built from a letter for the nature and the staff number, E for nature 1 and
    // P for nature 2; the two fields differ in the case of the extension.
    EXPECT_EQ(p.field(u("Photo1")).asString(), u("E") + QString::number(mat) + u(".Jpg"));
    EXPECT_EQ(p.field(u("Photo2")).asString(), u("E") + QString::number(mat) + u(".JPG"));
    EXPECT_EQ(p.field(u("catact")).asString(), u("الثالثة"));
    EXPECT_EQ(p.field(u("dcatact")).asDate(), QDate(2016, 9, 1));
    // Married with NF 2 selects the scale's rate for a couple with children, so SFnote is MarAvec,
    // 4, and not MarSans, 3.
    EXPECT_EQ(p.field(u("SfLabel")).asString(), u("متزوج/ة و له/ها أولاد"));
    EXPECT_EQ(n("SFnote"), 4);
    EXPECT_EQ(n("Pdip1"), 0);
    EXPECT_EQ(n("Pdip2"), 2);
    // Titre is ticked and earns the scale's 20 points; nothing was ticked for the right, so Pdroit
    // is 0 although the scale offers 10.
    EXPECT_EQ(n("Ptitre"), 20);
    EXPECT_EQ(n("Pdroit"), 0);
    // Annees1 runs from Doff to today, 3 years. Annees2 is the time between Dpos and Doff, 5 - 3 =
    // 2 years, and TAnnees adds the two.
    EXPECT_EQ(p.field(u("Annees1")).asInteger(), 3);
    EXPECT_EQ(p.field(u("Annees2")).asInteger(), 2);
    EXPECT_EQ(p.field(u("TAnnees")).asInteger(), 5);
    EXPECT_EQ(n("AnsPA"), 6);    // 2 x 3
    EXPECT_EQ(n("AnsPP"), 2);    // 1 x 2
    EXPECT_EQ(n("PrimStab"), 1); // 0.5 x (4 - 2)
    EXPECT_EQ(p.field(u("BoujVal")).asString(), u("يمكنه المشاركة"));
    EXPECT_EQ(n("Note"), 18);    // (16 + 14) / 2 + 3
    EXPECT_TRUE(p.field(u("AnsPrim")).isNull());
    // 2 + 6 + 2 + 1 + 18 + 4 - 1 + 20
    EXPECT_DOUBLE_EQ(n("Total"), 52);

    ASSERT_TRUE(Data1->Pers.locate(u("Mat"), mat));
    // Pers joins the names with one space where Personnels uses two, so the two fields cannot be
    // compared as text. NomPrenom2 shortens the first name to its first letter.
    EXPECT_EQ(Data1->Pers.field(u("NomPrenom")).asString(), u("بن علي أحمد"));
    EXPECT_EQ(Data1->Pers.field(u("NomPrenom2")).asString(), u("بن علي أ"));
}

// Covers the two refusals: two years at the post are too few, where four were enough in the test
// above, and a trainee is turned down because of the position, with a different message.
TEST_F(StaffRecordsTest, ShortSeniorityAndNoMarks)
{
    const int mat = school.addStaff({{"Nature", 2}, {"Dposentr", today.addYears(-2)},
                                     {"Tposentre", 1}, {"EvalNote", 0}, {"Note_adm", 0}});
    const int trainee = school.addStaff({{"Nature", 2}, {"Position1", u("متربص")}});
    open({&Data1->BoujBar, &Data1->Personnels});
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), mat));
    EXPECT_EQ(Data1->Personnels.field(u("BoujVal")).asString(),
              u("لا يمكنه المشاركة لأن الأقدمية غير كافية"));
    // With both marks at 0 the Note is left empty and not worked out as an average of zero.
    EXPECT_TRUE(Data1->Personnels.field(u("Note")).isNull());
    EXPECT_EQ(Data1->Personnels.field(u("Photo1")).asString(),
              u("P") + QString::number(mat) + u(".Jpg"));
    // No scale row: no points at all.
    EXPECT_EQ(Data1->Personnels.field(u("Total")).asFloat(), 0);
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), trainee));
    EXPECT_EQ(Data1->Personnels.field(u("BoujVal")).asString(),
              u("لا يمكنه المشاركة لأنه غير مرسم"));
}

// A refused post must keep the row in insert state with what was typed, so that the user can add
// the missing nature and post again. The last lines do just that, with the same row.
TEST_F(StaffRecordsTest, RowWithoutCodeOrNatureIsRefusedAloud)
{
    open({&Data1->Personnels});
    db::Table &p = Data1->Personnels;
    p.append();
    // No nature yet: the new row gets no defaults.
    EXPECT_TRUE(p.field(u("Profess")).isNull());
    p.field(u("Mat")).setAsInteger(150);
    p.field(u("Nom")).setAsString(u("زيدان"));
    // Written out instead of EXPECT_THROW because the message itself is checked: an empty one
    // would leave the user without a reason.
    try {
        p.post();
        // Reached only if post returned normally; FAIL then leaves the test.
        FAIL() << "a staff row without nature was saved";
    } catch (const db::Error &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(p.state(), db::State::Insert);
    EXPECT_EQ(school.count(u("personns")), 0);
    p.field(u("Nature")).setAsInteger(1);
    p.post();
    EXPECT_EQ(school.count(u("personns"), {{"Mat", 150}}), 1);
}

// Both staff tables must fill in the same defaults: Profess 52 and Nummat 0 for nature 1, Profess
// 1 and an empty Nummat for nature 2.
TEST_F(StaffRecordsTest, DefaultsByNature)
{
    open({&Data1->Personnels, &Data1->Pers});
    struct Case
    {
        int nature;
        QVariant profess;
        QVariant nummat;
    };
    for (const Case &c : {Case{1, 52, 0}, Case{2, 1, QVariant()}}) {
        SCOPED_TRACE(c.nature);
        for (db::Table *staff : {&Data1->Personnels, &Data1->Pers}) {
            staff->append();
            staff->field(u("Nature")).setAsInteger(c.nature);
            // The defaults depend on Nature, which is still empty when append runs, so the handler
            // is called again by hand once the nature is set.
            staff->onNewRecord(*staff);
            EXPECT_EQ(staff->field(u("Profess")).value(), c.profess);
            EXPECT_EQ(staff->field(u("Nummat")).value(), c.nummat);
            // Drops the unfinished row, so that nothing is saved and the next pass can append
            // afresh.
            staff->cancel();
        }
    }
}

// The person's total is R_nombre + R_autre, 1 + 2 = 3, and Maxnet is what remains of Maxdut, 20 -
// 3 = 17. A recruitment date of 31 December 1899 counts as no date, so Drecrut2 is empty for it
// and repeats a real date.
TEST_F(StaffRecordsTest, TeachersOfASubject)
{
    school.addSubject(10, 2, {{"Hdut", 18}, {"R_nombre", 2}, {"R_autre", 1}});
    const int mat = school.addStaff({{"Nummat", 10}, {"Nom", u("سعدي")}, {"Prenom", u("كريم")},
                                     {"Maxdut", 20}, {"R_nombre", 1}, {"R_autre", 2},
                                     {"Drecrut", QDate(1899, 12, 31)}});
    const int other = school.addStaff({{"Nummat", 10}, {"Drecrut", QDate(2015, 9, 1)}});
    open({&Data1->matieres, &Data1->Query200});
    // The subject must be the current row, because the teacher appended at the end takes the
    // figures 18, 2 and 1 from it.
    ASSERT_TRUE(Data1->matieres.locate(u("NumMat"), 10));
    db::Query &t = Data1->Query200;
    ASSERT_TRUE(t.locate(u("mat"), mat));
    EXPECT_EQ(t.field(u("NomPrenom")).asString(), u("سعدي  كريم"));
    EXPECT_EQ(t.field(u("total")).asFloat(), 3);
    EXPECT_EQ(t.field(u("Maxnet")).asFloat(), 17);
    EXPECT_TRUE(t.field(u("Drecrut2")).isNull());
    ASSERT_TRUE(t.locate(u("mat"), other));
    EXPECT_EQ(t.field(u("Drecrut2")).asDate(), QDate(2015, 9, 1));

    // A new teacher of the subject starts from its service figures.
    t.append();
    EXPECT_EQ(t.field(u("maxdut")).asFloat(), 18);
    EXPECT_EQ(t.field(u("r_nombre")).asInteger(), 2);
    EXPECT_EQ(t.field(u("r_autre")).asInteger(), 1);
    t.cancel();
}

// Days are counted with both ends included: 1 to 7 March is 7. An absence without an end runs up
// to today, so one that began two days ago lasts 3 days in Absences, while AbsPers gives it 0.
TEST_F(StaffRecordsTest, AbsenceDaysAndPayDecision)
{
    const int mat = school.addStaff();
    school.addStaffAbsence(mat, {{"Debut", QDate(2023, 3, 1)}, {"Fin", QDate(2023, 3, 7)}});
    school.addStaffAbsence(mat, {{"Debut", today.addDays(-2)}, {"Fin", QVariant()}});
    open({&Data1->Personnels, &Data1->Absences, &Data1->AbsPers});
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), mat));
    db::Table &a = Data1->Absences;
    ASSERT_EQ(a.recordCount(), 2);
    ASSERT_TRUE(a.locate(u("Debut"), QDate(2023, 3, 1)));
    EXPECT_EQ(a.field(u("Dure")).asInteger(), 7);
    ASSERT_TRUE(a.locate(u("Debut"), today.addDays(-2)));
    EXPECT_EQ(a.field(u("Dure")).asInteger(), 3);
    // The monthly tables count a running absence as nothing.
    ASSERT_TRUE(Data1->AbsPers.locate(u("Debut"), today.addDays(-2)));
    EXPECT_EQ(Data1->AbsPers.field(u("Dure")).asInteger(), 0);

    // Justified: full pay; anything else: without pay. Through either cursor.
    a.field(u("Justif")).setAsString(u("مبرر"));
    EXPECT_EQ(a.field(u("Dicision")).asString(), u("بكامل الراتب"));
    a.field(u("Justif")).setAsString(u("غير مبرر"));
    EXPECT_EQ(a.field(u("Dicision")).asString(), u("بدون راتب"));
    a.post();
    db::Table &b = Data1->AbsPers;
    // AbsPers still stands on the running absence located above, the same row that was just posted
    // as unpaid through the other table. The stored value must therefore change back to full pay,
    // which shows that the second table applies the rule too.
    b.field(u("Justif")).setAsString(u("مبرر"));
    b.post();
    EXPECT_EQ(school.value(u("Absences"), u("Dicision"), {{"Debut", today.addDays(-2)}}),
              QVariant(u("بكامل الراتب")));
}

// Entering a start date that makes the absence seven days or longer justifies it automatically.
// The end stays at 7 March: a start on 2 March gives 6 days and changes nothing, a start on 1
// March gives 7.
TEST_F(StaffRecordsTest, LongAbsenceIsJustifiedWhenItsStartIsEntered)
{
    const int mat = school.addStaff();
    school.addStaffAbsence(mat, {{"Debut", QDate(2023, 3, 5)}, {"Fin", QDate(2023, 3, 7)},
                                 {"Justif", u("غير مبرر")}, {"Dicision", u("بدون راتب")}});
    open({&Data1->Personnels, &Data1->Absences});
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), mat));
    db::Table &a = Data1->Absences;
    // Six days keep their justification.
    a.field(u("Debut")).setAsDate(QDate(2023, 3, 2));
    EXPECT_EQ(a.field(u("Justif")).asString(), u("غير مبرر"));
    // Seven days: justified, and without pay.
    a.field(u("Debut")).setAsDate(QDate(2023, 3, 1));
    EXPECT_EQ(a.field(u("Justif")).asString(), u("مبرر"));
    // Justifying by hand would give full pay, but here the decision must stay without pay. The
    // automatic change of Justif therefore must not leave the usual full-pay decision in place.
    EXPECT_EQ(a.field(u("Dicision")).asString(), u("بدون راتب"));
    a.post();
    EXPECT_EQ(school.value(u("Absences"), u("Justif")).toString(), u("مبرر"));
    EXPECT_EQ(school.value(u("Absences"), u("Dicision")).toString(), u("بدون راتب"));
}

// A Justif holding an hour number, 3 here, is shown through the label H3 of Prefers. A Justif
// holding a word has no such label and sets the pay decision instead.
TEST_F(StaffRecordsTest, LatenessDecisionAndHourLabel)
{
    const int mat = school.addStaff();
    school.addLateness(mat, {{"Justif", u("3")}});
    // Set before Prefers is opened, so that the table loads the new label.
    school.database().execSql(u("update Prefers set H3 = '10:00-11:00 ص'"));
    open({&Data1->Prefers, &Data1->Personnels, &Data1->Retards, &Data1->Rdt});
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), mat));
    // Cut to the field's ten characters.
    EXPECT_EQ(Data1->Retards.field(u("Justif2")).asString(), u("10:00-11:0"));
    Data1->Rdt.field(u("Justif")).setAsString(u("مبرر"));
    EXPECT_EQ(Data1->Rdt.field(u("Dicision")).asString(), u("بكامل الراتب"));
    Data1->Rdt.post();
    EXPECT_EQ(school.value(u("Retards"), u("Dicision")).toString(), u("بكامل الراتب"));
    // The change was posted through Rdt, so Retards has to reload before it can show it.
    Data1->Retards.refresh();
    EXPECT_TRUE(Data1->Retards.field(u("Justif2")).isNull());
    Data1->Retards.field(u("Justif")).setAsString(u("غير مبرر"));
    EXPECT_EQ(Data1->Retards.field(u("Dicision")).asString(), u("بدون راتب"));
}

// Granted weekly extra hours: from 0 to the 55 hours of the timetable's week; anything else is
// refused in Arabic, naming the box, and the stored value stays.
TEST_F(StaffRecordsTest, GrantedWeeklyHoursStayWithinAWeek)
{
    // Starts from a value other than those tried, so the first accepted case, 0, is a visible
    // change.
    const int mat = school.addStaff({{"Hplus", 4}});
    open({&Data1->Personnels, &Data1->Pers});
    // Both limits are accepted, 0 and 55, and the refused values include one just past the upper
    // limit. The text in why is the part of the message that tells too low from too high.
    const struct
    {
        double hours;
        bool taken;
        const char *why;
    } cases[] = {{0, true, ""},
                 {4.5, true, ""},
                 {55, true, ""},
                 {-3, false, "لا تكون الساعات سالبة"},
                 {55.5, false, "لا يسع أسبوع التوقيت أكثر من 55 ساعة"},
                 {1e9, false, "لا يسع أسبوع التوقيت أكثر من 55 ساعة"}};
    for (db::Table *staff : {&Data1->Personnels, &Data1->Pers}) {
        // Pers was opened before the first pass posted its values through Personnels, so it must
        // reload to start from what is stored now.
        staff->refresh();
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(c.hours) + " " + staff->name().toStdString());
            ASSERT_TRUE(staff->locate(u("Mat"), mat));
            // Read from the database before each case, because an accepted value replaces the one
            // before: by the time -3 is tried the stored value is 55, not the original 4.
            const QVariant before = school.value(u("personns"), u("Hplus"), {{"Mat", mat}});
            // The refusal may come from the assignment or from the post, so both stand inside the
            // try. A bad value that gets through fails on the taken check.
            try {
                staff->field(u("Hplus")).setAsFloat(c.hours);
                staff->post();
                EXPECT_TRUE(c.taken);
                EXPECT_DOUBLE_EQ(
                    school.value(u("personns"), u("Hplus"), {{"Mat", mat}}).toDouble(), c.hours);
            } catch (const db::Error &e) {
                EXPECT_FALSE(c.taken);
                EXPECT_TRUE(e.message().startsWith(u("«الساعات الإضافية الممنوحة»")))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(u(c.why))) << e.message().toStdString();
                // After a refusal the row may still be in edit; dropping the change lets the next
                // case start from the stored record.
                if (staff->isEditing())
                    staff->cancel();
                EXPECT_EQ(school.value(u("personns"), u("Hplus"), {{"Mat", mat}}), before);
            }
        }
    }
}
