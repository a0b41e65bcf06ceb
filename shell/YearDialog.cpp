/*
 * Builds the common frame of the dialogs that ask for a school year and checks the two years
 * typed. Neither button is connected here: a derived dialog has to wire them and call
 * checkTypedYear() before it uses the text. The rule for a valid year is in
 * shell::schoolYearError().
 */
#include "shell/YearDialog.h"

#include "platform/ui/Interaction.h"
#include "shell/DataCopies.h"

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

} // namespace

YearDialog::YearDialog(const QString &objectName, const QString &caption, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(s("السنة الدراسية"), this);
    heading->setAlignment(Qt::AlignCenter);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    layout->addWidget(heading);

    auto *years = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(s("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(s("Edit2"));
    // The limit is on length alone; letters or a single digit still get in and are left to
    // typedYearError().
    for (QLineEdit *edit : {Edit1, Edit2}) {
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaxLength(4);
        edit->setLayoutDirection(Qt::LeftToRight);
    }
    years->addWidget(Edit1);
    years->addWidget(new QLabel(s("-"), this));
    years->addWidget(Edit2);
    layout->addLayout(years);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    addColorTarget(BitBtn1);
    addColorTarget(BitBtn2);
}

QString YearDialog::typedYearError() const
{
    return shell::schoolYearError(Edit1->text(), Edit2->text());
}

// The cursor goes to Edit1 whichever year is wrong. The caller must stop on false, as the modal
// result isn't touched here.
bool YearDialog::checkTypedYear()
{
    const QString error = typedYearError();
    if (error.isEmpty())
        return true;
    ui::interaction().error(error, this);
    Edit1->setFocus();
    return false;
}
