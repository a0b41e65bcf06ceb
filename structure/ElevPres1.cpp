/*
 * Counts the pupils who entered and left in early November, lets the user correct the figures in a
 * grid of edits, and prints them. prepare writes the counts into the work table before the
 * constructor binds the edits to it; BitBtn1Click posts the corrections, asks for a comment and
 * previews. formClose closes the table, and the destructor does so if it is still open.
 */
#include "structure/ElevPres1.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbEdit.h"
#include "shell/Main1_commands.h"
#include "structure/OBS1.h"
#include "structure/PR_Etat221.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

qint64 count(const QString &sql, const QVariantMap &params)
{
    return Data1->Data.scalar(sql, params).toLongLong();
}

} // namespace

TElevPres1::TElevPres1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("ElevPres1"));
    setWindowTitle(s("كشف مفصل للتلاميذ الحاضرين"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    // The count comes before any widget is made: if no school year is set, prepare throws and the
    // window is not constructed.
    prepare(shell::today());
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const char *columns[][2] = {{"داخلي", "I"}, {"نصف داخلي", "DI"}, {"خارجي", "E"},
                                {"المجموع", ""}};
    const char *rows[][3] = {{"عدد التلاميذ الحاضرين", "في أخر الشهر المنصرم", "Init"},
                             {"عدد التلاميذ المسجلين", "خلال الشهر", "Entrees"},
                             {"المجموع", "", "Total"},
                             {"عدد التلاميذ المنصرفين", "خلال الشهر", "Sorties"},
                             {"عدد التلاميذ المسجلين", "في أخر الشهر", "Final"}};
    const char *sums[] = {"INIT", "ENTREES", "TOTAL", "SORTIES", "FINAL"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(s(columns[c][0]), this), 0, c + 1, Qt::AlignCenter);
    for (int r = 0; r < 5; ++r) {
        QString caption = s(rows[r][0]);
        if (*rows[r][1])
            caption += QLatin1Char('\n') + s(rows[r][1]);
        grid->addWidget(new QLabel(caption, this), r + 1, 0);
        for (int c = 0; c < 4; ++c) {
            // A regime column joins its prefix to the row's suffix, as in DISorties; the last
            // column takes its name from sums. The list edits fills row by row, so row r, column c
            // is at 4 * r + c: DISorties, row 3 and column 1, is at 13.
            const QString field = c < 3 ? s(columns[c][1]) + s(rows[r][2]) : s(sums[r]);
            auto *edit = new ui::DbEdit(&Data1->S_Eleve, field, this);
            edit->setObjectName(field);
            edits << edit;
            grid->addWidget(edit, r + 1, c + 1);
        }
    }
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("طبـــاعـــــــة"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("          إغــــــــــــــــــــلاق       (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    setCancelButton(BitBtn2);
    connectButton(BitBtn2, {}, ui::ModalResult::Cancel);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
}

TElevPres1::~TElevPres1()
{
    // An exception leaving a destructor would end the program, hence the quiet run. After a normal
    // close the table is already inactive and nothing happens.
    db::runQuietly([&] {
        if (Data1 && Data1->Eleve.isActive())
            Data1->Eleve.close();
    });
}

void TElevPres1::prepare(const QDate &today)
{
    TData1 &d = *Data1;
    const db::Field &ann1 = d.Societe.field(s("Ann1"));
    if (ann1.isNull())
        throw db::Error(s("لم تحدد السنة الدراسية: لا يمكن حساب حركة التلاميذ"));
    const int year = int(ann1.asInteger());
    // With 2023 in Ann1 the period runs from 2023-11-01 to 2023-11-15, and the queries include
    // both days.
    const QDate first(year, 11, 1);
    const QDate fifteenth(year, 11, 15);
    // Pupils are counted as they stand today: the movement from 1 November to today takes
    // them back to the end of October, whatever the day of the count.
    const QDate last = std::max(fifteenth, today);
    db::Table &eleve = d.Eleve;
    if (!eleve.isActive())
        eleve.open();
    eleve.first();
    // The figures go into the row that is already there; none is added, so the table must hold
    // one.
    eleve.edit();
    const QString entries = s("SELECT COUNT(Mat) FROM Entrees WHERE DateEntree >= :dt1 AND "
                              "DateEntree <= :dt2 AND Sys = :sys");
    const QString exits = s("SELECT COUNT(Mat) FROM Sorties WHERE DateSortie >= :dt1 AND "
                            "DateSortie <= :dt2 AND Sys = :sys");
    // Sys counts from 1, so entry 0 is not read: 1 is E, 2 is DI and 3 is I.
    const char *prefixes[] = {"", "E", "DI", "I"};
    for (int sys = 1; sys <= 3; ++sys) {
        const QVariantMap period{{s("dt1"), first.toString(Qt::ISODate)},
                                 {s("dt2"), fifteenth.toString(Qt::ISODate)},
                                 {s("sys"), sys}};
        // The same start with another end: up to 15 November that is the 15th, afterwards it is
        // today.
        QVariantMap sinceFirst = period;
        sinceFirst.insert(s("dt2"), last.toString(Qt::ISODate));
        const qint64 in = count(entries, period);
        const qint64 out = count(exits, period);
        const qint64 present = count(s("SELECT COUNT(*) FROM Eleves WHERE Sys = :sys"),
                                     {{s("sys"), sys}});
        // With 100 present, 5 entered and 3 left since 1 November, 100 - 5 + 3 gives 98 at the end
        // of October.
        const qint64 init = present - count(entries, sinceFirst) + count(exits, sinceFirst);
        const QString prefix = s(prefixes[sys]);
        eleve.field(prefix + s("Init")).setAsInteger(init);
        eleve.field(prefix + s("Entrees")).setAsInteger(in);
        eleve.field(prefix + s("Sorties")).setAsInteger(out);
    }
    eleve.post();
}

void TElevPres1::BitBtn1Click()
{
    // ModeFormat is set by whoever opens the window; left at 0, the button does nothing.
    if (ModeFormat != 3 && ModeFormat != 4)
        return;
    // What was typed over the counts is printed, and kept.
    Data1->Eleve.checkBrowseMode();
    TOBS1 comment(this);
    // Cancelling the comment cancels the print, but the corrected figures are already stored.
    if (comment.showModal() != ui::ModalResult::Ok)
        return;
    TPR_Etat221 form(ModeFormat == 3);
    form.buildMovement(comment.lines());
    form.movementDocument.preview();
}

void TElevPres1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    if (Data1->Eleve.isActive()) {
        Data1->Eleve.checkBrowseMode();
        Data1->Eleve.close();
    }
}
