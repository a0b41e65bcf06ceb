#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class TData1;

// The staff print dialog "الرقم :", "أنجزت من طرف :", one member or the whole list. The number
// box shows the school's document counter (`Societe.Num`, the next number to give); a number
// below it is refused, since it was given already.
class TPR_Dialog1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TPR_Dialog1(QWidget *parent = nullptr);

    // Whether the number line is offered.
    void setNumbered(bool numbered);
    // The first number typed (or offered), the preparer chosen, and whether the current member
    // alone is printed ("حسب التحديد").
    qint64 firstNumber() const;
    QString preparer() const;
    bool currentOnly() const;

    QLineEdit *Number = nullptr;
    QComboBox *Preparer = nullptr;
    QRadioButton *Selection = nullptr; // "حسب التحديد"
    QRadioButton *All = nullptr;       // "كل"

protected:
    void formActivate() override;

private:
    void okClick();
    bool m_numbered = true;
};

namespace staff {

// The next document number the school gives (1 for a counter never set).
qint64 nextDocumentNumber(TData1 &data);

// Numbers first .. first + count - 1 taken in one write transaction: the counter moves past
// them. Throws db::Abort (after saying it) when another workstation gave the first already.
// A first number of 0 takes the counter's next number.
qint64 takeDocumentNumbers(TData1 &data, qint64 first, int count);

// The clerk who prepares documents: the current row of charges, nothing when none is set.
QString currentPreparer(TData1 &data);

} // namespace staff

namespace staff {

// The staff file's "شهادة عمل": the print dialog, the current member or the whole list, the
// certificates numbered from the school's counter, which moves past them before they print.
void printWorkCertificate(QWidget *parent, const QString &listFilter);

// The staff file's "بطاقة مهنية": the print dialog (no number), the current member or the list.
void printCards(QWidget *parent, const QString &listFilter);

// The career page's prints: the print dialog, the member's career lengths stored again up to
// today, then the member's record of services (its page for exams when exams is set).
void printCareerStatement(QWidget *parent, bool exams);

// The lengths of the current member's career periods (or of every member of the staff list)
// stored again from their dates, open periods up to today, in one transaction.
void refreshCareerLengths(TData1 &data);
void refreshCareerLengthsOfList(TData1 &data);

// The record of services of every member of a kind (1 teachers, 2 administrative staff), the
// normal page numbered from the school's counter, or the page for exams.
void printRecordsOfServices(int nature, bool exams);

// The main window's commands of the staff documents.
void registerDocumentCommands();

} // namespace staff
