/*
 * Asks how to print staff documents, numbers them and prints them. printFromFile shows the dialog,
 * narrows the Personnels list if one member is wanted, runs the print and puts the list back.
 * Document numbers come from Num in societe, which holds the next one to give: the dialog offers
 * and checks it, but takeDocumentNumbers is what moves it, in a transaction. The preparer chosen
 * in the dialog becomes the current row of charges.
 */
#include "staff/StaffDocuments.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/ui/Interaction.h"
#include "staff/PR_Etat291.h"
#include "staff/PR_Etat301.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TPR_Dialog1::TPR_Dialog1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(u("PR_Dialog1"));
    setWindowTitle(u("طباعة"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u("الرقم :"), this), 0, 0);
    Number = new QLineEdit(this);
    Number->setObjectName(u("Number"));
    Number->setValidator(new QIntValidator(1, 999999, Number));
    Number->setFixedWidth(90);
    grid->addWidget(Number, 0, 1, Qt::AlignLeading);
    grid->addWidget(new QLabel(u("أنجزت من طرف :"), this), 1, 0);
    Preparer = new QComboBox(this);
    Preparer->setObjectName(u("Preparer"));
    Preparer->setMinimumWidth(220);
    grid->addWidget(Preparer, 1, 1);
    layout->addLayout(grid);
    auto *choice = new QHBoxLayout;
    Selection = new QRadioButton(u("حسب التحديد"), this);
    Selection->setObjectName(u("Selection"));
    Selection->setChecked(true);
    All = new QRadioButton(u("كل"), this);
    All->setObjectName(u("All"));
    choice->addWidget(Selection);
    choice->addWidget(All);
    choice->addStretch(1);
    layout->addLayout(choice);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(u("موافق (Entr)"), this);
    ok->setObjectName(u("BitBtn1"));
    auto *cancel = new QPushButton(u("إلغاء (Esc)"), this);
    cancel->setObjectName(u("BitBtn2"));
    for (QPushButton *b : {ok, cancel}) {
        addColorTarget(b);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connectButton(ok, [this] { okClick(); }, ui::ModalResult::Ok);
    connectButton(cancel, {}, ui::ModalResult::Cancel);
}

void TPR_Dialog1::setNumbered(bool numbered)
{
    m_numbered = numbered;
    Number->setEnabled(numbered);
}

void TPR_Dialog1::formActivate()
{
    TData1 &d = *Data1;
    Number->setText(QString::number(staff::nextDocumentNumber(d)));
    Preparer->clear();
    if (!d.charges.isActive())
        d.charges.open();
    for (int row = 0; row < d.charges.recordCount(); ++row)
        Preparer->addItem(d.charges.rowValue(row, d.charges.fieldIndex(u("Nom"))).toString());
    const QString current = d.charges.isEmpty() ? QString() : d.charges.field(u("Nom")).asString();
    // findText gives -1 for a name not in the box; the first clerk is then chosen.
    Preparer->setCurrentIndex(std::max(0, Preparer->findText(current)));
}

qint64 TPR_Dialog1::firstNumber() const
{
    // An empty box reads as 0, which okClick refuses for numbered documents because the counter is
    // at least 1.
    return Number->text().toLongLong();
}

QString TPR_Dialog1::preparer() const
{
    return Preparer->currentText();
}

bool TPR_Dialog1::currentOnly() const
{
    return Selection->isChecked();
}

void TPR_Dialog1::okClick()
{
    // The clerk chosen prints on the documents that follow, as the current row of charges.
    if (Data1->charges.isActive() && !preparer().isEmpty())
        Data1->charges.locate(u("Nom"), preparer());
    if (!m_numbered)
        return;
    // The counter is read again, as it may have moved since the dialog showed it. With 120 next,
    // 119 is refused and replaced by 120, while 120 or 130 passes; a higher number leaves a gap.
    const qint64 next = staff::nextDocumentNumber(*Data1);
    if (firstNumber() < next) {
        ui::interaction().error(
            u("الرقم %1 أعطي من قبل، الرقم الموالي هو %2").arg(Number->text()).arg(next), this);
        Number->setText(QString::number(next));
        setModalResult(ui::ModalResult::None);
    }
}

namespace staff {

qint64 nextDocumentNumber(TData1 &data)
{
    // Asks the database itself, because the open Societe row may hold an older number. A null,
    // zero or negative counter gives 1.
    const QVariant stored =
        data.Societe.database()->scalar(QStringLiteral("select Num from societe"));
    return std::max<qint64>(1, stored.isNull() ? 1 : stored.toLongLong());
}

qint64 takeDocumentNumbers(TData1 &data, qint64 first, int count)
{
    db::Database &database = *data.Societe.database();
    // The read, the check and the update share this transaction, so two workstations cannot be
    // given the same numbers.
    db::Transaction transaction(database);
    // Read again under the write lock: another workstation may have printed meanwhile.
    const qint64 next = nextDocumentNumber(data);
    if (first <= 0)
        first = next;
    if (first < next) {
        ui::interaction().error(
            u("الرقم %1 أعطي من قبل، الرقم الموالي هو %2").arg(first).arg(next));
        // Thrown before the update, so the counter stays where it was.
        throw db::Abort();
    }
    // With first 120 and count 3 the documents get 120 to 122 and the counter becomes 123.
    database.execSql(QStringLiteral("update societe set Num=:n"), {{"n", first + count}});
    transaction.commit();
    // Brings the new counter into the open row, but not while that row is being edited, when a
    // refresh could disturb the changes.
    if (data.Societe.isActive() && data.Societe.state() == db::State::Browse)
        data.Societe.refresh();
    return first;
}

QString currentPreparer(TData1 &data)
{
    if (!data.charges.isActive())
        data.charges.open();
    return data.charges.isEmpty() ? QString() : data.charges.field(u("Nom")).asString();
}

} // namespace staff

namespace staff {

namespace {

// The staff file's print dialog, then print for the current member alone or the whole list,
// and the file's list and member again afterwards. print gets the dialog as it was left.
void printFromFile(QWidget *parent, const QString &listFilter, bool numbered,
                   const std::function<void(TPR_Dialog1 &)> &print)
{
    TData1 &d = *Data1;
    db::Table &staff = d.Personnels;
    if (!staff.isActive() || staff.isEmpty())
        return;
    TPR_Dialog1 dialog(parent);
    dialog.setNumbered(numbered);
    if (dialog.showModal() != ui::ModalResult::Ok)
        return;
    // Kept before the filter changes, since filtering can move the current row; restore finds the
    // member again by it. listFilter must be the filter the list had on entry, as restore sets it
    // whatever was printed.
    const QVariant mat = staff.field(u("Mat")).value();
    const auto restore = [&] {
        staff.setFilter(listFilter);
        staff.locate(u("Mat"), mat);
    };
    if (dialog.currentOnly()) {
        staff.setFilter(u("Mat=") + QString::number(mat.toLongLong()) + u(" and Nature=")
                        + QString::number(staff.field(u("Nature")).asInteger()));
    }
    // A failed print, such as the db::Abort of takeDocumentNumbers, must also put the list back,
    // or the staff file would stay narrowed to one member.
    try {
        print(dialog);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

} // namespace

void printWorkCertificate(QWidget *parent, const QString &listFilter)
{
    printFromFile(parent, listFilter, true, [](TPR_Dialog1 &dialog) {
        TData1 &d = *Data1;
        // recordCount is read after the filter is set, so it is 1 for a single member and the
        // length of the list otherwise. The numbers are committed before the preview opens, so
        // closing it without printing still uses them up.
        const qint64 first =
            takeDocumentNumbers(d, dialog.firstNumber(), d.Personnels.recordCount());
        TPR_Etat291 form(d, first, dialog.preparer());
        form.preview();
    });
}

void printCards(QWidget *parent, const QString &listFilter)
{
    // Cards carry no number: the number box is disabled, okClick skips its check and the counter
    // is left alone.
    printFromFile(parent, listFilter, false, [](TPR_Dialog1 &) {
        TPR_Etat301 form(*Data1);
        form.preview();
    });
}

} // namespace staff
