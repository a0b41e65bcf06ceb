#pragma once

#include "tests/shell/ShellTest.h"

#include "platform/ui/DbGrid.h"
#include "shell/Main1_commands.h"
#include "structure/Commands.h"
#include "structure/affect1.h"

// A school of one level of three classes (20, 30 and 25 pupils), subject 10 with 5 hours a
// week at level 1, two teachers of it, and the assignments window opened from its command on
// subject 10.
class AffectTest : public ShellTest
{
protected:
    static void SetUpTestSuite()
    {
        ShellTest::SetUpTestSuite();
        structure::registerCommands();
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        school->addLevel(1, 3);
        const int sizes[] = {20, 30, 25};
        for (int c = 1; c <= 3; ++c) {
            school->addClass(1, c);
            for (int i = 0; i < sizes[c - 1]; ++i)
                school->addPupil({{"Niv", 1}, {"NumClass", c}});
        }
        school->addSubject(10, 1, {{"A1", 5}, {"Hdut", 18}});
        first = school->addStaff({{"Nummat", 10}});
        second = school->addStaff({{"Nummat", 10}});
        arrange();
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        open();
    }

    // What a test adds before the program starts.
    virtual void arrange() {}

    void open()
    {
        shell::mainCommands()->run(QStringLiteral("Fichier07Click"));
        ASSERT_NE(affect1, nullptr);
        ASSERT_FALSE(affect1->isHidden());
        subject(10);
    }

    void subject(int code)
    {
        ASSERT_TRUE(Data1->matieres.locate(QStringLiteral("NumMat"), code));
    }
    void teacher(int mat)
    {
        ASSERT_TRUE(Data1->Query200.locate(QStringLiteral("mat"), mat));
    }
    void poolRow(int numClass, const QVariant &group = {})
    {
        db::Dataset &pool = Data1->affects2;
        for (pool.first(); !pool.eof(); pool.next()) {
            if (pool.field(QStringLiteral("NumClass")).asInteger() == numClass
                && pool.field(QStringLiteral("Groupe")).value() == group)
                return;
        }
        FAIL() << "no pool row for class " << numClass;
    }
    void assignmentRow(qint64 niv, int numClass)
    {
        ASSERT_TRUE(Data1->affects.locate(QStringLiteral("Niv;NumClass"),
                                          QVariantList{niv, numClass}));
    }

    // The pool as the grid shows it: class text and hours.
    QStringList pool()
    {
        QStringList rows;
        for (int r = 0; r < affect1->AFFGrid2->model()->rowCount(); ++r)
            rows << affect1->AFFGrid2->cellText(r, 0) + QStringLiteral(" ")
                        + affect1->AFFGrid2->cellText(r, 2);
        return rows;
    }
    // The current teacher's assignments of the current subject, as the grid shows them.
    QStringList assignments()
    {
        QStringList rows;
        for (int r = 0; r < affect1->AFFGrid->model()->rowCount(); ++r)
            rows << affect1->AFFGrid->cellText(r, 0) + QStringLiteral(" ")
                        + affect1->AFFGrid->cellText(r, 2);
        return rows;
    }

    int first = 0;
    int second = 0;
};
