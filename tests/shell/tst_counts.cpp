#include "ShellTest.h"

namespace {

const QString boy = QStringLiteral("ذكر");
const QString girl = QStringLiteral("أنثى");
const QString yes = QStringLiteral("نعم");

const char *const countFields[] = {"NgE", "NfE", "NgDI", "NfDI", "NgI", "NfI",
                                   "RG",  "RF",  "PG",   "PF",   "DG",  "DF"};

class CountTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        school->addLevel(1, 2);
        school->addClass(1, 1);
        school->addClass(1, 2); // no pupils
        const auto pupil = [this](const QString &sex, const QVariant &sys, int groupe,
                                  const testsupport::Row &more = {}) {
            testsupport::Row row = more;
            row.insert("Niv", 1);
            row.insert("NumClass", 1);
            row.insert("Sex", sex);
            row.insert("Sys", sys);
            row.insert("Groupe", groupe);
            school->addPupil(row);
        };
        pupil(boy, 1, 1);
        pupil(boy, 1, 2, {{"Redoublant", yes}});
        pupil(girl, 1, 1, {{"Pauvre", yes}});
        pupil(boy, 2, 1, {{"Disponse", yes}});
        pupil(girl, 2, 2);
        pupil(girl, 2, 2, {{"Redoublant", yes}, {"Pauvre", yes}});
        pupil(boy, 3, 2, {{"Pauvre", yes}});
        pupil(girl, 3, 1, {{"Disponse", yes}});
        pupil(girl, 3, 2);
        // No regime, or another one: counted in no regime field.
        pupil(boy, QVariant(), 1, {{"Redoublant", yes}});
        pupil(girl, 4, 1);
        // A pupil of no class record is counted nowhere.
        school->addPupil({{"Niv", 3}, {"NumClass", 9}, {"Sex", boy}, {"Sys", 1}});
        // Stale figures of the empty class.
        school->database().execSql(
            QStringLiteral("update Classes set NgE=5, DF=3 where Niv=1 and Numclass=2"));
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    QList<int> counts(int numClass)
    {
        QList<int> out;
        for (const char *field : countFields) {
            out << school->value(QStringLiteral("Classes"), QString::fromUtf8(field),
                                 {{"Niv", 1}, {"Numclass", numClass}})
                       .toInt();
        }
        return out;
    }
};

TEST_F(CountTest, WholeClassesCounted)
{
    main->CalculeNormale();
    //             NgE NfE NgDI NfDI NgI NfI RG RF PG PF DG DF
    EXPECT_EQ(counts(1), QList<int>({2, 1, 1, 2, 1, 2, 2, 1, 1, 2, 1, 1}));
    EXPECT_EQ(counts(2), QList<int>(12, 0));
    // The window's cursors are left closed and unlinked; the module's classes see the counts.
    EXPECT_FALSE(main->eleves.isActive());
    EXPECT_EQ(main->eleves.masterSource(), nullptr);
    EXPECT_FALSE(main->Classes.isActive());
    EXPECT_FALSE(main->Divs.isActive());
    ASSERT_TRUE(Data1->Divs.locate(QStringLiteral("Niv"), 1));
    ASSERT_TRUE(Data1->classes.locate(QStringLiteral("NumClass"), 1));
    EXPECT_EQ(Data1->classes.field(QStringLiteral("NfDI")).asInteger(), 2);
}

TEST_F(CountTest, GroupInForceUntilTheNextFullCount)
{
    Data1->FiltreEleves = QStringLiteral("GROUPE=2");
    main->GCalculeNormale();
    //             NgE NfE NgDI NfDI NgI NfI RG RF PG PF DG DF
    EXPECT_EQ(counts(1), QList<int>({1, 0, 0, 2, 1, 1, 1, 1, 1, 1, 0, 0}));
    main->CalculeNormale();
    EXPECT_EQ(counts(1), QList<int>({2, 1, 1, 2, 1, 2, 2, 1, 1, 2, 1, 1}));
}

} // namespace
