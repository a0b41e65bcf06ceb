#include "GradesTest.h"

#include "grades/GradeFileImport.h"
#include "grades/Note_Lig1.h"
#include "platform/office/Workbook.h"
#include "platform/office/Zip.h"
#include "shell/Main1_commands.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

const QString fixtures = QStringLiteral(GRADES_FIXTURES);

// Three first-year pupils of class 1 with their results sheets and their lines in mathematics
// (coefficient 4) and physical education (1); the third is exempt from physical education.
// Their national numbers are those of the committed grade files.
class GradeImportTest : public GradesTest
{
protected:
    void SetUp() override
    {
        GradesTest::SetUp();
        school->addLevel(1, 1);
        school->addClass(1, 1);
        school->addSubject(10, 4);
        school->addSubject(100, 1);
        setCode(u("PasseNote"), u("7519"));
        const char *numbers[] = {"100000000000000001", "2000000002", "100000000000000003"};
        const char *names[] = {"بلقاسم", "أحمد", "جمال"};
        for (int i = 0; i < 3; ++i) {
            const QString mat = school->addPupil({{"Nom", u(names[i])},
                                                  {"n_secur", u(numbers[i])},
                                                  {"Disponse", i == 2 ? u("نعم") : u("لا")}});
            pupils << mat;
            school->addResultsSheet(mat);
            school->addGradeLine(mat, 10);
            school->addGradeLine(mat, 100);
        }
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    QVariant line(int pupil, int subject, const char *field)
    {
        return school->value(u("Note_Lig"), u(field),
                             {{"Mat", pupils.at(pupil)}, {"Matiere", subject}});
    }
    QVariant sheet(int pupil, const char *field)
    {
        return school->value(u("Notes"), u(field), {{"Mat", pupils.at(pupil)}});
    }
    int marksWritten()
    {
        return school->count(u("Note_Lig")) - school->count(u("Note_Lig"), {{"A1", QVariant()}});
    }

    grades::GradeImportOutcome import(const office::Workbook &book, int term = 1,
                                      bool code = false, int *asked = nullptr)
    {
        return grades::importGradeFile(*Data1, book, term, [=] {
            if (asked)
                ++*asked;
            return code;
        });
    }

    // A one-sheet workbook: class in A6, sheet code in C6, rows from 9 (A, E, F, G, H).
    static office::Workbook book(const QVariant &code, const QList<QVariantList> &rows)
    {
        office::Sheet sheet(u("Feuil1"));
        sheet.setCell(5, 0, office::Cell::fromText(u("1.م.1")));
        if (code.typeId() == QMetaType::QString)
            sheet.setCell(5, 2, office::Cell::fromText(code.toString()));
        else if (code.isValid())
            sheet.setCell(5, 2, office::Cell::fromNumber(code.toDouble()));
        int r = 8;
        for (const QVariantList &row : rows) {
            const int columns[] = {0, 4, 5, 6, 7};
            for (int i = 0; i < row.size() && i < 5; ++i) {
                const QVariant v = row.at(i);
                if (!v.isValid())
                    continue;
                sheet.setCell(r, columns[i], v.typeId() == QMetaType::QString
                                                 ? office::Cell::fromText(v.toString())
                                                 : office::Cell::fromNumber(v.toDouble()));
            }
            ++r;
        }
        office::Workbook b;
        b.addSheet(sheet);
        return b;
    }

    QStringList pupils;
};

TEST_F(GradeImportTest, BothKindsOfGradeFileLandTheirMarksAndRecomputeTheSheets)
{
    for (const char *file : {"grade-file.xls", "grade-file.xlsx"}) {
        SCOPED_TRACE(file);
        school->database().execSql(u("update Note_Lig set A1=null, B1=null, C1=null, D1=null, "
                                     "Obs1=null, M1=0"));
        // Marks the file leaves empty stay; the second test of the term goes.
        school->database().execSql(u("update Note_Lig set B1=9, D1=5 where Mat=:m and "
                                     "Matiere=10"),
                                   {{"m", pupils[1]}});
        Data1->Notes.refresh();
        const office::Workbook workbook = office::Workbook::read(fixtures + u("/") + u(file));
        // The stored first test holds the term behind the grade code.
        int asked = 0;
        const grades::GradeImportOutcome out = import(workbook, 1, true, &asked);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(out.succeeded()) << out.message().toStdString();
        EXPECT_EQ(out.message(), u("العملية تمت بنجاح"));
        EXPECT_EQ(out.sheets, 2);
        EXPECT_EQ(out.written, 4);
        EXPECT_EQ(out.pupils, 3);

        EXPECT_EQ(line(0, 10, "A1").toDouble(), 14);
        EXPECT_EQ(line(0, 10, "B1").toDouble(), 12.5);
        EXPECT_EQ(line(0, 10, "C1").toDouble(), 16);
        EXPECT_EQ(line(0, 10, "Obs1").toString(), u("عمل حسن"));
        EXPECT_EQ(line(0, 100, "C1").toDouble(), 17);
        // A 0 is written, an empty cell keeps the stored mark, the second test is emptied.
        EXPECT_EQ(line(1, 10, "A1").toDouble(), 8);
        EXPECT_EQ(line(1, 10, "B1").toDouble(), 9);
        EXPECT_EQ(line(1, 10, "C1").toDouble(), 0);
        EXPECT_FALSE(line(1, 10, "C1").isNull());
        EXPECT_TRUE(line(1, 10, "D1").isNull());
        // The exempt pupil: mathematics imported, physical education left alone.
        EXPECT_EQ(line(2, 10, "A1").toDouble(), 10);
        EXPECT_TRUE(line(2, 100, "A1").isNull());
        // Only term 1 written.
        EXPECT_TRUE(line(0, 10, "A2").isNull());

        // The stored averages: (14 + 12.5) / 2 and the exam twice, over 3.
        EXPECT_NEAR(line(0, 10, "M1").toDouble(), 15.08, 1e-9);
        EXPECT_NEAR(line(0, 100, "M1").toDouble(), 16.5, 1e-9);
        // The results sheets: coefficient 4 and 1.
        EXPECT_NEAR(sheet(0, "M1").toDouble(), 15.36, 1e-9);
        EXPECT_EQ(sheet(0, "SCoof1").toInt(), 5);
        // The exempt pupil's sheet: mathematics 10, and his untouched physical-education line
        // still counts its coefficient, as the totals of every sheet do: 40 / 5.
        EXPECT_NEAR(sheet(2, "M1").toDouble(), 8, 1e-9);
    }
}

TEST_F(GradeImportTest, TheSameFileInAnotherTermWritesThatTermOnly)
{
    const office::Workbook workbook = office::Workbook::read(fixtures + u("/grade-file.xlsx"));
    const grades::GradeImportOutcome out = import(workbook, 2);
    EXPECT_TRUE(out.succeeded()) << out.message().toStdString();
    EXPECT_EQ(line(0, 10, "A2").toDouble(), 14);
    EXPECT_EQ(line(0, 10, "Obs2").toString(), u("عمل حسن"));
    EXPECT_TRUE(line(0, 10, "A1").isNull());
    EXPECT_NEAR(sheet(0, "M2").toDouble(), 15.36, 1e-9);
}

TEST_F(GradeImportTest, RefusalsWriteNothingAndSayWhy)
{
    struct Case
    {
        const char *name;
        office::Workbook workbook;
        const char *says;
    };
    const QString first = u("100000000000000001");
    const Case cases[] = {
        {"mark of 25", book(9, {{first, 12, 11, 25}}), "العلامة يجب أن تكون محصورة بين 0 و 20"},
        {"negative mark", book(9, {{first, -1}}), "العلامة يجب أن تكون محصورة بين 0 و 20"},
        {"a text for a mark", book(9, {{first, u("ممتاز")}}), "ليست عددا"},
        {"unknown pupil", book(9, {{u("555"), 12}}), "لا يوجد تلميذ برقم التعريف الوطني 555"},
        {"no line in the subject", book(1, {{first, 12}}), "ليس له سطر نقاط في هذه المادة"},
        {"the class without a subject code", book(u("رياضيات"), {{first, 12}}),
         "رمز المادة في الخانة C6 غير صالح"},
        {"a national number twice", book(9, {{first, 12}, {first, 13}}),
         "الورقة 1، السطر 10، الخانة A10: رقم التعريف الوطني 100000000000000001 مكرر في الورقة"
         " (السطر 9)"},
        // NaN passes no comparison: it must not pass the 0-20 check either.
        {"a number cell that is no number", book(9, {{first, 12, std::nan("")}}),
         "الورقة 1، السطر 9، الخانة F9: العلامة \"nan\" ليست عددا"},
        {"the text nan", book(9, {{first, u("nan")}}), "الخانة E9: العلامة \"nan\" ليست عددا"},
        {"an infinite mark", book(9, {{first, 12, 12, INFINITY}}), "الخانة G9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const grades::GradeImportOutcome out = import(c.workbook);
        EXPECT_FALSE(out.succeeded());
        EXPECT_EQ(out.written, 0);
        EXPECT_TRUE(out.message().contains(u(c.says))) << out.message().toStdString();
        EXPECT_NE(out.message(), u("العملية تمت بنجاح"));
        EXPECT_EQ(marksWritten(), 0);
    }
}

// A mark cell holding "nan" as a number, the way some producers write it: the reader makes it
// an error, and the row is refused like any bad mark.
TEST_F(GradeImportTest, ANotANumberCellOfAFileRefusesItsRow)
{
    const QByteArray sheet =
        R"(<row r="6"><c r="A6" t="inlineStr"><is><t>1.م.1</t></is></c><c r="C6"><v>9</v></c></row>)"
        R"(<row r="9"><c r="A9" t="inlineStr"><is><t>100000000000000001</t></is></c>)"
        R"(<c r="E9"><v>nan</v></c><c r="F9"><v>12</v></c></row>)"
        R"(<row r="10"><c r="A10" t="inlineStr"><is><t>2000000002</t></is></c>)"
        R"(<c r="E10"><v>13</v></c></row>)";
    const QByteArray data = office::writeZip(
        {{"xl/workbook.xml", R"(<workbook><sheets><sheet name="S"/></sheets></workbook>)"},
         {"xl/worksheets/sheet1.xml",
          "<worksheet><sheetData>" + sheet + "</sheetData></worksheet>"}});
    const grades::GradeImportOutcome out = import(office::Workbook::fromXlsxData(data));
    ASSERT_EQ(out.refused.size(), 1);
    EXPECT_EQ(out.refused[0], u("الورقة 1، السطر 9، الخانة E9: الخانة تحمل الخطأ #NUM!"));
    EXPECT_EQ(marksWritten(), 0);
}

// A remark's bidirectional controls are not stored and take no room: a remark as long as its
// field keeps every letter, and one of controls only is no remark (the stored one stays).
TEST_F(GradeImportTest, RemarksAreTakenWithoutBidirectionalControls)
{
    const QString first = u("100000000000000001");
    const QString second = u("2000000002");
    const QString full(40, QChar(0x0628));
    school->database().execSql(u("update Note_Lig set Obs1 = 'قديم' where Mat = :m"),
                               {{"m", pupils[1]}});
    Data1->Notes.refresh();
    const grades::GradeImportOutcome out =
        import(book(9, {{first, 12, QVariant(), QVariant(), u("\u202E\u2066\u200F") + full},
                        {second, 13, QVariant(), QVariant(), u("\u202E\u2069")}}));
    EXPECT_TRUE(out.succeeded()) << out.message().toStdString();
    EXPECT_EQ(line(0, 10, "Obs1").toString(), full);
    EXPECT_EQ(line(1, 10, "Obs1").toString(), u("قديم"));
    EXPECT_EQ(line(1, 10, "A1").toDouble(), 13);
}

TEST_F(GradeImportTest, AClosedTermRefusesTheWholeFile)
{
    school->database().execSql(u("update Societe set T1=1"));
    Data1->Societe.refresh();
    const office::Workbook workbook = office::Workbook::read(fixtures + u("/grade-file.xls"));
    const grades::GradeImportOutcome out = import(workbook, 1, true);
    EXPECT_FALSE(out.succeeded());
    EXPECT_EQ(out.message(), u("لا يمكن إستيراد النقاط: الفصل الأول مغلق"));
    EXPECT_EQ(marksWritten(), 0);
    // Another term is open.
    EXPECT_TRUE(import(workbook, 2).succeeded());
}

// A teacher's file goes in whole or not at all: one refused row, and not even the good rows
// of the other sheets are written; every refusal of every sheet is listed.
TEST_F(GradeImportTest, ARefusedRowWritesNothingAndEveryRefusalIsListed)
{
    office::Workbook workbook = book(9, {{u("100000000000000001"), 12, 11, 10},
                                         {u("2000000002"), 25},
                                         {u("100000000000000003"), 10}});
    office::Sheet sport = book(15, {{u("100000000000000001"), 15}, {u("555"), 12}}).sheet(0);
    workbook.addSheet(sport);
    const grades::GradeImportOutcome out = import(workbook);
    EXPECT_FALSE(out.succeeded());
    EXPECT_EQ(out.written, 0);
    EXPECT_EQ(out.refused,
              (QStringList{u("الورقة 1، السطر 10، الخانة E10: العلامة يجب أن تكون محصورة بين 0"
                             " و 20 (25)"),
                           u("الورقة 2، السطر 10، الخانة A10: لا يوجد تلميذ برقم التعريف الوطني"
                             " 555")}));
    EXPECT_EQ(out.message(), u("لم يستورد أي شيء من الملف، صحح ما يلي ثم أعد الإستيراد:\n- ")
                                 + out.refused.join(u("\n- ")));
    EXPECT_EQ(marksWritten(), 0);
    EXPECT_TRUE(line(0, 100, "A1").isNull());

    // Past 25 refusals the message is cut; the whole list is in the outcome.
    QList<QVariantList> unknown;
    for (int i = 0; i < 30; ++i)
        unknown << QVariantList{u("9%1").arg(i), 12};
    const grades::GradeImportOutcome many = import(book(9, unknown));
    EXPECT_EQ(many.refused.size(), 30);
    EXPECT_TRUE(many.message().endsWith(u("… و 5 غيرها (القائمة كاملة في الملف error.log)")))
        << many.message().toStdString();
}

// A sheet with a class but no subject code stops the import there: the sheets after it are not
// read, and nothing is written.
TEST_F(GradeImportTest, AClassWithoutASubjectCodeStopsTheImport)
{
    const struct
    {
        const char *name;
        QVariant code;
    } cases[] = {{"empty code", QVariant()}, {"a text", u("رياضيات")}, {"not whole", 9.5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        office::Workbook workbook = book(9, {{u("100000000000000001"), 12}});
        workbook.addSheet(book(c.code, {{u("100000000000000001"), 14}}).sheet(0));
        // Read no further: this sheet's bad row is not reported.
        workbook.addSheet(book(15, {{u("100000000000000001"), 30}}).sheet(0));
        const grades::GradeImportOutcome out = import(workbook);
        ASSERT_EQ(out.refused.size(), 1) << out.message().toStdString();
        EXPECT_TRUE(out.refused[0].startsWith(u("الورقة 2: رمز المادة في الخانة C6 غير صالح")))
            << out.refused[0].toStdString();
        EXPECT_TRUE(out.refused[0].endsWith(u("توقف الإستيراد عند هذه الورقة")));
        EXPECT_EQ(out.written, 0);
        EXPECT_EQ(marksWritten(), 0);
    }
}

// An absent pupil's mark cell holds "غ", "غ.م" or "غ.غ.م": no mark, so the stored mark stays;
// the rest of the row and of the file go in, and the summary lists those cells apart.
TEST_F(GradeImportTest, AbsenceWordsInMarkCellsAreNoMarks)
{
    school->database().execSql(u("update Note_Lig set B1 = 9, C1 = 7 where Mat = :m"),
                               {{"m", pupils[1]}});
    Data1->Notes.refresh();
    const office::Workbook workbook =
        book(9, {{u("100000000000000001"), 14, u("غ"), 15},
                 {u("2000000002"), 11, u("غ.م"), u(" غ. غ. م ")},
                 {u("100000000000000003"), u("\u200Fغ.م"), 12, 13}});
    const grades::GradeImportOutcome out = import(workbook, 1, true);
    EXPECT_TRUE(out.succeeded()) << out.message().toStdString();
    EXPECT_TRUE(out.refused.isEmpty());
    EXPECT_EQ(out.written, 3);
    const QStringList absences = {u("الورقة 1، السطر 9، الخانة F9: غ"),
                                  u("الورقة 1، السطر 10، الخانة F10: غ.م"),
                                  u("الورقة 1، السطر 10، الخانة G10: غ.غ.م"),
                                  u("الورقة 1، السطر 11، الخانة E11: غ.م")};
    EXPECT_EQ(out.absences, absences);
    EXPECT_EQ(out.message(),
              u("العملية تمت بنجاح\n\nخانات غياب (لا نقطة فيها، وتبقى النقطة المسجلة إن وجدت):"
                "\n- ")
                  + absences.join(u("\n- ")));

    EXPECT_EQ(line(0, 10, "A1").toDouble(), 14);
    EXPECT_TRUE(line(0, 10, "B1").isNull());
    EXPECT_EQ(line(0, 10, "C1").toDouble(), 15);
    // The stored marks stay.
    EXPECT_EQ(line(1, 10, "A1").toDouble(), 11);
    EXPECT_EQ(line(1, 10, "B1").toDouble(), 9);
    EXPECT_EQ(line(1, 10, "C1").toDouble(), 7);
    EXPECT_TRUE(line(2, 10, "A1").isNull());
    EXPECT_EQ(line(2, 10, "B1").toDouble(), 12);
    EXPECT_EQ(line(2, 10, "C1").toDouble(), 13);
}

// Only those words: any other text, and a bad mark beside an absence, still refuse the file.
TEST_F(GradeImportTest, AbsenceWordsLetNoOtherBadValueIn)
{
    const QString first = u("100000000000000001");
    const struct
    {
        const char *name;
        QList<QVariantList> rows;
        const char *refused;
    } cases[] = {
        {"a mark of 25 beside an absence", {{first, u("غ"), 25}},
         "الورقة 1، السطر 9، الخانة F9: العلامة يجب أن تكون محصورة بين 0 و 20 (25)"},
        {"another word", {{first, 12, u("غائب")}}, "الخانة F9: العلامة \"غائب\" ليست عددا"},
        {"a word without its dot", {{first, 12, u("غ م")}}, "الخانة F9: العلامة \"غ م\" ليست عددا"},
        {"a word with one dot too many", {{first, 12, 13, u("غ.م.")}},
         "الخانة G9: العلامة \"غ.م.\" ليست عددا"},
        {"a good row with an absence and a bad row",
         {{first, u("غ.م"), 12}, {u("2000000002"), 21}},
         "الورقة 1، السطر 10، الخانة E10: العلامة يجب أن تكون محصورة بين 0 و 20 (21)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const grades::GradeImportOutcome out = import(book(9, c.rows));
        EXPECT_FALSE(out.succeeded());
        EXPECT_EQ(out.written, 0);
        ASSERT_EQ(out.refused.size(), 1) << out.message().toStdString();
        EXPECT_TRUE(out.refused[0].contains(u(c.refused))) << out.refused[0].toStdString();
        EXPECT_EQ(marksWritten(), 0);
    }
    // The absence of the good row is listed apart, not among the refusals.
    const grades::GradeImportOutcome out = import(book(9, cases[4].rows));
    EXPECT_EQ(out.absences, QStringList{u("الورقة 1، السطر 9، الخانة E9: غ.م")});
    EXPECT_TRUE(out.message().startsWith(u("لم يستورد أي شيء من الملف")));
    EXPECT_TRUE(out.message().endsWith(
        u("\n\nخانات غياب (لا نقطة فيها، وتبقى النقطة المسجلة إن وجدت):\n- الورقة 1، السطر 9،"
          " الخانة E9: غ.م")))
        << out.message().toStdString();
}

TEST_F(GradeImportTest, MarksAlreadyInTheTermChangeOnlyBehindTheGradeCode)
{
    school->database().execSql(u("update Note_Lig set C1=11 where Mat=:m and Matiere=10"),
                               {{"m", pupils[1]}});
    const office::Workbook workbook = book(9, {{u("100000000000000001"), 12}});
    int asked = 0;
    grades::GradeImportOutcome out = import(workbook, 1, false, &asked);
    EXPECT_EQ(asked, 0); // the pupil written holds no mark yet
    EXPECT_TRUE(out.succeeded());

    // Now he holds one: the code is asked once; refused, nothing is written.
    const office::Workbook again = book(9, {{u("100000000000000001"), 15}, {u("2000000002"), 9}});
    out = import(again, 1, false, &asked);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(out.succeeded());
    EXPECT_TRUE(out.message().contains(u("كلمة المستعمل"))) << out.message().toStdString();
    EXPECT_EQ(line(0, 10, "A1").toDouble(), 12);
    EXPECT_TRUE(line(1, 10, "A1").isNull());
    out = import(again, 1, true, &asked);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(out.succeeded());
    EXPECT_EQ(line(0, 10, "A1").toDouble(), 15);
    EXPECT_EQ(line(1, 10, "A1").toDouble(), 9);
}

TEST_F(GradeImportTest, TheWindowButtonImportsIntoItsTermAndTellsTheOutcome)
{
    QFile garbage(school->workDir().path() + u("/broken.xls"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("\xD0\xCF\x11\xE0 not a workbook at all");
    garbage.close();

    shell::setToday(QDate(2024, 11, 10));
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &w = dynamic_cast<TNote_Lig1 &>(dialog);
        ASSERT_TRUE(w.SCButton400->isEnabled());
        EXPECT_TRUE(w.TRIM1->isChecked());
        // A damaged file: told, nothing written.
        script.answerOpenFile(garbage.fileName()).answerMessage();
        w.SCButton400->click();
        // Cancelled: nothing asked further.
        script.answerOpenFile(QString());
        w.SCButton400->click();
        // The grade file.
        script.answerOpenFile(fixtures + u("/grade-file.xlsx")).answerMessage();
        w.SCButton400->click();
    });
    shell::mainCommands()->run(u("Scol09Click"));
    const QStringList errors = script.texts(ui::Request::Kind::Message);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith(u("تعذرت قراءة ملف النقاط، لم يستورد أي شيء")))
        << errors[0].toStdString();
    EXPECT_EQ(errors[1], u("العملية تمت بنجاح"));
    EXPECT_EQ(line(0, 10, "A1").toDouble(), 14);
    EXPECT_EQ(script.requests().at(1).filter, u("Excel (*.xls *.xlsx)"));
}

} // namespace
