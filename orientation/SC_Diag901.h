#pragma once

#include "orientation/Convocations.h"
#include "platform/ui/Form.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Dataset;
class Field;
} // namespace db

namespace ui {
class DateEdit;
class DbGrid;
} // namespace ui

// The convocations to the practical exams: the candidates of physical education, plastic
// arts or music, the centre, date and hour, one pupil or all of them. OK previews their
// convocations and the dialog stays open. "حجز أرقام التسجيل الخاصة بـ ش.ت.م" switches the grid
// to typing the fourth year's exam file numbers, during which the dialog can be neither
// printed from nor closed.
class TSC_Diag901 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag901(QWidget *parent = nullptr);
    ~TSC_Diag901() override;

    // The subject of the checked radio.
    orientation::convocations::Subject subject() const;
    // The dataset the grid shows for a subject.
    static db::Dataset &list(orientation::convocations::Subject subject);
    bool isEnteringNumbers() const;

    void IndexClick();
    void BitBtn1Click();
    void SCB1Click();
    // The search boxes move the grid to the first pupil of the list whose code or family
    // name starts with the text; "بحث" finds a fourth-year pupil in the quick search, then
    // his row of the list (none when he is not a candidate).
    void Edit1Change();
    void Edit2Change();
    void Index6Click();

    ui::DbGrid *DB3 = nullptr;
    QLineEdit *t1 = nullptr;
    ui::DateEdit *t2 = nullptr;
    QLineEdit *t3 = nullptr;
    QRadioButton *Eleve = nullptr;
    QRadioButton *Classe = nullptr;
    QRadioButton *Index1 = nullptr;
    QRadioButton *Index2 = nullptr;
    QRadioButton *Index3 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *SCB1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *Index6 = nullptr;

protected:
    void formShow() override;
    bool formCloseQuery() override;
    void formClose(CloseAction &action) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void storeDateQuietly();
    void enterNumbers();
    void leaveNumbers();
    // The hooks of the pupils dataset while numbers are typed, and the ones they replace.
    void hookNumbers(bool on);

    std::function<void(db::Field &, const QString &)> m_setText;
    std::function<void(db::Dataset &)> m_beforeInsert;
    std::function<void(db::Dataset &)> m_beforeDelete;
    bool m_hooked = false;
};

namespace orientation {
// "إستدعاءات التربية البدنية / الرسم / الموسيقى" (N4Click): the data module back in its
// neutral state, the head counts recounted, then the dialog.
void showConvocations();
} // namespace orientation
