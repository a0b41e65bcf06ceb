// "إستدعاءات التربية البدنية / الرسم / الموسيقى": the candidates of each practical exam, their
// convocations two to a sheet, and the exam file numbers typed in the dialog's grid.
#include "OrientationTest.h"

#include "orientation/SC_Diag901.h"
#include "platform/db/Error.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using orientation::convocations::Subject;

// Year 2024-2025. Fourth year, by class then family name (the lists' order):
//
//          class  family   exempt  optional  file number
// 24/0002    1    أمين     نعم      90
// 24/0004    1    بشير     لا       110
// 24/0003    1    جمال     (empty)  80
// 24/0001    2    بلقاسم   لا       80        B401
// 24/0005    2    سليم     لا       (none)
// 24/0007    2    ياسين    لا       90
// 24/0006 is in the third year with 80: in no list.
class ConvocationsTest : public OrientationTest
{
protected:
    // The codes follow the order of the pupil() calls, and the table above depends on it: the
    // first is 24/0001, the third-year pupil 24/0006. A pupil added in between would change the
    // codes the tests name. A failed login is a fatal failure in SetUp, so the test's body is then
    // not run.
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(3, 1);
        school->addClass(3, 1);
        school->addLevel(4, 2);
        school->addClass(4, 1);
        school->addClass(4, 2);
        pupil(4, 2, "بلقاسم", u("لا"), 80, u("B401"));
        pupil(4, 1, "أمين", u("نعم"), 90);
        pupil(4, 1, "جمال", QVariant(), 80);
        pupil(4, 1, "بشير", u("لا"), 110);
        pupil(4, 2, "سليم", u("لا"), QVariant());
        pupil(3, 1, "عمر", u("لا"), 80);
        pupil(4, 2, "ياسين", u("لا"), 90);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    // Adds a pupil and his results sheet. The optional subject goes on the sheet as a code: the
    // tests expect 80 in the plastic arts list, 90 in the music list and 110 in neither. A null
    // QVariant stands for a value never filled in. The first name is the same for everyone, and
    // names() counts on that.
    void pupil(int level, int classNumber, const char *nom, const QVariant &exempt,
               const QVariant &optional, const QVariant &fileNumber = {})
    {
        const QString mat = school->addPupil({{"Niv", level},
                                              {"NumClass", classNumber},
                                              {"Nom", u(nom)},
                                              {"Prenom", u("علي")},
                                              {"Lieuness", u("سطيف")},
                                              {"Disponse", exempt},
                                              {"NumDosBEF", fileNumber}});
        school->addResultsSheet(mat, {{"N_DesisFinal", optional}});
    }

    // The command with act() driving the open dialog; every request the script recorded.
    QList<ui::Request> run(const std::function<void(TSC_Diag901 &)> &act,
                           const std::function<void(ui::ScriptedInteraction &)> &then = {})
    {
        // The answers are queued in the order they will be needed: first the dialog itself, where
        // act() does its work before Cancel closes it, then what then() adds for the messages and
        // previews that act() brings up. The dialog is also the first request recorded, so the
        // others start at requests[1].
        EXPECT_TRUE(shell::isWired(u("N4Click")));
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            // The cast to a reference throws std::bad_cast if some other dialog opens, so act()
            // never runs on the wrong one.
            auto &dialog = dynamic_cast<TSC_Diag901 &>(d);
            act(dialog);
        });
        // A default std::function is empty and tests false; calling it would throw.
        if (then)
            then(script);
        shell::mainCommands()->run(u("N4Click"));
        return script.requests();
    }

    // Reads column 0, the pupil's code, as the grid shows it, so the tests check the order of the
    // rows along with their content.
    static QStringList gridCodes(const TSC_Diag901 &dialog)
    {
        QStringList codes;
        const int rows = dialog.DB3->model()->rowCount();
        for (int row = 0; row < rows; ++row)
            codes << dialog.DB3->cellText(row, 0);
        return codes;
    }

    // One entry per preview: a list of pages, each page a list of printed texts. A request of kind
    // Error fails the test here, while plain messages are passed over.
    static QList<QList<QStringList>> previews(const QList<ui::Request> &requests)
    {
        QList<QList<QStringList>> found;
        for (const ui::Request &r : requests) {
            EXPECT_NE(r.kind, ui::Request::Kind::Error) << r.text.toStdString();
            if (r.kind == ui::Request::Kind::Preview)
                found << r.pages;
        }
        return found;
    }

    // The candidates named on a page ("family  first name"), in order.
    static QStringList names(const QStringList &page)
    {
        // The first name علي is printed after two spaces. Together they make the five characters
        // cut off, which leaves the family name.
        QStringList found;
        for (const QString &text : page) {
            if (text.endsWith(u("  علي")))
                found << text.chopped(5);
        }
        return found;
    }

    // The text printed after a caption of the page, for the nth convocation.
    static QString after(const QStringList &page, const char *caption, int nth = 0)
    {
        qsizetype at = -1;
        for (int i = 0; i <= nth; ++i) {
            at = page.indexOf(u(caption), at + 1);
            if (at < 0)
                return u("<none>");
        }
        return at + 1 < page.size() ? page.at(at + 1) : QString();
    }
};

// The subjects are clicked one after the other in the same dialog, so each list must also be free
// of the previous subject's choice. Physical education has the six fourth-year pupils less
// 24/0002, who is exempt. The exemption counts for that subject only: 24/0002 is in the music
// list.
TEST_F(ConvocationsTest, TheCandidatesOfEachSubject)
{
    struct Case
    {
        const char *what;
        // A pointer to member lets the table name a button before the dialog exists.
        QRadioButton *TSC_Diag901::*radio;
        QStringList codes;
    };
    const Case cases[] = {
        {"physical education: the fourth year but the exempt; an empty exemption is none",
         &TSC_Diag901::Index1, {u("24/0004"), u("24/0003"), u("24/0001"), u("24/0005"),
                                u("24/0007")}},
        {"plastic arts", &TSC_Diag901::Index2, {u("24/0003"), u("24/0001")}},
        {"music", &TSC_Diag901::Index3, {u("24/0002"), u("24/0007")}},
    };
    run([&](TSC_Diag901 &dialog) {
        EXPECT_TRUE(dialog.Index1->isChecked());
        EXPECT_TRUE(dialog.Eleve->isChecked());
        EXPECT_EQ(dialog.t2->date(), QDate::currentDate());
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            (dialog.*c.radio)->click();
            EXPECT_EQ(gridCodes(dialog), c.codes);
        }
        // The file number shows in the results-record lists too.
        dialog.Index2->click();
        // Row 1 of this list is 24/0001, the one pupil who has a file number from the start.
        EXPECT_EQ(dialog.DB3->cellText(1, 4), u("B401"));
        EXPECT_EQ(dialog.DB3->cellText(1, 2), u("بلقاسم"));
    });
    // Closing gives the shared datasets back.
    TData1 &d = *Data1;
    // These datasets belong to Data1 and outlive the dialog: a filter or master link left on them
    // would still apply after it has closed.
    EXPECT_EQ(d.Table1.masterSource(), &d.S_Classes2);
    EXPECT_TRUE(d.Table1.filter().isEmpty());
    EXPECT_TRUE(d.ElevesTous.filter().isEmpty());
}

TEST_F(ConvocationsTest, EveryCandidateTwoToASheet)
{
    const auto requests = run(
        [](TSC_Diag901 &dialog) {
            // Chooses the whole list; the dialog opens with Eleve checked, which prints one pupil.
            dialog.Classe->click();
            dialog.t1->setText(u("متوسطة الأمير عبد القادر"));
            dialog.t2->setDate(QDate(2025, 5, 11));
            dialog.t3->setText(u("08:30"));
            dialog.BitBtn1->click();
            // A second print of the whole list prints the same candidates.
            dialog.BitBtn1->click();
        },
        [](ui::ScriptedInteraction &script) { script.answerPreview().answerPreview(); });
    const auto pages = previews(requests);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1], pages[0]);
    const QList<QStringList> &sheets = pages[0];
    // Five candidates: three sheets, the last with one.
    ASSERT_EQ(sheets.size(), 3);
    // The family names follow the order of the list. The exempt 24/0002 is on none of the three
    // sheets.
    EXPECT_EQ(names(sheets[0]), (QStringList{u("بشير"), u("جمال")}));
    EXPECT_EQ(names(sheets[1]), (QStringList{u("بلقاسم"), u("سليم")}));
    EXPECT_EQ(names(sheets[2]), (QStringList{u("ياسين")}));
    const QStringList &first = sheets[0];
    // Two of each, because the sheet carries two complete convocations.
    for (const char *text :
         {"الجمهورية الجزائرية الديموقراطية الشعبية", "وزارة التربية الوطنية",
          "الديوان الوطني للامتحانات والمسابقات", "إستــــــــدعــــــــــــــاء",
          "لامتحان شهادة التعليم المتوسط دورة جوان", "هام جدا :",
          "- بطاقة التغريف الوطنية أو بطاقة مدرسية"})
        EXPECT_EQ(first.count(u(text)), 2) << text;
    for (int nth : {0, 1}) {
        SCOPED_TRACE(nth);
        EXPECT_EQ(after(first, "إختبار مادة :", nth), u("التربية البدنية والرياضية"));
        EXPECT_EQ(after(first, "مركز الإجراء :", nth), u("متوسطة الأمير عبد القادر"));
        EXPECT_EQ(after(first, "تاريخ الإجراء :", nth), u("11/05/2025"));
        EXPECT_EQ(after(first, "الساعة :", nth), u("08:30"));
        EXPECT_EQ(after(first, "مؤسسة الدراسة :", nth), u("متوسطة الشهيد أحمد زبانة"));
    }
    EXPECT_TRUE(after(first, "تاريخ ومكان الإزدياد :").endsWith(u("   سطيف")));
    // No file number yet: the line prints empty; 24/0001's prints his.
    EXPECT_EQ(after(first, "رقم التسجيل :"), u("مركز الإجراء :"));
    EXPECT_EQ(after(sheets[1], "رقم التسجيل :"), u("B401"));
    // Printing also stores the exam date in IMP; the test on a date that cannot be stored makes
    // this step fail.
    EXPECT_EQ(Data1->IMP.field(u("DateImp")).asDate(), QDate(2025, 5, 11));
}

// One pupil: his convocation alone, then the whole list again with him selected.
TEST_F(ConvocationsTest, OnePupilAlone)
{
    // Classe is not clicked, so the dialog keeps its opening choice of a single pupil. The field
    // listed is the length of the subject's full list, not the number of convocations printed.
    struct Case
    {
        QRadioButton *TSC_Diag901::*radio;
        const char *mat;
        const char *subject;
        int listed;
    };
    const Case cases[] = {
        {&TSC_Diag901::Index1, "24/0001", "التربية البدنية والرياضية", 5},
        {&TSC_Diag901::Index2, "24/0001", "التربية التشكيلية", 2},
        {&TSC_Diag901::Index3, "24/0007", "التربية الموسيقية", 2},
    };
    QStringList shownAfter;
    const auto requests = run(
        [&](TSC_Diag901 &dialog) {
            for (const Case &c : cases) {
                (dialog.*c.radio)->click();
                // Taken after the click, since another subject may show another dataset in the
                // grid.
                db::Dataset &rows = *dialog.DB3->dataset();
                // A failed ASSERT_TRUE leaves the lambda, not the test. shownAfter is then too
                // short, which value(i) below bears without reading out of range.
                ASSERT_TRUE(rows.locate(u("Mat"), u(c.mat)));
                dialog.BitBtn1->click();
                // The count and the current row are both checked: the list must be whole again and
                // still stand on the pupil just printed.
                EXPECT_EQ(rows.recordCount(), c.listed) << c.subject;
                shownAfter << rows.field(u("Mat")).asString();
            }
        },
        [](ui::ScriptedInteraction &script) {
            script.answerPreview().answerPreview().answerPreview();
        });
    const auto pages = previews(requests);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].subject);
        ASSERT_EQ(pages[i].size(), 1);
        EXPECT_EQ(names(pages[i][0]).size(), 1);
        EXPECT_EQ(after(pages[i][0], "إختبار مادة :"), u(cases[i].subject));
        EXPECT_EQ(shownAfter.value(i), u(cases[i].mat));
    }
    EXPECT_EQ(names(pages[0][0]), QStringList{u("بلقاسم")});
    EXPECT_EQ(names(pages[2][0]), QStringList{u("ياسين")});
}

TEST_F(ConvocationsTest, AnEmptyListPrintsNothing)
{
    // 24/0002 and 24/0007, the two with 90, become 80, which leaves nobody for music. The
    // statement goes straight to the database, so Table1 is refreshed afterwards to take in the
    // change.
    school->database().execSql(u("update Notes set N_DesisFinal = 80 where N_DesisFinal = 90"));
    Data1->Table1.refresh();
    const auto requests = run(
        [](TSC_Diag901 &dialog) {
            dialog.Index3->click();
            dialog.BitBtn1->click();
        },
        [](ui::ScriptedInteraction &script) { script.answerMessage(); });
    EXPECT_TRUE(previews(requests).isEmpty());
    // The dialog and the message, and nothing else: no preview was opened.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].text, u("لا يوجد أي مترشح في هذه القائمة."));
}

// The print date cannot be stored: said plainly, no convocation with a wrong date, the
// print-date record not left half edited; the next print works.
TEST_F(ConvocationsTest, AnUnstoredExamDateStopsThePrint)
{
    db::Database &work = db::Database::work();
    const auto requests = run(
        [&](TSC_Diag901 &dialog) {
            // The trigger makes SQLite abort each update of IMP, so storing the date fails. It is
            // dropped before the second click, which shows that the same open dialog can print
            // once the cause is gone.
            work.execSql(u("CREATE TRIGGER refuse BEFORE UPDATE ON IMP"
                           " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
            dialog.t2->setDate(QDate(2025, 5, 11));
            dialog.BitBtn1->click();
            EXPECT_FALSE(Data1->IMP.isEditing());
            work.execSql(u("DROP TRIGGER refuse"));
            dialog.BitBtn1->click();
        },
        [](ui::ScriptedInteraction &script) { script.answerMessage().answerPreview(); });
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[1].kind, ui::Request::Kind::Message);
    // The failure comes as a message with the error icon, not as a request of kind Error, hence
    // answerMessage() in the script and not answerError().
    EXPECT_EQ(requests[1].icon, ui::Icon::Error);
    // Just the start is compared, so that more text may follow.
    EXPECT_TRUE(requests[1].text.startsWith(u("تعذر حفظ تاريخ الإجراء، لم تطبع الإستدعاءات.")))
        << requests[1].text.toStdString();
    EXPECT_EQ(requests[2].kind, ui::Request::Kind::Preview);
    EXPECT_EQ(Data1->IMP.field(u("DateImp")).asDate(), QDate(2025, 5, 11));
}

TEST_F(ConvocationsTest, TypingTheExamFileNumbers)
{
    // Asks the Eleves table for the stored value, so the checks at the end do not depend on what
    // the grid shows.
    const auto fileNumber = [this](const char *mat) {
        return school->value(u("Eleves"), u("NumDosBEF"), {{"Mat", u(mat)}});
    };
    const auto requests = run(
        [&](TSC_Diag901 &dialog) {
            TData1 &d = *Data1;
            // Music is chosen before the entry begins, so that leaving it can be seen to bring
            // this list back and not the one the dialog opens with.
            dialog.Index3->click();
            dialog.SCB1->click();
            EXPECT_TRUE(dialog.isEnteringNumbers());
            EXPECT_EQ(dialog.SCB1->text(), u("تسجيل"));
            // Printing and changing the subject are both blocked during the entry. The casts give
            // push buttons and radio buttons the one type that the braced list needs.
            for (QWidget *w : {static_cast<QWidget *>(dialog.BitBtn1),
                               static_cast<QWidget *>(dialog.BitBtn2),
                               static_cast<QWidget *>(dialog.Index1),
                               static_cast<QWidget *>(dialog.Index2),
                               static_cast<QWidget *>(dialog.Index3)})
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            // Every fourth-year pupil, the exempt one included, from the first.
            EXPECT_EQ(gridCodes(dialog), (QStringList{u("24/0002"), u("24/0004"), u("24/0003"),
                                                      u("24/0001"), u("24/0005"),
                                                      u("24/0007")}));
            EXPECT_EQ(d.ElevesTous.field(u("Mat")).asString(), u("24/0002"));
            EXPECT_EQ(dialog.DB3->selectedColumn(), 4);

            // Typed and stored, without the spaces around.
            dialog.DB3->writeCell(4, u(" 1604A0007 "));
            d.ElevesTous.post();
            // Refused: too long to keep whole, and another pupil's number.
            ASSERT_TRUE(d.ElevesTous.locate(u("Mat"), u("24/0004")));
            // Eleven characters against a limit of ten. B401 is tried next, while 24/0001 still
            // holds it: this has to come before his number is emptied below, or there would be no
            // holder to refuse it for.
            dialog.DB3->writeCell(4, u("16040000123"));
            dialog.DB3->writeCell(4, u("B401"));
            d.ElevesTous.checkBrowseMode();
            // Emptied.
            ASSERT_TRUE(d.ElevesTous.locate(u("Mat"), u("24/0001")));
            // An emptied number has to be stored as null, which the isNull() check at the end
            // looks for.
            dialog.DB3->writeCell(4, QString());
            // No pupil is added or removed from here.
            d.ElevesTous.checkBrowseMode();
            EXPECT_THROW(d.ElevesTous.append(), db::Abort);
            EXPECT_THROW(d.ElevesTous.remove(), db::Abort);
            EXPECT_FALSE(d.ElevesTous.isEditing());

            // Neither OK nor Cancel, nor closing the window, leaves the entry.
            dialog.reject();
            EXPECT_TRUE(dialog.isVisible());
            // Leaving stores the row being typed and gives the subject's list back.
            ASSERT_TRUE(d.ElevesTous.locate(u("Mat"), u("24/0005")));
            // Left unposted: the click on SCB1 has to store it, and 1604A0099 is looked for in the
            // table at the end.
            dialog.DB3->writeCell(4, u("1604A0099"));
            dialog.SCB1->click();
            EXPECT_FALSE(dialog.isEnteringNumbers());
            EXPECT_EQ(dialog.SCB1->text(), u("حجز أرقام التسجيل الخاصة بـ ش.ت.م"));
            EXPECT_TRUE(dialog.BitBtn1->isEnabled());
            EXPECT_TRUE(dialog.Index1->isEnabled());
            // Music again, with its two pupils. Row 0 is 24/0002 and shows the number typed above,
            // without its spaces.
            EXPECT_EQ(gridCodes(dialog), (QStringList{u("24/0002"), u("24/0007")}));
            EXPECT_EQ(dialog.DB3->cellText(0, 4), u("1604A0007"));
        },
        [](ui::ScriptedInteraction &script) { script.answerError().answerError(); });
    QStringList errors;
    for (const ui::Request &r : requests) {
        if (r.kind == ui::Request::Kind::Error)
            errors << r.text;
    }
    // Two errors for two refused entries, in the order typed: a third one, or one missing, would
    // make the lists differ. The second names the pupil who already has the number.
    EXPECT_EQ(errors, (QStringList{
                          u("رقم التسجيل ش.ت.م «16040000123» أطول من 10 حروف: لم يسجل."),
                          u("رقم التسجيل ش.ت.م «B401» مسجل للتلميذ 24/0001 بلقاسم علي: لم يسجل."),
                      }));
    EXPECT_EQ(fileNumber("24/0002").toString(), u("1604A0007"));
    EXPECT_TRUE(fileNumber("24/0004").isNull());
    EXPECT_TRUE(fileNumber("24/0001").isNull());
    EXPECT_EQ(fileNumber("24/0005").toString(), u("1604A0099"));
    // Still the seven pupils from SetUp: the refused append and remove changed nothing.
    EXPECT_EQ(school->count(u("Eleves")), 7);
    // The typing rules end with the entry.
    EXPECT_FALSE(Data1->ElevesTous.field(u("NumDosBEF")).onSetText);
}

} // namespace

namespace {

// Covers the ways to move the current row: Edit2 by the start of the family name, Edit1 by code,
// and the search window that Index6 opens. They may change which row is current, but not which
// pupils are listed or their order.
TEST_F(ConvocationsTest, TheSearchesMoveTheList)
{
    const QStringList physical{u("24/0004"), u("24/0003"), u("24/0001"), u("24/0005"),
                               u("24/0007")};
    // Plays the user in the search window: it picks a pupil by moving ElevesTous to him, and the
    // script then answers Ok.
    const auto found = [](const char *mat) {
        return [mat](QDialog &) { ASSERT_TRUE(Data1->ElevesTous.locate(u("Mat"), u(mat))); };
    };
    const auto requests = run(
        [&](TSC_Diag901 &dialog) {
            // One reference serves the whole test because the subject is not changed here.
            db::Dataset &rows = *dialog.DB3->dataset();
            const auto current = [&rows] { return rows.field(u("Mat")).asString(); };
            enter(dialog.Edit2);
            type(dialog.Edit2, u("جم"));
            EXPECT_EQ(current(), u("24/0003"));
            leave(dialog.Edit2);
            EXPECT_TRUE(dialog.Edit2->text().isEmpty());
            enter(dialog.Edit1);
            type(dialog.Edit1, u("24/0005"));
            EXPECT_EQ(current(), u("24/0005"));
            leave(dialog.Edit1);
            // The exempt pupil is not in the list: the grid stays.
            enter(dialog.Edit2);
            // The one family name that starts with أ is أمين, who is exempt, so the row found just
            // before by code stays current.
            type(dialog.Edit2, u("أ"));
            EXPECT_EQ(current(), u("24/0005"));
            leave(dialog.Edit2);

            // The quick search: a candidate is selected, someone else leaves the grid as it
            // was; the list keeps its pupils and order.
            dialog.Index6->click();
            EXPECT_EQ(current(), u("24/0007"));
            dialog.Index6->click();
            EXPECT_EQ(current(), u("24/0007"));
            EXPECT_EQ(gridCodes(dialog), physical);
        },
        [&](ui::ScriptedInteraction &script) {
            // One answer for each click on Index6, in that order. 24/0007 is a candidate and
            // becomes current; 24/0002 is exempt, so the second search must leave 24/0007 where it
            // is.
            script.answerModal(ui::ModalResult::Ok, found("24/0007"));
            script.answerModal(ui::ModalResult::Ok, found("24/0002"));
        });
    for (const ui::Request &r : requests)
        EXPECT_NE(r.kind, ui::Request::Kind::Error) << r.text.toStdString();
}

} // namespace
