/*
 * Lets the user change the school record's two years in a modal form. The two edits are bound to
 * S_Societe, so what is typed belongs to that table's current row: OK checks it with yearError()
 * and posts, Cancel drops it. A refused year keeps the form open.
 */
#include "shell/annee1.h"

#include "data/Data1.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

Tannee1::Tannee1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("annee1"));
    setWindowTitle(s("السنة الدراسية"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    db::DataSource *source = &Data1->S_Societe;

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(s("السنة الدراسية"), this);
    heading->setAlignment(Qt::AlignCenter);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    layout->addWidget(heading);

    // Right to left: the first calendar year on the right.
    auto *years = new QHBoxLayout;
    Ann1 = new ui::DbEdit(source, s("Ann1"), this);
    Ann1->setObjectName(s("Ann1"));
    Ann2 = new ui::DbEdit(source, s("Ann2"), this);
    Ann2->setObjectName(s("Ann2"));
    Ann1->setAlignment(Qt::AlignCenter);
    Ann2->setAlignment(Qt::AlignCenter);
    years->addWidget(Ann1);
    years->addWidget(new QLabel(s("-"), this));
    years->addWidget(Ann2);
    layout->addLayout(years);

    auto *buttons = new QHBoxLayout;
    SCButton1 = new QPushButton(s("موافق (Entr)"), this);
    SCButton1->setObjectName(s("SCButton1"));
    SCButton2 = new QPushButton(s("إلغاء (Esc)"), this);
    SCButton2->setObjectName(s("SCButton2"));
    buttons->addWidget(SCButton1);
    buttons->addWidget(SCButton2);
    layout->addLayout(buttons);
    // Each button carries a modal result besides its handler; BitBtn2Click() can take the Ok back.
    connectButton(SCButton1, [this] { BitBtn2Click(); }, ui::ModalResult::Ok);
    connectButton(SCButton2, [this] { BitBtn1Click(); }, ui::ModalResult::Cancel);
}

// Returns an empty string for a valid pair, else the message. Spaces around a year are ignored;
// each must be four digits 0 to 9 without a leading 0, and the second one more than the first:
// 2024 and 2025 pass, 2024 and 2026 or 24 and 25 don't. The pattern is tested first, so toInt()
// sees only digits.
QString Tannee1::yearError(const QString &ann1, const QString &ann2)
{
    static const QRegularExpression year(QStringLiteral("^[1-9][0-9]{3}$"));
    const QString first = ann1.trimmed();
    const QString second = ann2.trimmed();
    if (year.match(first).hasMatch() && year.match(second).hasMatch()
        && second.toInt() == first.toInt() + 1) {
        return {};
    }
    return s("السنة الدراسية غير صحيحة : أدخل سنتين من أربعة أرقام، الثانية تلي الأولى "
             "(مثلا 2024 - 2025)");
}

void Tannee1::BitBtn2Click()
{
    // What is typed is checked before anything is stored: the year folders are named after it.
    const QString error = yearError(Ann1->text(), Ann2->text());
    if (!error.isEmpty()) {
        ui::interaction().error(error, this);
        // Replaces the Ok that the button brings, which would close the form on a wrong year.
        setModalResult(ui::ModalResult::None);
        Ann1->setFocus();
        return;
    }
    Data1->Societe.edit();
    Data1->Societe.post();
}

// Without this, a year typed and then given up would stay pending in the shared table.
void Tannee1::BitBtn1Click()
{
    Data1->Societe.cancel();
}
