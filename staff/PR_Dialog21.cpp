/*
 * Shows when a staff member can move to a given echelon, at the shortest, middle and longest
 * waiting times. promotionHelp places the shared scale dataset on the echelon's row, finds the
 * date to count from, has promotionDates work out the three dates and fills the dialog with them.
 * The waiting times are not passed on: the dialog's editors are bound to the same scale data, so
 * the row must be located before the dialog is shown. The function writes nothing to the member's
 * record.
 */
#include "staff/PR_Dialog21.h"

#include "data/Data1.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Interaction.h"
#include "staff/CareerHelp.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Both arrays run in the same order, which is also the order of Dates: shortest, middle, longest.
// Changing one means changing the others.
const char *const rowNames[] = {"دنيا :", "وسطى :", "قصوى :"};
const char *const rowFields[] = {"Min", "Mid", "Max"};

} // namespace

TPR_Dialog21::TPR_Dialog21(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("PR_Dialog21"));
    setWindowTitle(s("مساعدة"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(s("الإنتقال إلى الدرجة :"), this));
    Echelon = new QLabel(this);
    Echelon->setObjectName(s("Echelon"));
    Echelon->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon"));
    top->addWidget(Echelon);
    top->addStretch(1);
    layout->addLayout(top);

    auto *box = new QGroupBox(s(" الإختيار "), this);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(s("سنة"), box), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(s("شهر"), box), 0, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(s("التاريخ"), box), 0, 3, Qt::AlignCenter);
    // Grid row 0 holds the headings, so each waiting time sits at row + 1.
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(s(rowNames[row]), box), row + 1, 0);
        const QString prefix = QString::fromLatin1(rowFields[row]);
        int col = 1;
        for (const char *part : {"_Annee", "_Mois"}) {
            // The field name is prefix and part joined, such as Min_Annee and Min_Mois for the
            // first row, and it also serves as the object name.
            auto *edit = new ui::DbEdit(&Data1->S_Bar_Ech, prefix + QString::fromLatin1(part), box);
            edit->setObjectName(prefix + QString::fromLatin1(part));
            edit->setFieldReadOnly(true);
            edit->setFixedWidth(50);
            edit->setAlignment(Qt::AlignCenter);
            grid->addWidget(edit, row + 1, col++);
        }
        // The dates are computed, not stored in the scale, so these are plain editors left empty
        // here for promotionHelp to fill.
        Dates[size_t(row)] = new QLineEdit(box);
        Dates[size_t(row)]->setObjectName(prefix + QStringLiteral("Date"));
        Dates[size_t(row)]->setReadOnly(true);
        Dates[size_t(row)]->setFixedWidth(100);
        Dates[size_t(row)]->setAlignment(Qt::AlignCenter);
        grid->addWidget(Dates[size_t(row)], row + 1, 3);
    }
    layout->addWidget(box);
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    addColorTarget(BitBtn1);
    layout->addWidget(BitBtn1);
    connectButton(BitBtn1, [] {}, ui::ModalResult::Ok);
}

namespace staff {

void promotionHelp(int echelon, QWidget *parent)
{
    TData1 &d = *Data1;
    db::Dataset &scale = d.Bar_Ech;
    if (!scale.isActive())
        scale.open();
    // Num holds the echelon being moved to, not the present one. The dataset is shared and stays
    // on the row found after the dialog closes.
    if (!scale.locate(QStringLiteral("Num"), echelon)) {
        ui::interaction().error(
            s("لا يوجد في جدول الترقيات سطر للدرجة %1").arg(echelon), parent);
        return;
    }
    // The wait runs from the date of the step before: echelon 1 counts from Fix, echelon 4 from
    // E3.
    const QString baseField =
        echelon == 1 ? QStringLiteral("Fix") : QStringLiteral("E%1").arg(echelon - 1);
    // A closed or empty Remuns gives an invalid date, so it meets the same message as a date that
    // was never entered.
    const QDate base = d.Remuns.isActive() && !d.Remuns.isEmpty()
                           ? d.Remuns.field(baseField).asDate()
                           : QDate();
    if (!base.isValid()) {
        ui::interaction().error(echelon == 1
                                    ? s("يجب أولا إدخال تاريخ التثبيت")
                                    : s("يجب أولا إدخال تاريخ الدرجة السابقة"),
                                parent);
        return;
    }
    // Reads one years-and-months pair from the located row, by the same prefixes the dialog's
    // editors use.
    const auto wait = [&](const char *prefix) {
        const QString p = QString::fromLatin1(prefix);
        return Wait{int(scale.field(p + QStringLiteral("_Annee")).asInteger()),
                    int(scale.field(p + QStringLiteral("_Mois")).asInteger())};
    };
    const PromotionDates dates = promotionDates(base, wait("Min"), wait("Mid"), wait("Max"));

    TPR_Dialog21 dialog(parent);
    dialog.Echelon->setText(echelonLabel(echelon));
    const QString format = QStringLiteral("dd/MM/yyyy");
    dialog.Dates[0]->setText(dates.earliest.toString(format));
    dialog.Dates[1]->setText(dates.middle.toString(format));
    dialog.Dates[2]->setText(dates.latest.toString(format));
    // The result is ignored, since the dialog only informs and closing it either way changes
    // nothing.
    dialog.showModal();
}

} // namespace staff
