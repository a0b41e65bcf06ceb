// A staff absence of seven days or more is justified and without pay, judged on the dates the
// absence is stored with, whichever date was typed last.
#include "data/schema/Schema.h"
#include "platform/db/NoWait.h"
#include "staff/AbsDiag1.h"
#include "staff/StaffEntry.h"
#include "tests/staff/StaffTest.h"

#include <functional>

namespace {

class LongAbsenceTest : public StaffTest
{
protected:
    // Logged in on the school as it is then.
    void start()
    {
        loginAsOffice();
        select(teacher);
    }

    // Opens the dialog on a new absence (dates preset to the Monday) or on the current one,
    // types as `typing` does and presses OK.
    void enter(bool newRow, const std::function<void(TAbsDiag1 &)> &typing)
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TAbsDiag1 &>(d);
            typing(dialog);
            dialog.OK->click();
            EXPECT_FALSE(dialog.isVisible());
        });
        EXPECT_TRUE(staff::enterAbsence(newRow, nullptr, aMonday));
    }

    static void type(const char *field, const QDate &date)
    {
        Data1->Absences.field(u(field)).setValue(date.isValid() ? QVariant(date) : QVariant());
    }

    QString stored(const char *field)
    {
        return school->value(QStringLiteral("Absences"), u(field), {{"Mat", teacher}}).toString();
    }

    // The school year of today, so that an absence still running can be typed.
    void yearOfToday()
    {
        const QDate today = QDate::currentDate();
        school->setYear(today.month() >= 9 ? today.year() : today.year() - 1);
    }
};

TEST_F(LongAbsenceTest, TheStoredDatesDecideWhicheverWasTypedLast)
{
    start();
    const QString justified = u("مبرر");
    const QString unjustified = u("غير مبرر");
    const QDate monday = aMonday;
    const struct
    {
        const char *name;
        std::vector<std::pair<const char *, QDate>> typing; // in this order, from the preset
        QString justif;
    } cases[] = {
        // The end is preset to the Monday: a start typed first makes a long absence a moment.
        {"start first, then a near end", {{"Debut", {2024, 10, 1}}, {"Fin", {2024, 10, 2}}},
         unjustified},
        {"only the end, ten days on", {{"Fin", monday.addDays(9)}}, justified},
        {"end first, then the start", {{"Fin", {2024, 10, 20}}, {"Debut", {2024, 10, 14}}},
         justified},
        {"seven days", {{"Fin", monday.addDays(6)}}, justified},
        {"six days", {{"Fin", monday.addDays(5)}}, unjustified},
        {"long, then short again by its end", {{"Fin", monday.addDays(12)}, {"Fin", monday}},
         unjustified},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        school->database().execSql(QStringLiteral("delete from Absences"));
        Data1->Absences.close();
        Data1->Absences.open();
        enter(true, [&](TAbsDiag1 &) {
            for (const auto &[field, date] : c.typing)
                type(field, date);
        });
        EXPECT_EQ(stored("Justif"), c.justif);
        EXPECT_EQ(stored("Dicision"), u("بدون راتب"));
    }
}

TEST_F(LongAbsenceTest, ARuleUndoneKeepsTheDecisionChosenBefore)
{
    start();
    enter(true, [](TAbsDiag1 &) {
        // The office chooses full pay first.
        Data1->Absences.field(u("Dicision")).setAsString(u("بكامل الراتب"));
        type("Fin", QDate(2024, 10, 25)); // long for a moment
        type("Fin", QDate(2024, 10, 15));
    });
    EXPECT_EQ(stored("Justif"), u("غير مبرر"));
    EXPECT_EQ(stored("Dicision"), u("بكامل الراتب"));
}

TEST_F(LongAbsenceTest, ARunningAbsenceCountsUpToToday)
{
    yearOfToday();
    start();
    const QDate today = QDate::currentDate();
    // Entered on its third day: short.
    enter(true, [&](TAbsDiag1 &) {
        type("Fin", QDate());
        type("Debut", today.addDays(-2));
    });
    EXPECT_EQ(stored("Justif"), u("غير مبرر"));
    // Stored a week ago while short; opened and confirmed today, nothing typed: long now.
    school->database().execSql(QStringLiteral("update Absences set Debut=:d"),
                               {{QStringLiteral("d"), today.addDays(-9).toString(Qt::ISODate)}});
    Data1->Absences.close();
    Data1->Absences.open();
    enter(false, [](TAbsDiag1 &) {});
    EXPECT_EQ(stored("Justif"), u("مبرر"));
    EXPECT_EQ(stored("Dicision"), u("بدون راتب"));
}

TEST_F(LongAbsenceTest, AnEndedAbsenceConfirmedAgainKeepsItsDecision)
{
    start();
    // A long absence the office decided to pay in full.
    school->addStaffAbsence(teacher, {{"Debut", QDate(2024, 10, 1)},
                                      {"Fin", QDate(2024, 10, 10)},
                                      {"Justif", u("مبرر")},
                                      {"Dicision", u("بكامل الراتب")}});
    Data1->Absences.close();
    Data1->Absences.open();
    enter(false, [](TAbsDiag1 &) { Data1->Absences.field(u("Type")).setAsString(u("مرضية")); });
    EXPECT_EQ(stored("Type"), u("مرضية"));
    EXPECT_EQ(stored("Dicision"), u("بكامل الراتب"));
}

// A justification chosen after the rule fired stands when the absence becomes short again,
// whatever order the fields are typed in.
TEST_F(LongAbsenceTest, AChoiceMadeAfterTheRuleStandsWhenTheAbsenceIsShortAgain)
{
    start();
    const QString justified = u("مبرر");
    const QString unjustified = u("غير مبرر");
    const QString fullPay = u("بكامل الراتب");
    const QString withoutPay = u("بدون راتب");
    using Step = std::pair<const char *, QVariant>; // a date, or the justification chosen
    const QVariant start1 = QDate(2024, 10, 1);
    const QVariant end3 = QDate(2024, 10, 3);
    const QVariant chosen = justified;
    const struct
    {
        const char *name;
        bool stored; // editing the stored long absence of 11-17/01/2025 instead of a new one
        std::vector<Step> typing;
        QString justif;
        QString dicision;
    } cases[] = {
        {"start, end, justification", false,
         {{"Debut", start1}, {"Fin", end3}, {"Justif", chosen}}, justified, fullPay},
        {"start, justification, end", false,
         {{"Debut", start1}, {"Justif", chosen}, {"Fin", end3}}, justified, fullPay},
        {"end, start, justification", false,
         {{"Fin", end3}, {"Debut", start1}, {"Justif", chosen}}, justified, fullPay},
        {"end, justification, start", false,
         {{"Fin", end3}, {"Justif", chosen}, {"Debut", start1}}, justified, fullPay},
        {"justification, start, end", false,
         {{"Justif", chosen}, {"Debut", start1}, {"Fin", end3}}, justified, fullPay},
        {"justification, end, start", false,
         {{"Justif", chosen}, {"Fin", end3}, {"Debut", start1}}, justified, fullPay},
        {"start with no end yet, justification, end", false,
         {{"Fin", QVariant()}, {"Debut", start1}, {"Justif", chosen}, {"Fin", end3}},
         justified, fullPay},
        {"long, short, long again", false,
         {{"Debut", start1}, {"Fin", end3}, {"Fin", QDate(2024, 10, 20)}}, justified,
         withoutPay},
        {"long, justification, short, long again", false,
         {{"Debut", start1}, {"Justif", chosen}, {"Fin", end3}, {"Fin", QDate(2024, 10, 20)}},
         justified, withoutPay},
        // Nothing kept in the row, found as the rule leaves a long absence: made short, it is
        // paid as its justification says.
        {"stored long, made short", true, {{"Fin", QDate(2025, 1, 12)}}, justified, fullPay},
        {"stored long, not justified, made short", true,
         {{"Justif", unjustified}, {"Fin", QDate(2025, 1, 12)}}, unjustified, withoutPay},
        {"stored long, made short then long again", true,
         {{"Fin", QDate(2025, 1, 12)}, {"Fin", QDate(2025, 1, 20)}}, justified, withoutPay},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        school->database().execSql(QStringLiteral("delete from Absences"));
        if (c.stored)
            school->addStaffAbsence(teacher, {{"Debut", QDate(2025, 1, 11)},
                                              {"Fin", QDate(2025, 1, 17)},
                                              {"Justif", justified},
                                              {"Dicision", withoutPay}});
        Data1->Absences.close();
        Data1->Absences.open();
        enter(!c.stored, [&](TAbsDiag1 &) {
            for (const auto &[field, value] : c.typing)
                Data1->Absences.field(u(field)).setValue(value);
        });
        EXPECT_EQ(stored("Justif"), c.justif);
        EXPECT_EQ(stored("Dicision"), c.dicision);
    }
}

// What the rule replaced is kept in the row: the same edits give the same absence whether
// they are made in one edit, saved one by one, or with the program closed and started again
// between them.
TEST_F(LongAbsenceTest, TheRowRemembersWhatTheRuleReplacedAcrossRuns)
{
    const QString justified = u("مبرر");
    const QString unjustified = u("غير مبرر");
    const QString fullPay = u("بكامل الراتب");
    const QString withoutPay = u("بدون راتب");
    using Step = std::pair<const char *, QVariant>;
    using Edit = std::vector<Step>; // what one opening of the dialog types
    const QVariant start1 = QDate(2024, 10, 1);
    const QVariant end3 = QDate(2024, 10, 3);
    const QVariant end10 = QDate(2024, 10, 10);
    const QVariant end13 = QDate(2024, 10, 13);
    const struct
    {
        const char *name;
        std::vector<Edit> edits; // the first one on a new absence (dates preset to 14/10)
        QString justif;
        QString dicision;
    } cases[] = {
        {"short, end mistyped long, corrected",
         {{{"Debut", start1}, {"Fin", end3}}, {{"Fin", end13}}, {{"Fin", end3}}},
         unjustified, withoutPay},
        {"long, not justified with full pay chosen, shortened",
         {{{"Debut", start1}, {"Fin", end10}},
          {{"Justif", unjustified}, {"Dicision", fullPay}},
          {{"Fin", end3}}},
         unjustified, fullPay},
        {"start, then justification, then end",
         {{{"Debut", start1}}, {{"Justif", justified}}, {{"Fin", end3}}}, justified, fullPay},
        {"start, then end, no justification chosen",
         {{{"Debut", start1}}, {{"Fin", start1}}}, unjustified, withoutPay},
        {"long staying long", {{{"Debut", start1}, {"Fin", end10}}, {{"Fin", end13}}},
         justified, withoutPay},
        {"full pay chosen, long, longer, short again",
         {{{"Dicision", fullPay}, {"Debut", start1}, {"Fin", end10}},
          {{"Fin", end13}},
          {{"Fin", end3}}},
         unjustified, fullPay},
        {"decision chosen after the rule fired, then shortened",
         {{{"Debut", start1}, {"Fin", end10}}, {{"Dicision", fullPay}}, {{"Fin", end3}}},
         justified, fullPay},
    };
    enum class Between { Nothing, Save, Restart };
    for (const Between between : {Between::Nothing, Between::Save, Between::Restart}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (between == Between::Nothing ? ", one edit"
                                                : between == Between::Save
                                                    ? ", saved between"
                                                    : ", restarted between"));
            school->database().execSql(QStringLiteral("delete from Absences"));
            closeProgram();
            start();
            std::vector<Edit> edits = c.edits;
            if (between == Between::Nothing) {
                Edit all;
                for (const Edit &e : c.edits)
                    all.insert(all.end(), e.begin(), e.end());
                edits = {all};
            }
            bool first = true;
            for (const Edit &edit : edits) {
                if (!first && between == Between::Restart) {
                    closeProgram();
                    start();
                }
                enter(first, [&](TAbsDiag1 &) {
                    for (const auto &[field, value] : edit)
                        Data1->Absences.field(u(field)).setValue(value);
                });
                first = false;
            }
            EXPECT_EQ(school->count("Absences", {}), 1);
            EXPECT_EQ(stored("Justif"), c.justif);
            EXPECT_EQ(stored("Dicision"), c.dicision);
        }
    }
}

// Long absences stored before rows kept what the rule replaced keep nothing. Found as the rule
// leaves one (justified, without pay), the rule left it so: made short it takes the decision
// its justification gives, as a short absence typed does. Any other justification or decision
// was the office's choice and stays.
TEST_F(LongAbsenceTest, AnAbsenceStoredBeforeRowsKeptAnythingMadeShort)
{
    start();
    const QString justified = u("مبرر");
    const QString unjustified = u("غير مبرر");
    const QString fullPay = u("بكامل الراتب");
    const QString withoutPay = u("بدون راتب");
    const struct
    {
        const char *name;
        QDate end; // stored from 11/01/2025
        QString justif;
        QString dicision;
        QDate newEnd;
        QString justifAfter;
        QString dicisionAfter;
    } cases[] = {
        {"left by the rule, made short", {2025, 1, 20}, justified, withoutPay, {2025, 1, 12},
         justified, fullPay},
        {"left by the rule, still long", {2025, 1, 20}, justified, withoutPay, {2025, 1, 18},
         justified, withoutPay},
        {"full pay chosen, made short", {2025, 1, 20}, justified, fullPay, {2025, 1, 12},
         justified, fullPay},
        {"not justified chosen, made short", {2025, 1, 20}, unjustified, withoutPay,
         {2025, 1, 12}, unjustified, withoutPay},
        {"no decision chosen, made short", {2025, 1, 20}, justified, QString(), {2025, 1, 12},
         justified, QString()},
        {"a short one justified without pay, changed", {2025, 1, 13}, justified, withoutPay,
         {2025, 1, 12}, justified, withoutPay},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        school->database().execSql(QStringLiteral("delete from Absences"));
        school->addStaffAbsence(teacher, {{"Debut", QDate(2025, 1, 11)},
                                          {"Fin", c.end},
                                          {"Justif", c.justif},
                                          {"Dicision", c.dicision}});
        Data1->Absences.close();
        Data1->Absences.open();
        enter(false, [&](TAbsDiag1 &) { type("Fin", c.newEnd); });
        EXPECT_EQ(stored("Justif"), c.justifAfter);
        EXPECT_EQ(stored("Dicision"), c.dicisionAfter);
    }
}

// Since rows keep what the rule replaced, a decision chosen by hand on a long absence is told
// from the rule's even when it is the rule's own: made short, the absence keeps it.
TEST_F(LongAbsenceTest, ARulesDecisionChosenByHandStaysWhenShortened)
{
    start();
    enter(true, [](TAbsDiag1 &) {
        type("Debut", QDate(2024, 10, 1));
        type("Fin", QDate(2024, 10, 10));
    });
    ASSERT_EQ(stored("Dicision"), u("بدون راتب"));
    enter(false, [](TAbsDiag1 &) {
        Data1->Absences.field(u("Dicision")).setAsString(u("بدون راتب"));
    });
    enter(false, [](TAbsDiag1 &) { type("Fin", QDate(2024, 10, 3)); });
    EXPECT_EQ(stored("Justif"), u("مبرر"));
    EXPECT_EQ(stored("Dicision"), u("بدون راتب"));
}

// The start cannot add the columns that keep what the rule replaced while another workstation
// writes: the start does not wait for it, and staff absences are stored all the same, the rule
// doing without them until a later start adds them.
TEST_F(LongAbsenceTest, AbsencesAreStoredWhileTheirUpgradeWaitsForALaterStart)
{
    db::Database &db = school->database();
    db::TableDef old = *schema::table(QStringLiteral("Absences"));
    QList<db::FieldDef> fields;
    for (const db::FieldDef &f : old.fields) {
        if (f.name != QStringLiteral("JustifAv") && f.name != QStringLiteral("DicisionAv"))
            fields << f;
    }
    old.fields = fields;
    db.deleteTable(old.name);
    db.createTable(old);
    {
        WriteLock otherWorkstation(school->dataFolder(), WriteLock::Kind::Reserved);
        ASSERT_TRUE(otherWorkstation.held());
        const int waits = db::busyWaits();
        start();
        EXPECT_EQ(db::busyWaits(), waits);
    }
    ASSERT_FALSE(db.tableDef(old.name).field(QStringLiteral("JustifAv")));
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        dynamic_cast<TAbsDiag1 &>(d).OK->click();
    });
    EXPECT_TRUE(staff::enterAbsence(true, nullptr, aMonday));
    EXPECT_EQ(script.texts(ui::Request::Kind::Message), QStringList());
    EXPECT_EQ(school->count("Absences", {{"Mat", teacher}}), 1);
    // a long one made short again in the same edit gets back what it held
    school->database().execSql(QStringLiteral("delete from Absences"));
    Data1->Absences.refresh();
    enter(true, [](TAbsDiag1 &) {
        type("Debut", QDate(2024, 10, 1));
        type("Fin", QDate(2024, 10, 10));
        type("Fin", QDate(2024, 10, 2));
    });
    EXPECT_EQ(stored("Justif"), u("غير مبرر"));
    EXPECT_EQ(stored("Dicision"), u("بدون راتب"));
    // the next start adds them
    closeProgram();
    start();
    EXPECT_TRUE(db.tableDef(old.name).field(QStringLiteral("JustifAv")));
}

} // namespace
