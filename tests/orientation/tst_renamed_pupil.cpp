// A pupil renamed in the pupil file, in the same run: the exam averages window and the exam
// registration request show the name stored, not the one read before.
#include "OrientationTest.h"

#include "data/Data1.h"
#include "orientation/BEF1.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/SC_Diag301.h"
#include "pupils/eleve1.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemModel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

const char *const code = "22/0050";

class RenamedPupilTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(4, 1);
        school->addClass(4, 1);
        for (const auto &[mat, nom] : {std::pair{"22/0049", "زروقي"}, {code, "بلخير"},
                                        {"22/0051", "عيسى"}}) {
            school->addPupil({{"Mat", u(mat)}, {"Niv", 4}, {"NumClass", 1}, {"Nom", u(nom)},
                              {"Prenom", u("أمين")}});
            school->addResultsSheet(u(mat));
        }
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        testsupport::showActive(main.get());
    }

    static void run(const char *handler)
    {
        shell::mainCommands()->run(u(handler));
        testsupport::settle();
    }

    // The surname the exam averages window shows on the pupil's line.
    static QString surnameShown(TBEF1 &w)
    {
        QAbstractItemModel *model = w.DBGrid2->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (w.DBGrid2->cellText(row, 0) == u(code))
                return w.DBGrid2->cellText(row, 2);
        }
        return u("(not shown)");
    }

    // The registration request of the pupil through its menu entry: the pages of its previews.
    static QList<QStringList> registrationRequest()
    {
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
            auto &d = dynamic_cast<TSC_Diag301 &>(dialog);
            EXPECT_TRUE(Data1->classes.locate(u("Niv;NumClass"), QVariantList{4, 1}));
            EXPECT_TRUE(Data1->eleves.locate(u("Mat"), u(code)));
            d.Eleve->setChecked(true);
            testsupport::click(d.BitBtn1);
        });
        script.answerPreview();
        script.answerPreview();
        shell::mainCommands()->run(u("inscClick"));
        QList<QStringList> pages;
        for (const ui::Request &r : script.requests()) {
            EXPECT_NE(r.kind, ui::Request::Kind::Error) << r.text.toStdString();
            if (r.kind == ui::Request::Kind::Preview && pages.isEmpty())
                pages = r.pages;
        }
        return pages;
    }
};

TEST_F(RenamedPupilTest, TheExamWindowAndTheRegistrationShowTheNewName)
{
    // The exam averages window has read the class first.
    run("bem02Click");
    ASSERT_NE(BEF1, nullptr);
    TBEF1 &exam = *BEF1;
    ASSERT_EQ(surnameShown(exam), u("بلخير"));

    // The pupil file: the surname typed on, stored with Ctrl+S.
    run("Fichier06Click");
    ASSERT_NE(eleve1, nullptr);
    Televe1 &file = *eleve1;
    ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 4));
    ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), QVariantList{4, 1}));
    ASSERT_TRUE(Data1->eleves.locate(u("Mat"), u(code)));
    testsupport::settle();
    testsupport::click(file.Nom);
    ASSERT_EQ(testsupport::focused(), file.Nom);
    testsupport::key(Qt::Key_End);
    testsupport::type(u("ي"));
    testsupport::key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(school->value(u("Eleves"), u("Nom"), {{"Mat", u(code)}}).toString(), u("بلخيري"));

    // The exam window brought back over the pupil file.
    ASSERT_TRUE(exam.subWindow());
    ui::mainWindow()->mdiArea()->setActiveSubWindow(exam.subWindow());
    testsupport::settle();
    EXPECT_EQ(surnameShown(exam), u("بلخيري"));

    // The registration request prints the stored surname.
    const QList<QStringList> pages = registrationRequest();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u("بلخيري")));
    EXPECT_FALSE(pages[0].contains(u("بلخير")));

    // And the exam window through its menu entry after the print.
    run("bem02Click");
    EXPECT_EQ(surnameShown(exam), u("بلخيري"));
}

} // namespace
