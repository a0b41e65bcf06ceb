#pragma once

#include "data/Data1.h"
#include "tests/grades/PreparationTest.h"

// The fixture school with the data module over it, as the grade-sheet window finds it.
class CouncilTest : public PreparationTest
{
protected:
    void TearDown() override
    {
        if (Data1)
            destroyData1();
        PreparationTest::TearDown();
    }

    // Opens the data module on the school; the levels and classes are on level, classNumber.
    void start(int level, int classNumber = 1)
    {
        createData1();
        Data1->Data.setFolder(school->dataFolder());
        Data1->Data.open();
        Data1->openStartupDatasets();
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), level));
        ASSERT_TRUE(Data1->classes.locate(u("Niv;Numclass"), {level, classNumber}));
    }

    // A pupil of a class with one grade line per subject, all marks of a term equal to the
    // term's average (so from 2022 the line's average is that mark).
    struct Marks
    {
        int subject;
        int coefficient;
        QVariant term1, term2, term3;
    };
    QString pupil(int level, int classNumber, const QList<Marks> &lines,
                  const testsupport::Row &pupilFields = {},
                  const testsupport::Row &sheetFields = {})
    {
        testsupport::Row fields = pupilFields;
        fields.insert(QStringLiteral("Niv"), level);
        fields.insert(QStringLiteral("NumClass"), classNumber);
        const QString mat = school->addPupil(fields);
        school->addResultsSheet(mat, sheetFields);
        for (const Marks &m : lines) {
            testsupport::Row row = {{"Coof1", m.coefficient}, {"Coof2", m.coefficient},
                                    {"Coof3", m.coefficient}, {"CoofR", m.coefficient}};
            const QVariant marks[] = {m.term1, m.term2, m.term3};
            for (int t = 1; t <= 3; ++t) {
                for (const char *kind : {"A", "B", "C"})
                    row.insert(QLatin1String(kind) + QString::number(t), marks[t - 1]);
            }
            school->addGradeLine(mat, m.subject, row);
        }
        return mat;
    }
};
