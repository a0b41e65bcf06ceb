/*
 * Asks for a print date, a sort group and an orientation, ranks the fourth-year pupils on OK and
 * previews them in ranked order. showGroupRanking prepares the shared Table1, cutting its class
 * link and filtering it to Niv=4, before the dialog runs modally over it. BitBtn1Click works on
 * that prepared table: it stores the date, ranks, refreshes and sets the index the preview
 * follows. A guard puts the table's order, link and filter back once the dialog ends.
 */
#include "orientation/SC_Diag41.h"

#include "data/Data1.h"
#include "grades/HonoursPrints.h"
#include "orientation/GroupRanking.h"
#include "orientation/SC_Etat121.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DateEdit.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/PrintDate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QRadioButton *radio(const char *name, const char *caption, QWidget *parent)
{
    auto *r = new QRadioButton(s(caption), parent);
    r->setObjectName(s(name));
    return r;
}

} // namespace

TSC_Diag41::TSC_Diag41(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("SC_Diag41"));
    setWindowTitle(s("قائمة مجموعات التوجيه"));
    setPosition(Position::MainFormCenter);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(s("تاريخ الطباعة"), this), 0, 0);
    DateTimePicker1 = new ui::DateEdit(this);
    DateTimePicker1->setObjectName(s("DateTimePicker1"));
    DateTimePicker1->setDate(shell::today());
    layout->addWidget(DateTimePicker1, 0, 1);

    auto *sort = new QGroupBox(s("   مرتبة حيب  "), this);
    auto *sortLayout = new QVBoxLayout(sort);
    // The two pairs of radios have separate group boxes as parents. Qt makes radio buttons
    // exclusive among siblings, so choosing a group does not uncheck the orientation.
    RadioLettres = radio("RadioLettres", "مجموعة الآداب", sort);
    RadioSciences = radio("RadioSciences", "مجموعة العلوم و التكنولوجيا", sort);
    RadioLettres->setChecked(true);
    sortLayout->addWidget(RadioLettres);
    sortLayout->addWidget(RadioSciences);
    layout->addWidget(sort, 1, 0, 1, 2);

    auto *orientation = new QGroupBox(this);
    auto *orientationLayout = new QVBoxLayout(orientation);
    RadioPre = radio("RadioPre", "التوجيه الأولي", orientation);
    RadioFinal = radio("RadioFinal", "التوجيه النهائي", orientation);
    RadioFinal->setChecked(true);
    orientationLayout->addWidget(RadioPre);
    orientationLayout->addWidget(RadioFinal);
    layout->addWidget(orientation, 2, 0, 1, 2);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(s("ProgressBar1"));
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1, 3, 0, 1, 2);
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    layout->addWidget(BitBtn1, 4, 0);
    layout->addWidget(BitBtn2, 4, 1);
    for (QPushButton *b : {BitBtn1, BitBtn2})
        addColorTarget(b);
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
    setCancelButton(BitBtn2);
    resize(380, 320);
}

void TSC_Diag41::BitBtn1Click()
{
    TData1 &d = *Data1;
    shell::storePrintDate(DateTimePicker1->date());
    // A pupil still being edited is settled first, as the ranking works through the database and
    // not through this table's edit buffer.
    d.Table1.checkBrowseMode();
    orientation::groups::rank(d.Data, [this](int done, int total) {
        ProgressBar1->setMaximum(total);
        ProgressBar1->setValue(done);
    });
    // The ranking stores its positions behind the open table; without a fresh read the preview
    // could follow the former ones.
    d.Table1.refresh();
    ProgressBar1->setValue(0);

    const bool final = RadioFinal->isChecked();
    const bool letters = RadioLettres->isChecked();
    TSC_Etat121 form;
    form.setGroups(final, letters);
    // The positions just stored are the order: best first, ties and blanks as ranked.
    const QString place = s(letters ? "NumL" : "NumS") + s(final ? "" : "2");
    // Two choices pick the field: letters and final give NumL;Mat, sciences and preliminary give
    // NumS2;Mat. Mat settles the order of pupils with equal positions.
    d.Table1.setIndexFieldNames(place + s(";Mat"));
    d.Table1.first();
    form.QuickRep1.preview();
}

namespace orientation {

void showGroupRanking()
{
    if (!Data1)
        return;
    TData1 &d = *Data1;
    Main1->Desactive();
    TSC_Diag41 dialog(Main1);
    db::Table &pupils = d.Table1;
    pupils.checkBrowseMode();
    // The link is remembered before it is cut below; the guard falls back to S_Classes2 on
    // Niv;NumClass when the table had no master.
    db::DataSource *classes = pupils.masterSource();
    const QString links = pupils.masterFields();
    const auto back = db::quietGuard([&] {
        pupils.setFilter(QString());
        pupils.setIndexFieldNames(s("Niv;NumClass;Mat"));
        pupils.setMasterSource(classes ? classes : &d.S_Classes2,
                               classes ? links : s("Niv;NumClass"));
    });
    // Without a master the table is no longer limited to one class, so the filter alone decides
    // and takes in the whole year.
    pupils.setMasterSource(nullptr);
    pupils.setFilter(s("Niv=4"));
    pupils.setFiltered(true);
    if (!pupils.isActive())
        pupils.open();
    dialog.showModal();
}

} // namespace orientation
