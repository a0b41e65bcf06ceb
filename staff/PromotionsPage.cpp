/*
 * Builds two pages over the shared datasets in Data1, one for a member's grades with their twelve
 * echelons and one for the periods of service. Both constructors take their data sources from
 * Data1, so it must exist before either page is made. On the first page every change of an
 * echelon's tick runs one method that enables or disables the dates and help buttons of the first
 * ten. Deleting works alike on both pages: the dataset must be open and not empty, the user must
 * confirm, and then the record is removed. Printing is handed on to printCareerStatement.
 */
#include "staff/PromotionsPage.h"

#include "data/Data1.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "staff/PR_Dialog21.h"
#include "staff/StaffDocuments.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace staff {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Echelon k is at index k - 1. The constructor reads twelve entries, so the list must not get
// shorter than its loop.
const char *const echelonNames[] = {
    "الدرجة الأولى",  "الدرجة الثانية", "الدرجة الثالثة",    "الدرجة الرابعة",
    "الدرجة الخامسة", "الدرجة السادسة", "الدرجة السابعة",    "الدرجة الثامنة",
    "الدرجة التاسعة", "الدرجة العاشرة", "الدرجة الحادية عشر", "الدرجة الثانية عشر"};

// Echelons whose date and help follow their box.
constexpr int HelpedEchelons = 10;

// Only Ok counts as consent; every other answer gives false, and the callers then delete nothing.
bool confirmed(const QString &question, QWidget *parent)
{
    return ui::interaction().message(question, ui::Icon::Confirmation,
                                     {ui::Button::Ok, ui::Button::Cancel}, parent)
           == ui::Button::Ok;
}

} // namespace

PromotionsPage::PromotionsPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(s("PromotionsPage"));
    TData1 &d = *Data1;
    db::DataSource *src = &d.S_Remuns;
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(s("الترقيات"), this);
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    Grid = new ui::DbGrid(src, this);
    Grid->setObjectName(s("RemunsGrid"));
    Grid->setColumns({{s("Cadre"), s("الإطــــــــــار"), 260}, {s("Cat"), s("الصنف/القسم"), 200}});
    layout->addWidget(Grid, 1);

    auto *dates = new QHBoxLayout;
    // One name serves as both the field and the object name.
    const auto dateBox = [&](const char *caption, const char *field) {
        dates->addWidget(new QLabel(s(caption), this));
        auto *edit = new ui::DbDateEdit(src, QString::fromLatin1(field), this);
        edit->setObjectName(QString::fromLatin1(field));
        dates->addWidget(edit);
    };
    dateBox("تاريخ التسمية :", "Nomin");
    dateBox("تاريخ التثبيت :", "Fix");
    dates->addStretch(1);
    layout->addLayout(dates);

    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    for (int k = 1; k <= 12; ++k) {
        const size_t i = size_t(k - 1);
        // The echelons stand in two blocks of six rows, each block three columns wide for tick,
        // date and help. Echelon 8 gives row 1 and column 3, so its date is in column 4 and its
        // button in column 5.
        const int row = (k - 1) % 6;
        const int col = (k - 1) / 6 * 3;
        // Echelon 8 keeps its tick in field EE8 and its date in E8.
        auto *tick = new ui::DbCheckBox(s(echelonNames[i]), src,
                                        QStringLiteral("EE%1").arg(k), box);
        tick->setObjectName(QStringLiteral("EE%1").arg(k));
        Ticks[i] = tick;
        auto *date = new ui::DbDateEdit(src, QStringLiteral("E%1").arg(k), box);
        date->setObjectName(QStringLiteral("E%1").arg(k));
        Dates[i] = date;
        Helps[i] = new QPushButton(QStringLiteral("?"), box);
        Helps[i]->setObjectName(QStringLiteral("Help%1").arg(k));
        Helps[i]->setFixedWidth(28);
        grid->addWidget(tick, row, col);
        grid->addWidget(date, row, col + 1);
        grid->addWidget(Helps[i], row, col + 2);
        // toggled also comes when code changes the tick, unlike clicked, so the dates follow a
        // state set from the record as well as the user's own click.
        connect(tick, &QCheckBox::toggled, this, [this] { echelonsChanged(); });
        if (k <= HelpedEchelons) {
            // k is captured by value because the loop is over when the button is clicked; window()
            // is likewise asked for only at that time.
            connect(Helps[i], &QPushButton::clicked, this,
                    ui::guard([this, k] { promotionHelp(k, window()); }, this));
        }
    }
    layout->addWidget(box);

    DeleteGrade = new QPushButton(s("  حـــــــذف إطـــــــار  "), this);
    DeleteGrade->setObjectName(s("DeleteGrade"));
    layout->addWidget(DeleteGrade, 0, Qt::AlignLeft);
    connect(DeleteGrade, &QPushButton::clicked, this, ui::guard([this] { deleteGrade(); }, this));
    // Sets the starting state, since a box that begins unticked sends no toggled signal. It has to
    // come after the loop, because the method reads all ten entries of the three arrays.
    echelonsChanged();
}

// Goes through all ten echelons at each change, so it need not know which tick sent the signal. A
// disabled date keeps its value; only editing is barred.
void PromotionsPage::echelonsChanged()
{
    for (int k = 1; k <= HelpedEchelons; ++k) {
        const size_t i = size_t(k - 1);
        const bool ticked = Ticks[i]->isChecked();
        Dates[i]->setEnabled(ticked);
        Helps[i]->setEnabled(ticked);
    }
}

void PromotionsPage::deleteGrade()
{
    db::Dataset &grades = Data1->Remuns;
    if (!grades.isActive() || grades.isEmpty())
        return;
    // The question comes after the check for a record, so that nobody is asked to confirm a
    // deletion with nothing to delete.
    if (confirmed(s("هل تريد فعلا حذف هذا الإطار ؟"), window()))
        grades.remove();
}

CareerPage::CareerPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(s("CareerPage"));
    TData1 &d = *Data1;
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(s("مجمل الخدمات"), this);
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    Grid = new ui::DbGrid(&d.S_Carriere, this);
    Grid->setObjectName(s("CarriereGrid"));
    // Built apart from the list below because it also needs its pick list, and it must have it
    // before it is copied into columns.
    ui::GridColumn position{s("Position"), s("الصفة"), 80};
    position.pickList = {s("مرسم"), s("متعاقد"), s("متربص"), s("مكلف"), s("مستخلف")};
    QList<ui::GridColumn> columns{{s("Etablis"), s("المؤسسة"), 200},
                                  {s("Comm"), s("البلدية"), 110},
                                  {s("Fonc"), s("الوظيفة"), 150},
                                  position,
                                  {s("Ddebut"), s("تاريخ التنصيب"), 90},
                                  {s("Dfin"), s("تاريخ التوقيف"), 90}};
    for (const auto &[field, caption] : {std::pair{"Annees2", "سنة"}, std::pair{"Mois2", "شهر"},
                                         std::pair{"Jours2", "يوم"}}) {
        ui::GridColumn c{QString::fromLatin1(field), s(caption), 40};
        // The years, months and days are for display only and cannot be typed into the grid.
        c.readOnly = true;
        columns << c;
    }
    Grid->setColumns(columns);
    layout->addWidget(Grid, 1);

    auto *buttons = new QHBoxLayout;
    Print = new QPushButton(s("  طباعــــــــــــــــة "), this);
    Print->setObjectName(s("PrintCareer"));
    PrintExams = new QPushButton(s("طباعة - خاص بالإمتحانات"), this);
    PrintExams->setObjectName(s("PrintCareerExams"));
    DeletePeriod = new QPushButton(s("حـــــذف"), this);
    DeletePeriod->setObjectName(s("DeletePeriod"));
    buttons->addWidget(Print);
    buttons->addWidget(PrintExams);
    buttons->addWidget(DeletePeriod);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(DeletePeriod, &QPushButton::clicked, this,
            ui::guard([this] { deletePeriod(); }, this));
    // Both print buttons use the same function; the flag alone tells the examination statement,
    // true, from the ordinary one.
    connect(Print, &QPushButton::clicked, this,
            ui::guard([this] { printCareerStatement(window(), false); }, this));
    connect(PrintExams, &QPushButton::clicked, this,
            ui::guard([this] { printCareerStatement(window(), true); }, this));
}

// Follows the same steps as deleteGrade, on the periods of service.
void CareerPage::deletePeriod()
{
    db::Dataset &periods = Data1->Carriere;
    if (!periods.isActive() || periods.isEmpty())
        return;
    if (confirmed(s("هل تريد فعلا حذف هذه الخدمة  ؟ "), window()))
        periods.remove();
}

} // namespace staff
