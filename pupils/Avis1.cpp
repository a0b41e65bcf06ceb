/*
 * Records the absence notices due as the window is made, lists those dated today that have no
 * number yet, and prints the selected one after asking for its number. The constructor generates
 * the notices before it opens the query, so new ones are already in the list. Printing stores the
 * number through a separate table cursor, then brings the data module's cursors to the same pupil,
 * absence and notice before the letter is printed.
 */
#include "pupils/Avis1.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbGrid.h"
#include "pupils/AvisDlg1.h"
#include "pupils/Notices.h"
#include "pupils/SC_Etat021.h"
#include "shell/Main1_commands.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TAvis1::TAvis1(QWidget *parent)
    : ui::Form(parent)
    , Query1(&Data1->Data)
    , S_Query1(&Query1)
    , Table1(&Data1->Data, u("Avis"))
{
    setObjectName(u("Avis1"));
    setWindowTitle(u("الإشعارات"));
    setPosition(Position::MainFormCenter);
    Query1.setName(u("Query1"));
    // The null test on ABS is needed because in SQL a null compared with <> is not true, so
    // absences without a status would drop out. A pupil appears once for each matching notice, not
    // once in all.
    Query1.setSql(u("select e.Mat, e.Niv, e.NumClass, e.Nom, e.Prenom, e.Ness, e.Dtness, "
                    "e.AnnNess, e.Lieuness, e.Sex, e.Resp, e.Adresse, a.NumAbs, a.DateAbs, "
                    "v.DateAvis, v.Avis, v.Num "
                    "from Eleves e join Abs a on a.Mat = e.Mat "
                    "join Avis v on v.Mat = a.Mat and v.Numabs = a.NumAbs "
                    "where v.DateAvis = :dt and (a.ABS is null or a.ABS <> :justified) "
                    "and (v.NumAvis is null or v.NumAvis = '') "
                    "order by v.Num"));
    Query1.addCalculatedField(u("Class"), db::FieldType::Alpha, 10);
    Query1.onCalcFields = [this](db::Dataset &rows) { QueryCalcFields(rows); };
    // These are the same three fields BitBtn1Click uses to find a notice.
    Table1.setIndexFieldNames(u("Mat;Numabs;Num"));

    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new ui::DbGrid(&S_Query1, this);
    DBGrid1->setObjectName(u("DBGrid1"));
    DBGrid1->setColumns({{u("Mat"), u("رمز التلميذ"), 70},
                         {u("Nom"), u("اللقب"), 110},
                         {u("Prenom"), u("الإسم"), 110},
                         {u("Class"), u("القسم"), 60},
                         {u("DateAbs"), u("تاريخ الغياب"), 90},
                         {u("DateAvis"), u("تاريخ الإشعار"), 90},
                         {u("Avis"), u("نوع الإشعار"), 150}});
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    DBGrid1->setReadOnly(true);
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1, 1);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(u("طباعة"), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    BitBtn2 = new QPushButton(u("غلــــــــــــق (Esc)"), this);
    BitBtn2->setObjectName(u("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
    setDefaultButton(BitBtn1);
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
    resize(760, 420);

    // The notices due are recorded once, as the window is made.
    const QDate today = shell::today();
    // Has to come before the query is opened, or the notices just recorded would be missing from
    // the list.
    m_generated = pupils::notices::generate(Data1->Data, today,
                                            Data1->Societe.field(u("annee")).asString());
    // The date is matched exactly, so unnumbered notices of earlier days are not listed.
    Query1.setParam(u("dt"), today);
    Query1.setParam(u("justified"), u("مبرر"));
    Query1.open();
}

TAvis1::~TAvis1()
{
    // An exception leaving a destructor would end the program, so both cursors are closed through
    // runQuietly.
    db::runQuietly([&] {
        Query1.close();
        Table1.close();
    });
}

bool TAvis1::isEmpty() const
{
    return Query1.recordCount() == 0;
}

void TAvis1::QueryCalcFields(db::Dataset &rows)
{
    const int level = int(rows.field(u("Niv")).asInteger());
    // Level 1, class 2 gives "1.م.2"; from level 7 on the other letter is used, as in "7.أ.2".
    rows.field(u("Class")).setAsString(QString::number(level)
                                       + (level > 6 ? u(".أ.") : u(".م."))
                                       + QString::number(rows.field(u("NumClass")).asInteger()));
}

void TAvis1::BitBtn1Click()
{
    if (Query1.isEmpty())
        return;
    TData1 &d = *Data1;
    // The keys are copied out first, as they are needed after the dialog to find the notice in the
    // data module.
    const QVariant mat = Query1.field(u("Mat")).value();
    const QVariant numAbs = Query1.field(u("NumAbs")).value();
    const QVariant num = Query1.field(u("Num")).value();
    const QVariant level = Query1.field(u("Niv")).value();
    const QVariant classNumber = Query1.field(u("NumClass")).value();
    const QDate date = Query1.field(u("DateAvis")).asDate();

    std::unique_ptr<TAvisDlg1> dialog(new TAvisDlg1(this));
    // Reopened so that the search works on the rows as they are now, including those recorded by
    // the constructor.
    Table1.close();
    Table1.open();
    // A notice that can no longer be found ends the print before the dialog is shown.
    if (!Table1.locate(u("Mat;Numabs;Num"), {mat, numAbs, num})) {
        Table1.close();
        return;
    }
    dialog->Edit1->setText(Table1.field(u("NumAvis")).asString());
    // Leaving the dialog in any way but Ok keeps the stored number unchanged.
    if (dialog->showModal() != ui::ModalResult::Ok) {
        Table1.close();
        return;
    }
    const QString number = dialog->Edit1->text();
    // The number is stored before the letter is prepared, so it remains even when the positioning
    // below fails and nothing is printed.
    Table1.edit();
    Table1.field(u("NumAvis")).setAsString(number);
    Table1.post();
    Table1.close();

    // The data module on the notice: level, class, pupil, absence, then the notice of that
    // absence with this date.
    d.AbsEleves.close();
    // Both cursors are opened again so that they read the absence and the number just stored.
    d.Avis.close();
    d.AbsEleves.open();
    d.Avis.open();
    // The order matters: the absence is sought by its number alone and the notice by its date
    // alone, so the pupil and the absence must be current first. The chain stops at the first
    // miss, and no letter is printed from cursors standing on another record.
    if (!d.Divs.locate(u("Niv"), level)
        || !d.classes.locate(u("Niv;NumClass"), {level, classNumber})
        || !d.eleves.locate(u("Mat"), mat) || !d.AbsEleves.locate(u("NumAbs"), numAbs)
        || !d.Avis.locate(u("DateAvis"), date)) {
        return;
    }
    pupils::printNoticeLetter(number);
}

void TAvis1::formClose(CloseAction &action)
{
    // Closing releases the window, and its destructor then closes the cursors.
    action = CloseAction::Free;
}
