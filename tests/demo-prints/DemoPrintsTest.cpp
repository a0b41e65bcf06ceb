#include "tests/demo-prints/DemoPrintsTest.h"

#include "data/AccessCode.h"
#include "data/Data1.h"
#include "grades/Commands.h"
#include "orientation/Commands.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"
#include "pupils/Commands.h"
#include "platform/ui/DbChoice.h"
#include "pupils/SC_Etat071.h"
#include "shell/AB1.h"
#include "shell/Commands.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "tools/demo-school/DemoSchool.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

std::unique_ptr<testsupport::WorkDir> DemoPrints::work;
std::unique_ptr<db::Database> DemoPrints::database;
std::unique_ptr<TMain1> DemoPrints::main;

namespace {

const QString code = QStringLiteral("1111");

// A text that is a figure: a count, a mark or a share, but not a date or a pupil code.
bool isFigure(const QString &text)
{
    static const QRegularExpression figure(QStringLiteral("^[\\s%]*\\d[\\d.,%\\s-]*$"));
    return figure.match(text).hasMatch();
}

// The school and the program go when every suite has run.
class DemoEnvironment : public testing::Environment
{
public:
    void TearDown() override { DemoPrints::closeSchool(); }
};
const auto *environment = testing::AddGlobalTestEnvironment(new DemoEnvironment);

} // namespace

void DemoPrints::SetUpTestSuite()
{
    // The pupils' and the grades' documents share one school.
    if (main)
        return;
    ui::setUpApplication(*qApp);
    work = std::make_unique<testsupport::WorkDir>();
    const QString folder = work->filePath(QStringLiteral("DATA"));
    demoschool::generate(folder);
    database = std::make_unique<db::Database>(QStringLiteral("demo"), folder);
    database->open();
    database->execSql(QStringLiteral("update Societe set CemPasse=:c"),
                      {{QStringLiteral("c"), accesscode::hash(code)}});
    // What the demo school has none of: three admissions from two middle schools, a
    // disciplinary council and two primary schools of the school map.
    const auto exec = [](const char *sql, const QVariantMap &params = {}) {
        database->execSql(QString::fromUtf8(sql), params);
    };
    exec("insert into Cem (Num, Label) values (1, 'متوسطة النور'), (2, 'متوسطة الفتح')");
    const struct
    {
        const char *nom, *prenom;
        int from, niv, numClass;
    } admissions[] = {{"زيتوني", "أمين", 1, 2, 1}, {"بلعيد", "سارة", 1, 3, 2},
                      {"مراد", "نبيل", 2, 4, 1}};
    for (const auto &a : admissions) {
        exec("insert into Entrees (Niv, NumClass, Nom, Prenom, DernierEts, Sys, Sys0, Valid, "
             "DateEntree) values (:n, :c, :nom, :prenom, :from, 1, 0, 0, :d)",
             {{"n", a.niv}, {"c", a.numClass}, {"nom", u(a.nom)}, {"prenom", u(a.prenom)},
              {"from", a.from}, {"d", QDate(2025, 11, 16)}});
    }
    exec("insert into ConsDecip (Cdate, Mat, Niv, Numclass, Obs1) select :d, Mat, Niv, "
         "NumClass, 'شغب في القسم' from Eleves where Niv = 2 and NumClass = 3 order by Mat "
         "limit 1",
         {{"d", QDate(2025, 12, 1)}});
    exec("insert into Etablis (Nom, Comm, G1, E1F, E1G, G5, E5F, E5G) values "
         "('مدرسة الإخوة بوشامة', 'العلمة', 2, 31, 29, 2, 27, 30), "
         "('مدرسة النصر', 'العلمة', 1, 14, 18, 1, 16, 12)");

    // Last year's folder, which the lists by transfer average and the comparisons read: the
    // same school a year before.
    database->copyTo(work->filePath(QStringLiteral("2024-2025")));

    shell::registerCommands();
    pupils::registerCommands();
    pupils::giveCardAndCertificateForms();
    grades::registerCommands();
    orientation::registerCommands();

    main = std::make_unique<TMain1>();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &dialog) {
        auto &start = dynamic_cast<TAB1 &>(dialog);
        start.DBRadioGroup1->findChildren<QRadioButton *>().at(0)->click();
        start.edit1->setText(code);
        start.BitBtn1->click();
    });
    auto *start = new TAB1(Main1);
    const int result = start->showModal();
    delete start;
    ASSERT_EQ(result, ui::ModalResult::Ok);
    // A day of the third term of the demo school's year.
    shell::setToday(QDate(2026, 5, 20));
}

void DemoPrints::closeSchool()
{
    shell::setToday(QDate());
    main.reset();
    destroyData1();
    database.reset();
    work.reset();
}

void DemoPrints::TearDown()
{
    // Each document starts from the neutral state, as a menu command does.
    if (Main1)
        Main1->Desactive();
}

int DemoPrints::count(const char *sql, const QVariantMap &params)
{
    return database->scalar(QString::fromUtf8(sql), params).toInt();
}

std::function<void(ui::ScriptedInteraction &)>
DemoPrints::command(const char *handler, ui::ScriptedInteraction::Action dialog, int previews)
{
    return [handler, dialog, previews](ui::ScriptedInteraction &script) {
        if (dialog)
            script.answerModal(ui::ModalResult::Cancel, dialog);
        for (int i = 0; i < previews; ++i)
            script.answerPreview();
        shell::mainCommands()->run(QString::fromLatin1(handler));
    };
}

QStringList DemoPrints::after(const QStringList &page, const QString &caption, int n)
{
    const qsizetype at = page.lastIndexOf(caption);
    return at < 0 ? QStringList() : page.mid(at + 1, n);
}

int DemoPrints::codes(const QList<QStringList> &pages)
{
    static const QRegularExpression code(QStringLiteral("^\\d\\d/\\d{4}$"));
    int n = 0;
    for (const QStringList &page : pages)
        n += int(std::count_if(page.begin(), page.end(),
                               [](const QString &t) { return code.match(t).hasMatch(); }));
    return n;
}

void DemoPrints::printAndCheck()
{
    const Document &document = GetParam();
    Previews previews;
    {
        ui::ScriptedInteraction script;
        document.print(script);
        for (const ui::Request &request : script.requests()) {
            if (request.kind == ui::Request::Kind::Preview)
                previews << request.pages;
        }
    }
    ASSERT_EQ(previews.size(), document.previews);
    for (int p = 0; p < previews.size(); ++p) {
        ASSERT_FALSE(previews[p].isEmpty()) << "preview " << p + 1;
        const int charts = p == 0 ? document.chartPages : 0;
        ASSERT_GT(previews[p].size(), charts);
        for (int page = 0; page < previews[p].size(); ++page) {
            const QStringList &texts = previews[p][page];
            if (page >= previews[p].size() - charts) {
                EXPECT_TRUE(texts.isEmpty()) << "page " << page + 1 << " holds more than a chart";
                continue;
            }
            EXPECT_FALSE(texts.isEmpty()) << "preview " << p + 1 << " page " << page + 1;
            if (document.figures) {
                EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), isFigure))
                    << "preview " << p + 1 << " page " << page + 1 << ": "
                    << joined(texts).toStdString();
            }
        }
    }
    const QStringList &first = previews[0][0];
    for (const QString &heading : document.headings)
        EXPECT_TRUE(first.contains(heading)) << heading.toStdString() << " not in "
                                             << joined(first).toStdString();
    if (document.check)
        document.check(previews);
}

TEST_P(DemoPrints, Prints)
{
    printAndCheck();
}
