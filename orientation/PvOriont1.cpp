/*
 * Runs the modal window for the council's minutes: distribution cells, meeting date and hour,
 * member list, and previews of the printed pages. The constructor reads the counts once; fillGrid
 * turns them into figures for the mode chosen by Radio1, and the statistics page is computed from
 * the same two inputs. The member list lives in DataCalc.PvAdmiss, opened on activation and closed
 * with the window. SCButton7Click posts the edits to it and to Prefers before setting the modal
 * result.
 */
#include "orientation/PvOriont1.h"

#include "orientation/GroupRanking.h"
#include "orientation/SC_Etat521.h"

#include "data/Data1.h"
#include "orientation/SC_Etat091.h"
#include "platform/db/Quiet.h"
#include "platform/db/Field.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Interaction.h"
#include "shell/Main1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

namespace m = orientation::minutes;

// Indexed by figure row. Entries 1 to 3 and 4 to 6 repeat the same captions because the side
// headings at layout rows 3 and 6 tell the two groups apart.
const char *const rowCaptions[11] = {"عدد التلاميذ المسجلين",
                                     "ج م آ",
                                     "ج م ع تك",
                                     "المجموع",
                                     "ج م آ",
                                     "ج م ع تك",
                                     "المجموع",
                                     "المجموع العام للمقبولين",
                                     "المقترحون لاعادة السنة",
                                     "الموجهين للتعليم و التكوين المهني",
                                     "المشطــوبــون"};

QString printFinal()
{
    return s("هل تريد طباعة التوجيه النهائي ؟");
}

} // namespace

// The widgets come first and the figures last: fillGrid finds each label by name in m_cells, so it
// can run only after the loops below have made them and readCounts has filled counts.
TPvOriont1::TPvOriont1(QWidget *parent)
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    setObjectName(s("PvOriont1"));
    setWindowTitle(s("محضر التوجيه و القبول"));
    setLayoutDirection(Qt::RightToLeft);
    setPosition(Position::ScreenCenter);
    // Two members a row take the window's whole width under the table and its controls.
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);

    // The distribution grid.
    auto *table = new QGroupBox(s("توزيع تلاميذ السنة التاسعة أساسي"), this);
    auto *grid = new QGridLayout(table);
    const char *const heads[4] = {"إناث", "ذكور", "المجموع", "النسبة"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(s(heads[c]), table), 0, c + 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(s("عدد التلاميذ المقبولين في السنة الأولى ثانوي"), table), 2, 0,
                    1, 1);
    grid->addWidget(new QLabel(s("الناجحون في امتحان ش.ت.l"), table), 3, 0);
    grid->addWidget(new QLabel(s("الناجحون حسب معدلالقبول"), table), 6, 0);
    for (int r = 0; r <= 10; ++r) {
        // Layout row 0 holds the column heads and row 2 a heading without figures, so figure row 0
        // sits at 1 and the others move down by two: r = 1 goes to 3, r = 10 to 12.
        const int at = r == 0 ? 1 : r + 2;
        grid->addWidget(new QLabel(s(rowCaptions[r]), table), at, 1);
        for (int c = 0; c < 4; ++c) {
            // The registered pupils have no share, so D0 is never made: 11 rows of 4 less one
            // gives the 43 cells.
            if (c == 3 && r == 0)
                continue;
            // Column letter plus row number: c = 2 and r = 7 give "C7". fillGrid looks the labels
            // up by the same spelling.
            const QString name = QString(QChar(u'A' + c)) + QString::number(r);
            auto *label = new QLabel(table);
            label->setObjectName(name);
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            label->setMinimumWidth(56);
            label->setAlignment(Qt::AlignCenter);
            grid->addWidget(label, at, c + 2);
            m_cells.insert(name, label);
        }
    }
    auto *modes = new QHBoxLayout;
    Radio2 = new QRadioButton(s("حساب نسب"), table);
    Radio1 = new QRadioButton(s("حساب نسب"), table);
    modes->addWidget(Radio2);
    modes->addWidget(new QLabel(s("التوجيه إلى مجموع\nالمسجلين"), table));
    modes->addWidget(Radio1);
    modes->addWidget(new QLabel(s("التوجيه إلى مجموع\nالمقبولين"), table));
    grid->addLayout(modes, 14, 0, 1, 6);
    Radio2->setChecked(true);
    top->addWidget(table);

    // Meeting, attendance and pages.
    auto *side = new QVBoxLayout;
    auto *meeting = new QHBoxLayout;
    meeting->addWidget(new QLabel(s("تاريخ إجتماع اللجنة :"), this));
    DBEdit1 = new ui::DbDateEdit(&d.S_Prefers, s("PvDate"), this);
    meeting->addWidget(DBEdit1);
    meeting->addWidget(new QLabel(s("الساعة :"), this));
    DBEdit2 = new ui::DbEdit(&d.S_Prefers, s("PvHeure"), this);
    DBEdit2->setLayoutDirection(Qt::LeftToRight);
    DBEdit2->setMaximumWidth(90);
    meeting->addWidget(DBEdit2);
    meeting->addStretch(1);
    side->addLayout(meeting);

    DBGrid1 = new ui::DbGrid(&DataCalc.S_PvAdmiss, this);
    // A member is typed by number or picked by name: the name columns are lookups of Pers,
    // their drop-down the whole staff, and picking writes the number.
    DBGrid1->setColumns({{s("Mat1"), s("الرمز"), 50},
                         {s("Nom1"), s("اللقب و الإسم"), 150},
                         {s("Poste1"), s("الوظيفة"), 130, true},
                         {s("Mat2"), s("الرمز"), 50},
                         {s("Nom2"), s("اللقب و الإسم"), 150},
                         {s("Poste2"), s("الوظيفة"), 130, true}});
    side->addStretch(1);

    auto *groups = new QGroupBox(s("  مجموعات التوجيه  "), this);
    auto *groupRow = new QHBoxLayout(groups);
    SCButton1 = new QPushButton(s("ج م آداب"), groups);
    SCButton2 = new QPushButton(s("ج م ع تك"), groups);
    groupRow->addWidget(SCButton1);
    groupRow->addWidget(SCButton2);
    side->addWidget(groups);
    auto *pages = new QHBoxLayout;
    SCButton3 = new QPushButton(s("الصفحة الأولى"), this);
    SCButton4 = new QPushButton(s("الصفحة الثانية"), this);
    SCButton5 = new QPushButton(s("الصفحة الثالثة"), this);
    SCButton6 = new QPushButton(s("الصفحة الرابعة"), this);
    for (QPushButton *b : {SCButton3, SCButton4, SCButton5, SCButton6})
        pages->addWidget(b);
    side->addLayout(pages);
    SCButton7 = new QPushButton(s("خروج (Esc)"), this);
    side->addWidget(SCButton7);
    top->addLayout(side, 1);
    // The demo council's seven rows and a blank one for the next member.
    DBGrid1->setMinimumHeight(DBGrid1->horizontalHeader()->sizeHint().height()
                              + 8 * DBGrid1->verticalHeader()->defaultSectionSize() + 4);
    layout->addWidget(DBGrid1, 1);

    connectButton(SCButton1, [this] { SCButton1Click(); });
    connectButton(SCButton2, [this] { SCButton2Click(); });
    connectButton(SCButton3, [this] { SCButton3Click(); });
    connectButton(SCButton4, [this] { SCButton4Click(); });
    connectButton(SCButton5, [this] { SCButton5Click(); });
    connectButton(SCButton6, [this] { SCButton6Click(); });
    connectButton(SCButton7, [this] { SCButton7Click(); });
    // Radio1 toggles whichever of the pair becomes checked, so its signal alone covers both modes.
    // The initial choice was made before this connection and triggers no refill.
    connect(Radio1, &QRadioButton::toggled, this, [this] { fillGrid(); });

    if (!d.Prefers.isActive())
        d.Prefers.open();
    if (!d.Pers.isActive())
        d.Pers.open();
    counts = m::readCounts(d.Data);
    fillGrid();
}

TPvOriont1::~TPvOriont1()
{
    db::runQuietly([&] {
        DataCalc.PvAdmiss.close();
    });
}

// An unknown name gives a null label from the hash and so an empty string; "D0" is such a name.
QString TPvOriont1::cell(const QString &name) const
{
    const QLabel *label = m_cells.value(name);
    return label ? label->text() : QString();
}

// Works from the stored counts, so a mode change reads nothing anew. The lookups are not checked
// for null: they rely on the constructor having made A, B and C for rows 0 to 10 and D from row 1.
void TPvOriont1::fillGrid()
{
    const m::Grid g = m::grid(counts, Radio1->isChecked() ? m::Mode::Admitted : m::Mode::Present);
    for (int r = 0; r <= 10; ++r) {
        m_cells.value(QStringLiteral("A%1").arg(r))->setText(QString::number(g.girls[r]));
        m_cells.value(QStringLiteral("B%1").arg(r))->setText(QString::number(g.boys[r]));
        m_cells.value(QStringLiteral("C%1").arg(r))->setText(QString::number(g.total[r]));
        if (r > 0)
            m_cells.value(QStringLiteral("D%1").arg(r))->setText(g.share[r]);
    }
}

// The filter goes on the NootesOr shared through Data1. SCButton4Click later changes that table's
// link and index but leaves this filter alone. PvAdmiss may already be open on a second
// activation, hence the test.
void TPvOriont1::formActivate()
{
    TData1 &d = *Data1;
    d.NootesOr.setFilter(s("Niv=4"));
    d.NootesOr.setFiltered(true);
    if (!DataCalc.PvAdmiss.isActive())
        DataCalc.PvAdmiss.open();
}

void TPvOriont1::formClose(CloseAction &)
{
    DataCalc.PvAdmiss.close();
}

// Yes prints the final orientation, No the same ranking with that part blanked, and Cancel or no
// answer prints nothing. The question comes before any work, so backing out leaves the stored
// scores untouched.
void TPvOriont1::printRanking(bool letters)
{
    const ui::Button answer = ui::interaction().message(
        printFinal(), ui::Icon::Confirmation, {ui::Button::Yes, ui::Button::No, ui::Button::Cancel},
        this);
    if (answer == ui::Button::Cancel || answer == ui::Button::None)
        return;
    TData1 &d = *Data1;
    // The rankings read the stored stream scores: made again from the marks as they are now.
    orientation::groups::recomputeScores(d.Data);
    TSC_Etat521 form(&DataCalc);
    if (answer == ui::Button::No)
        form.blankFinal();
    for (db::Dataset *t : std::initializer_list<db::Dataset *>{&d.Orio_Des, &d.Lycees, &d.IMP}) {
        if (!t->isActive())
            t->open();
    }
    db::Query &rows = letters ? DataCalc.Lettre : DataCalc.Science;
    // Set up before open(), so the query is closed even when open() or the preview throws;
    // declared after `form`, it runs before the report is destroyed.
    const auto close = db::quietGuard([&rows] { rows.close(); });
    rows.open();
    (letters ? form.QuickRep1 : form.QuickRep2).preview();
}

void TPvOriont1::SCButton1Click()
{
    printRanking(true);
}

void TPvOriont1::SCButton2Click()
{
    printRanking(false);
}

void TPvOriont1::SCButton3Click()
{
    TSC_Etat091 form;
    form.QuickRep1.preview();
}

// Reopens the shared NootesOr without its master, so the rows no longer follow the master's
// current record, and in the order of index PV. Cancel or no answer returns before the table is
// touched; No blanks the decisions first.
void TPvOriont1::SCButton4Click()
{
    const ui::Button answer = ui::interaction().message(
        printFinal(), ui::Icon::Confirmation, {ui::Button::Yes, ui::Button::No, ui::Button::Cancel},
        this);
    if (answer == ui::Button::Cancel || answer == ui::Button::None)
        return;
    TSC_Etat091 form;
    if (answer == ui::Button::No)
        form.blankDecisions();
    db::Table &pupils = Data1->NootesOr;
    pupils.close();
    pupils.setMasterSource(nullptr);
    pupils.setIndexName(s("PV"));
    const auto close = db::quietGuard([&] { pupils.close(); });
    pupils.open();
    form.QuickRep2.preview();
}

// Declining the question still previews the page, only without fillStatistics having run. The
// figures use the current mode, so they agree with the cells on screen.
void TPvOriont1::SCButton5Click()
{
    TSC_Etat091 form;
    if (ui::interaction().confirm(s("هل تريد طباعة الإحصائيات ؟"), this))
        form.fillStatistics(m::grid(counts, Radio1->isChecked() ? m::Mode::Admitted
                                                                : m::Mode::Present));
    form.QuickRep3.preview();
}

void TPvOriont1::SCButton6Click()
{
    TSC_Etat091 form;
    const auto close = db::quietGuard([&] { form.Members.close(); });
    form.Members.open();
    form.QuickRep4.preview();
}

// Both posts come before setModalResult, so an exception from either leaves the result unset.
// Prefers is posted only when an edit is pending; in Browse there is nothing to write.
void TPvOriont1::SCButton7Click()
{
    DataCalc.postPvAdmiss();
    TData1 &d = *Data1;
    if (d.Prefers.isActive() && d.Prefers.state() != db::State::Browse)
        d.Prefers.post();
    setModalResult(ui::ModalResult::Ok);
}

namespace orientation {

// Data1 is tested first because the constructor dereferences it unchecked. The window lives on the
// stack, so it is destroyed, with its DataCalc, once showModal returns.
void showMinutes()
{
    if (!Data1)
        return;
    Main1->Desactive();
    TPvOriont1 window(Main1);
    window.showModal();
}

} // namespace orientation
