// Preliminary registrations of next year's first-years: their provisional codes, and the
// import of the primary schools' sheet that replaces them, whole or not at all.
#include "data/Data1.h"
#include "platform/db/Error.h"
#include "platform/office/ExportTable.h"
#include "platform/office/XlsxWriter.h"
#include "platform/sys/Paths.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/Eleve71.h"
#include "pupils/Etablis1.h"
#include "pupils/Registration7.h"
#include "shell/Main1_commands.h"
#include "tests/pupils/PupilsTest.h"
#include "tests/support/UserInput.h"

#include <QDir>
#include <QPushButton>

namespace {

namespace prelim = pupils::prelim;

class PreliminaryTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        school->addLevel(1, 2);
        school->addClass(1, 1);
        school->addClass(1, 2);
    }

    void addRegistration(const char *mat, int num)
    {
        school->insert(u("Eleves7"), {{"Mat", u(mat)}, {"Num", num}, {"Niv", 1},
                                      {"NumClass", 1}, {"Nom", u("قديم")}});
    }

    // A sheet of the rows given under the primary schools' header (columns A to P).
    QString writeRows(const QList<QVariantList> &rows, const char *name = "ELEVE.xlsx")
    {
        office::ExportTable table;
        table.header = {u("رقم التعريف"), u("اللقب"), u("الإسم"), u("الجنس"),
                        u("تاريخ الإزدياد"), u("F"), u("G"), u("H"), u("I"),
                        u("مكان الإزدياد"), u("المستوى"), u("القسم"), u("النظام"), u("N"),
                        u("O"), u("المعدل")};
        table.rows = rows;
        const QString file = school->workDir().filePath(u(name));
        office::writeXlsx(file, table);
        return file;
    }

    // The sheet of the primary schools, columns A to P, data from row 2.
    QString writeSheet()
    {
        const auto row = [](const QVariant &nSecur, const char *nom, const char *prenom,
                            const char *sex, const QVariant &born, const char *place,
                            const char *level, int cls, const char *regime,
                            const QVariant &average) {
            QVariantList cells(16);
            cells[0] = nSecur;
            cells[1] = u(nom);
            cells[2] = u(prenom);
            cells[3] = u(sex);
            cells[4] = born;
            cells[9] = u(place);
            cells[10] = u(level);
            cells[11] = cls;
            cells[12] = u(regime);
            cells[15] = average;
            return cells;
        };
        // Data rows 1 to 4 (the empty one is skipped); 1, 3 and 4 are fifth-years.
        return writeRows({
            row(1120300420000.0, "بن علي", "محمد", "ذكر", QDate(2014, 3, 15), "وهران",
                "خامسة", 2, "خارجي", 7.25),
            row(u("1120300420000099"), "زروقي", "فاطمة", "أنثى", QDate(2015, 1, 2), "سعيدة",
                "رابعة", 1, "خارجي", QVariant()),
            QVariantList(16),
            row(u("1120300420000033"), "حمادي", "ياسين", "ذكر", u("20/01/2014"), "تلمسان",
                "خامسة", 3, "نصف داخلي", 8.5),
            row(u("1120300420000044"), "سعيدي", "أمينة", "أنثى", QDate(2014, 7, 1), "معسكر",
                "خامسة", 1, "داخلي", QVariant()),
        });
    }

    QVariant registration(const char *mat, const char *field)
    {
        return school->value(u("Eleves7"), u(field), {{"Mat", u(mat)}});
    }
};

// The last running number: Eleves7's highest; with none, the pupil with the greatest code
// when that code is of the coming year.
TEST_F(PreliminaryTest, RunningNumbers)
{
    EXPECT_EQ(prelim::codeOf(2025, 311), u("25/0311"));
    EXPECT_EQ(prelim::codeOf(2035, 4), u("35/0004"));
    EXPECT_EQ(prelim::lastRunningNumber(school->database(), 2025), 0);
    school->addPupil({{"Mat", u("24/0310")}, {"Num", 310}});
    EXPECT_EQ(prelim::lastRunningNumber(school->database(), 2025), 0);
    school->addPupil({{"Mat", u("25/0310")}, {"Num", 310}});
    school->addPupil({{"Mat", u("25/0009")}, {"Num", 9}});
    EXPECT_EQ(prelim::lastRunningNumber(school->database(), 2025), 310);
    addRegistration("25/0004", 4);
    addRegistration("25/0002", 2);
    EXPECT_EQ(prelim::lastRunningNumber(school->database(), 2025), 4);
}

// A new registration in the window: level 1, class 1, the next free code, the next year's
// entry date; recorded with its button.
TEST_F(PreliminaryTest, NewRegistration)
{
    school->addPupil({{"Mat", u("25/0310")}, {"Num", 310}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    EXPECT_TRUE(shell::isWired(u("Scol01Click")));
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &w = dynamic_cast<TEleve71 &>(dialog);
        EXPECT_FALSE(w.Btn4->isEnabled());
        w.Btn6->click();
        EXPECT_TRUE(w.Btn4->isEnabled());
        EXPECT_FALSE(w.Btn6->isEnabled());
        db::Table &t = Data1->Eleves7;
        EXPECT_EQ(t.field(u("Mat")).asString(), u("25/0311"));
        EXPECT_EQ(t.field(u("DateEntree")).asDate(), QDate(2025, 9, 1));
        t.field(u("Nom")).setValue(u("جديد"));
        w.Btn4->click();
        EXPECT_TRUE(w.Btn6->isEnabled());
    });
    shell::mainCommands()->run(u("Scol01Click"));
    EXPECT_EQ(registration("25/0311", "Num").toInt(), 311);
    EXPECT_EQ(registration("25/0311", "Niv").toInt(), 1);
    EXPECT_EQ(registration("25/0311", "Nom").toString(), u("جديد"));
    // The window's handlers are gone with it.
    EXPECT_FALSE(Data1->Eleves7.afterScroll);
}

// A registration being typed when the window is closed by its frame's close box is stored,
// as its record button stores it; a refused one keeps the window open and is told.
TEST_F(PreliminaryTest, ClosingByTheFrameStoresTheRegistrationBeingTyped)
{
    school->addPupil({{"Mat", u("25/0310")}, {"Num", 310}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &w = dynamic_cast<TEleve71 &>(dialog);
        testsupport::click(w.Btn6);
        ASSERT_EQ(testsupport::focused(), w.Nom);
        testsupport::type(u("مغلق"));
        EXPECT_FALSE(w.Fermmer->isEnabled());
        w.close();
        EXPECT_FALSE(w.isVisible());
    });
    shell::mainCommands()->run(u("Scol01Click"));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(registration("25/0311", "Nom").toString(), u("مغلق"));
    EXPECT_EQ(registration("25/0311", "Niv").toInt(), 1);
}

TEST_F(PreliminaryTest, ARegistrationThatCannotBeStoredKeepsTheWindowOpen)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&script](QDialog &dialog) {
        auto &w = dynamic_cast<TEleve71 &>(dialog);
        testsupport::click(w.Btn6);
        testsupport::type(u("مرفوض"));
        Data1->Eleves7.beforePost = [](db::Dataset &) {
            throw db::Error(u("disk I/O error"));
        };
        script.answerError();
        w.close();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(Data1->Eleves7.isEditing());
        EXPECT_EQ(Data1->Eleves7.field(u("Nom")).asString(), u("مرفوض"));
        Data1->Eleves7.beforePost = nullptr;
        testsupport::click(w.Btn5);
    });
    shell::mainCommands()->run(u("Scol01Click"));
    EXPECT_EQ(script.remaining(), 0);
    ASSERT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
    EXPECT_TRUE(script.texts(ui::Request::Kind::Error)[0].contains(u("disk I/O error")));
    EXPECT_EQ(school->count(u("Eleves7")), 0);
}

// A code already held skips to the next one.
TEST_F(PreliminaryTest, TakenCodeIsSkipped)
{
    addRegistration("25/0005", 5);
    addRegistration("25/0006", 3);
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &w = dynamic_cast<TEleve71 &>(dialog);
        w.Btn6->click();
        Data1->Eleves7.field(u("Nom")).setValue(u("جديد"));
        w.Btn4->click();
    });
    shell::mainCommands()->run(u("Scol01Click"));
    EXPECT_EQ(registration("25/0007", "Num").toInt(), 7);
}

// The sheet's fifth-years replace every earlier registration, numbered by their row among the
// data rows, coded with the year + 10; importing again gives the same.
TEST_F(PreliminaryTest, ImportReplacesTheRegistrations)
{
    addRegistration("25/0001", 1);
    const QString file = writeSheet();
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    for (int round = 0; round < 2; ++round) {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
            dynamic_cast<TEleve71 &>(dialog).SCButton1->click();
        });
        script.answerOpenFile(file).answerMessage();
        shell::mainCommands()->run(u("Scol01Click"));
        ASSERT_EQ(script.requests().size(), 3);
        EXPECT_EQ(script.requests()[2].text, u("العملية تمت بنجاح"));
        EXPECT_EQ(school->count(u("Eleves7")), 3) << round;
    }
    EXPECT_EQ(school->count(u("Eleves7"), {{"Mat", u("25/0001")}}), 0);
    EXPECT_EQ(registration("35/0001", "Nom").toString(), u("بن علي"));
    EXPECT_EQ(registration("35/0001", "Num").toInt(), 1);
    EXPECT_EQ(registration("35/0001", "n_secur").toString(), u("0001120300420000"));
    EXPECT_EQ(registration("35/0001", "NumClass").toInt(), 2);
    EXPECT_EQ(registration("35/0001", "Sys").toInt(), 1);
    EXPECT_EQ(registration("35/0001", "Dtness").toDate(), QDate(2014, 3, 15));
    EXPECT_EQ(registration("35/0001", "Lieuness").toString(), u("وهران"));
    EXPECT_DOUBLE_EQ(registration("35/0001", "Madm7").toDouble(), 7.25);
    EXPECT_TRUE(registration("35/0001", "Niv").isNull());
    EXPECT_EQ(registration("35/0001", "Natio").toString(), u("جزائرية"));
    EXPECT_EQ(registration("35/0001", "Bourse").toString(), u("لا"));
    EXPECT_EQ(registration("35/0001", "Maladie").toString(), u("نعم"));
    EXPECT_DOUBLE_EQ(registration("35/0001", "Note5").toDouble(), 19);
    // The first day of the coming school year, as for a registration typed in.
    EXPECT_EQ(registration("35/0001", "DateEntree").toDate(), QDate(2025, 9, 1));
    EXPECT_EQ(registration("35/0004", "DateEntree").toDate(), QDate(2025, 9, 1));
    // The fourth-year row is not imported but keeps its number.
    EXPECT_EQ(registration("35/0003", "Nom").toString(), u("حمادي"));
    EXPECT_EQ(registration("35/0003", "Sys").toInt(), 2);
    EXPECT_EQ(registration("35/0003", "Dtness").toDate(), QDate(2014, 1, 20));
    EXPECT_EQ(registration("35/0004", "Sex").toString(), u("أنثى"));
    EXPECT_EQ(registration("35/0004", "Sys").toInt(), 1);
    // The work table of the installation folder holds the sheet's rows.
    db::Database &install = db::Database::forFolder(u("D:\\VESKAN"), u("install.db"));
    EXPECT_EQ(install.scalar(u("select count(*) from ELV")).toInt(), 4);
}

// Bidirectional controls in the sheet's names would let a list show one pupil as another:
// the registrations and the work table hold the names without them.
TEST_F(PreliminaryTest, ImportedNamesLoseTheirBidirectionalControls)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok); // the installation folder's paths
    for (const char16_t control : {u'\u202E', u'\u2067', u'\u200E', u'\u061C', u'\u202B'}) {
        const QString x(QChar{control});
        SCOPED_TRACE(QString::number(control, 16).toStdString());
        QVariantList cells(16);
        cells[0] = u("1120300420000011");
        cells[1] = x + u("بن علي") + x;
        cells[2] = u("مح") + x + u("مد");
        cells[3] = x + u("ذكر");
        cells[9] = u("وهران") + x;
        cells[10] = u("خامسة") + x; // still a fifth-year
        cells[11] = 1;
        cells[12] = x + u("نصف داخلي");
        const QList<prelim::SheetRow> rows = prelim::readSheet(writeRows({cells}));
        ASSERT_EQ(rows.size(), 1);
        ASSERT_EQ(prelim::importRows(school->database(), rows, 2025), 1);
        EXPECT_EQ(registration("35/0001", "Nom").toString(), u("بن علي"));
        EXPECT_EQ(registration("35/0001", "Prenom").toString(), u("محمد"));
        EXPECT_EQ(registration("35/0001", "Sex").toString(), u("ذكر"));
        EXPECT_EQ(registration("35/0001", "Lieuness").toString(), u("وهران"));
        EXPECT_EQ(registration("35/0001", "Sys").toInt(), 2);
        QDir().mkpath(sys::resolvePath(u("D:\\VESKAN")));
        db::Database &install = db::Database::forFolder(u("D:\\VESKAN"), u("install.db"));
        prelim::writeWorkTable(install, rows);
        EXPECT_EQ(install.scalar(u("select Nom || '|' || Prenom from ELV")).toString(),
                  u("بن علي|محمد"));
    }
}

// A sheet without a fifth-year pupil (empty, its columns elsewhere, other levels only) leaves
// every table as it was and says so.
TEST_F(PreliminaryTest, ASheetWithoutFifthYearsChangesNothing)
{
    addRegistration("25/0001", 1);
    addRegistration("25/0002", 2);
    QVariantList shifted(16);
    shifted[0] = u("1120300420000011");
    shifted[1] = u("بن علي");
    shifted[9] = u("خامسة"); // the level word one column early
    shifted[10] = 2;
    QVariantList fourth(16);
    fourth[0] = u("1120300420000012");
    fourth[10] = u("رابعة");
    const struct
    {
        const char *name;
        QList<QVariantList> rows;
    } cases[] = {{"empty", {}}, {"shifted", {shifted}}, {"other levels", {fourth, fourth}}};
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeRows(c.rows);
        const QByteArray before = school->dump();
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
            auto &w = dynamic_cast<TEleve71 &>(dialog);
            w.SCButton1->click();
            EXPECT_EQ(Data1->Eleves7.recordCount(), 2);
        });
        script.answerOpenFile(file).answerMessage();
        shell::mainCommands()->run(u("Scol01Click"));
        ASSERT_EQ(script.requests().size(), 3);
        EXPECT_EQ(script.requests()[2].icon, ui::Icon::Warning);
        EXPECT_EQ(script.requests()[2].text, prelim::noFifthYearsMessage());
        EXPECT_EQ(school->dump(), before);
    }
    // Nor through the import itself.
    const QByteArray before = school->dump();
    EXPECT_THROW(prelim::importRows(school->database(), {}, 2025), db::Error);
    EXPECT_EQ(school->dump(), before);
}

// A file that is no spreadsheet, or a cancelled dialog, changes nothing.
TEST_F(PreliminaryTest, BadFileChangesNothing)
{
    addRegistration("25/0001", 1);
    addRegistration("25/0002", 2);
    school->workDir().writeFile(u("ELEVE.XLS"), "not a spreadsheet");
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &w = dynamic_cast<TEleve71 &>(dialog);
        w.SCButton1->click();
        w.SCButton1->click();
        EXPECT_EQ(Data1->Eleves7.recordCount(), 2);
    });
    script.answerOpenFile(school->workDir().filePath(u("ELEVE.XLS"))).answerMessage();
    script.answerOpenFile(QString());
    shell::mainCommands()->run(u("Scol01Click"));
    ASSERT_EQ(script.requests().size(), 4);
    // Told in Arabic, the file by its name: no English, no path of the machine.
    EXPECT_EQ(script.requests()[2].text,
              u("تعذرت قراءة الملف، لم يتغير شيء:\nالملف «ELEVE.XLS» ليس ملف Excel (xls أو xlsx)"));
    EXPECT_EQ(school->count(u("Eleves7")), 2);
    EXPECT_EQ(registration("25/0002", "Nom").toString(), u("قديم"));
}

// F4 of a registration: the primary-schools picker on its school; Cancel keeps it, OK stores
// the school chosen, by the button and by the F4 and F3 keys, a new registration included.
TEST_F(PreliminaryTest, PreviousSchoolPicker)
{
    for (int num : {1, 2, 3})
        school->insert(u("ecoles"), {{"Num", num}, {"Label", u("مدرسة %1").arg(num)}});
    school->insert(u("Eleves7"), {{"Mat", u("25/0001")}, {"Num", 1}, {"Niv", 1},
                                  {"NumClass", 1}, {"Nom", u("قديم")}, {"DernierEts", 2}});
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    QList<int> startedOn;
    // The picker: where it starts, then the school chosen (0: none).
    const auto pick = [&startedOn](int num) {
        return [&startedOn, num](QDialog &dialog) {
            auto &picker = dynamic_cast<TEtablis1 &>(dialog);
            EXPECT_TRUE(picker.BtnConf->isVisibleTo(&picker));
            startedOn << int(Data1->Ecoles.field(u("Num")).asInteger());
            if (num > 0) {
                ASSERT_TRUE(Data1->Ecoles.locate(u("Num"), num));
            }
        };
    };
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &w = dynamic_cast<TEleve71 &>(dialog);
        db::Table &t = Data1->Eleves7;
        ASSERT_TRUE(t.locate(u("Mat"), u("25/0001")));
        ASSERT_TRUE(w.SpeedButton1->isEnabled());
        w.SpeedButton1->click(); // Cancel
        EXPECT_EQ(t.field(u("DernierEts")).asInteger(), 2);
        EXPECT_EQ(t.state(), db::State::Browse);
        w.SpeedButton1->click(); // school 3
        EXPECT_EQ(t.field(u("DernierEts")).asInteger(), 3);
        EXPECT_EQ(t.field(u("NomDernierEts")).asString(), u("مدرسة 3"));
        EXPECT_TRUE(w.Btn4->isEnabled());
        w.Btn4->click();
        // A new registration, its school by F3.
        w.Btn6->click();
        t.field(u("Nom")).setValue(u("جديد"));
        // The keys reach the window from the control being typed in.
        QApplication::setActiveWindow(&w);
        w.Nom->setFocus();
        ASSERT_TRUE(w.Nom->hasFocus());
        press(w.Nom, Qt::Key_F3);
        EXPECT_EQ(t.field(u("DernierEts")).asInteger(), 1);
        w.Btn4->click();
        ASSERT_TRUE(t.locate(u("Mat"), u("25/0001")));
        press(w.Nom, Qt::Key_F4);
        w.Btn4->click();
    });
    script.answerModal(ui::ModalResult::Cancel, pick(3));
    script.answerModal(ui::ModalResult::Ok, pick(3));
    script.answerModal(ui::ModalResult::Ok, pick(1));
    script.answerModal(ui::ModalResult::Ok, pick(0));
    shell::mainCommands()->run(u("Scol01Click"));
    EXPECT_EQ(script.remaining(), 0);
    // Each time on the registration's own school; a new one on the empty record 0, its
    // default.
    EXPECT_EQ(startedOn, (QList<int>{2, 2, 0, 3}));
    EXPECT_EQ(registration("25/0001", "DernierEts").toInt(), 3);
    EXPECT_EQ(registration("25/0002", "DernierEts").toInt(), 1);
}

} // namespace
