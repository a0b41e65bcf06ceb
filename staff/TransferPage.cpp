/*
 * Builds the transfer page and keeps its buttons in step with the member's eligibility. The
 * controls are bound to fields of Personnels through one data source, so they follow its current
 * record and the page holds no copy of the data. Ticks and sanction points can be entered; the
 * points, the total and the eligibility text are only displayed. That text drives the rest: when
 * it changes, eligibilityChanged() switches the two indicators and the buttons for the wishes and
 * the forms. The scale button opens a dialog, after which the record is read again.
 */
#include "staff/TransferPage.h"

#include "data/Data1.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Guard.h"
#include "staff/BoujBar1.h"
#include "staff/PR_Etat311.h"
#include "staff/choix1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace staff {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const diplomas[] = {
    "شهادة التبريز أو شهادة الماجستير",
    "شهادة الدراسات المتخصصة ما بعد التدرج",
    "شهادة مهندس دولة",
    "شهادة الليسانس أو مهندس تطبيق أو ما يعادلها",
    "دراسات عليا جزئية",
    "شهادة تقني سامي",
    "شهادة الدولة لمستاشاري التوجيه المدرسي",
    "شهادة البكالوريا أو ما يعادلها",
    "شهادة التخرج من مؤسسة تكوينية متخصصة و في الرتبة الحالية"};

// Display only: besides being read-only, the edit takes no focus, so the Tab key passes over it to
// the boxes and edits that can be changed. The field name doubles as the object name by which the
// control can be found.
ui::DbEdit *shown(db::DataSource *src, const QString &field, QWidget *parent, int width = 60)
{
    auto *edit = new ui::DbEdit(src, field, parent);
    edit->setObjectName(field);
    edit->setFieldReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setFixedWidth(width);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

// The counterpart of shown() for a value the user enters: same look, but it takes focus and input.
ui::DbEdit *typed(db::DataSource *src, const QString &field, QWidget *parent)
{
    auto *edit = new ui::DbEdit(src, field, parent);
    edit->setObjectName(field);
    edit->setFixedWidth(60);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

} // namespace

TransferPage::TransferPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(s("TransferPage"));
    db::DataSource *src = &Data1->S_Personnels;
    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    auto *right = new QVBoxLayout;
    auto *left = new QVBoxLayout;

    auto *degrees = new QGroupBox(s(" المؤهلات و الشهادات "), this);
    auto *degreesGrid = new QGridLayout(degrees);
    // The twelve ticked rows close together, so that the page stands whole in the room a
    // laptop under a taskbar leaves.
    degreesGrid->setVerticalSpacing(2);
    // k counts from 1 as the field names do, while the captions and grid rows count from 0: k = 3
    // binds Dip3 and Pdip3, takes diplomas[2] and goes in row 2. A caption added to the array
    // needs its two fields and a higher limit here.
    for (int k = 1; k <= 9; ++k) {
        auto *tick = new ui::DbCheckBox(s(diplomas[k - 1]), src, QStringLiteral("Dip%1").arg(k),
                                        degrees);
        tick->setObjectName(QStringLiteral("Dip%1").arg(k));
        degreesGrid->addWidget(tick, k - 1, 0);
        degreesGrid->addWidget(shown(src, QStringLiteral("Pdip%1").arg(k), degrees), k - 1, 1);
    }
    right->addWidget(degrees);

    auto *awards = new QGroupBox(s(" العلاوات و الإجازات "), this);
    auto *awardsGrid = new QGridLayout(awards);
    awardsGrid->setVerticalSpacing(2);
    const std::pair<const char *, const char *> distinctions[] = {
        {"Droit", "ذوو الحقوق"}, {"Titre", "وسام الإستحقاق التربوي"},
        {"Cadeau", "جائزة أحسن إنتاج أو بحث تربوي"}};
    int row = 0;
    for (const auto &[field, caption] : distinctions) {
        const QString name = QString::fromLatin1(field);
        auto *tick = new ui::DbCheckBox(s(caption), src, name, awards);
        tick->setObjectName(name);
        awardsGrid->addWidget(tick, row, 0);
        // The points field is named after the tick's field, in lower case behind a capital P:
        // Droit gives Pdroit, Cadeau gives Pcadeau.
        awardsGrid->addWidget(shown(src, QStringLiteral("P") + name.toLower(), awards), row, 1);
        ++row;
    }
    right->addWidget(awards);

    auto *merit = new QGroupBox(s(" الكفاءة المهنية "), this);
    auto *meritGrid = new QGridLayout(merit);
    const std::pair<const char *, const char *> merits[] = {
        {"AnsPA", "الأقدمية في الرتبة الحالية:"},
        {"AnsPP", "الأقدمية في الرتب الأخرى:"},
        {"PrimStab", "علاوة المكوث في المنصب:"},
        {"Note", "نقطة الإستحقاق:"}};
    // Counts again from 0 because the merit rows go into a grid of their own.
    row = 0;
    for (const auto &[field, caption] : merits) {
        meritGrid->addWidget(new QLabel(s(caption), merit), row, 0);
        meritGrid->addWidget(shown(src, QString::fromLatin1(field), merit), row, 1);
        ++row;
    }
    left->addWidget(merit);

    auto *sanctions = new QGroupBox(s(" العقوبات "), this);
    auto *sanctionsGrid = new QGridLayout(sanctions);
    const char *const degreesOfSanction[] = {"العقوبة من الدرجة الأولى",
                                             "العقوبة من الدرجة الثانية",
                                             "العقوبة من الدرجة الثالثة"};
    for (int k = 1; k <= 3; ++k) {
        sanctionsGrid->addWidget(new QLabel(s(degreesOfSanction[k - 1]), sanctions), k - 1, 0);
        // These three are the only edits on the page that accept typing; the others come from
        // shown().
        ui::DbEdit *points = typed(src, QStringLiteral("Punis%1").arg(k), sanctions);
        // The total follows the sanction as it is typed, as it follows a ticked box: a number
        // that reads back as typed is written at once; "2." or "-" wait for the next key.
        connect(points, &QLineEdit::textEdited, points,
                ui::guard(
                    [points](const QString &text) {
                        // An emptied edit counts as complete, so that clearing the points reaches
                        // the total at once too.
                        bool number = text.isEmpty();
                        if (!number) {
                            const double value = QLocale::c().toDouble(text, &number);
                            // The number is written out again and compared with the text. "2.5"
                            // comes back the same and is stored; "2.0" and "05" come back as "2"
                            // and "5", so they wait, because storing them now could rewrite the
                            // text under the user's cursor. The C locale makes the point the
                            // decimal sign whatever the system's settings.
                            number = number && QString::number(value, 'g', 15) == text;
                        }
                        // textEdited comes from the user's input and not from setText(), so
                        // showing another member does not store anything through this path.
                        if (number && points->isModified())
                            points->commit();
                    },
                    this));
        sanctionsGrid->addWidget(points, k - 1, 1);
    }
    left->addWidget(sanctions);

    auto *family = new QGroupBox(s(" الوضعية العائلية "), this);
    auto *familyLayout = new QHBoxLayout(family);
    familyLayout->addWidget(shown(src, QStringLiteral("SfLabel"), family, 200));
    familyLayout->addWidget(shown(src, QStringLiteral("SFnote"), family));
    left->addWidget(family);

    auto *sum = new QHBoxLayout;
    sum->addWidget(new QLabel(s("المجموع"), this));
    Total = shown(src, QStringLiteral("Total"), this, 80);
    Total->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    sum->addWidget(Total);
    sum->addStretch(1);
    left->addLayout(sum);

    auto *verdict = new QHBoxLayout;
    // Go and Stop are 22 pixels square with a radius of 11, which draws them as discs. Both take a
    // place in the row, but eligibilityChanged() leaves only one visible.
    Go = new QLabel(this);
    Go->setObjectName(s("Go"));
    Go->setFixedSize(22, 22);
    Go->setStyleSheet(QStringLiteral("background: #1a9c1a; border-radius: 11px"));
    Stop = new QLabel(this);
    Stop->setObjectName(s("Stop"));
    Stop->setFixedSize(22, 22);
    Stop->setStyleSheet(QStringLiteral("background: #d01010; border-radius: 11px"));
    // Holds the text that decides what the member may do; it must exist before the connection and
    // the first eligibilityChanged() call below.
    Eligibility = shown(src, QStringLiteral("BoujVal"), this, 300);
    verdict->addWidget(Go);
    verdict->addWidget(Stop);
    verdict->addWidget(Eligibility, 1);
    left->addLayout(verdict);
    left->addStretch(1);

    auto *side = new QVBoxLayout;
    Scale = new QPushButton(s("تحضير"), this);
    Scale->setObjectName(s("TransferScale"));
    Wishes = new QPushButton(s("رغبات الموظف"), this);
    Wishes->setObjectName(s("Wishes"));
    WishCard = new QPushButton(s("   بطاقة الرغبة     "), this);
    WishCard->setObjectName(s("WishCard"));
    side->addWidget(Scale);
    side->addWidget(Wishes);
    side->addWidget(WishCard);
    Participation = new QPushButton(s("إستمارة المشاركة"), this);
    Participation->setObjectName(s("Participation"));
    side->addWidget(Participation);
    side->addStretch(1);

    // The first column added stands at the start side, which is the right when the application
    // runs right to left. The stretches 3, 3 and 1 give the buttons the smallest share of the
    // width.
    columns->addLayout(right, 3);
    columns->addLayout(left, 3);
    columns->addLayout(side, 1);
    layout->addLayout(columns, 1);

    // textChanged, unlike textEdited, also fires when the program sets the text. That is needed
    // here, as the edit is read-only and changes only through the data.
    connect(Eligibility, &QLineEdit::textChanged, this, [this] { eligibilityChanged(); });
    connect(Scale, &QPushButton::clicked, this, ui::guard([this] { scaleClick(); }, this));
    connect(Wishes, &QPushButton::clicked, this, ui::guard([this] { wishesClick(); }, this));
    connect(WishCard, &QPushButton::clicked, this, ui::guard([] { staff::printWishCard(); }, this));
    connect(Participation, &QPushButton::clicked, this,
            ui::guard([] { staff::printParticipationForm(); }, this));
    // Sets the first state: without a change of text no signal comes, and both indicators would
    // show with the buttons enabled.
    eligibilityChanged();
}

void TransferPage::eligibilityChanged()
{
    // An exact comparison with the wording stored in BoujVal. Any other text, an empty one
    // included, counts as not eligible, so a change of that wording must be made here as well.
    const bool may = Eligibility->text() == s("يمكنه المشاركة");
    Go->setVisible(may);
    Stop->setVisible(!may);
    Wishes->setEnabled(may);
    WishCard->setEnabled(may);
    Participation->setEnabled(may);
}

// The scale stays open to a member who may not take part, since changing it can alter his points.
void TransferPage::scaleClick()
{
    TBoujBar1 dialog(window());
    dialog.showModal();
    // The points follow the scale at once.
    db::Dataset &staff = Data1->Personnels;
    // Refreshed only while browsing. During an edit or insert the step is skipped, so values not
    // yet stored are not disturbed; the dialog's result is not looked at, so a cancelled dialog
    // refreshes too.
    if (staff.isActive() && staff.state() == db::State::Browse)
        staff.refresh();
}

// Each click makes a new window with the page's top-level window as parent; no pointer to it is
// kept here.
void TransferPage::wishesClick()
{
    auto *wishes = new Tchoix1(window());
    wishes->showForm();
}

} // namespace staff
