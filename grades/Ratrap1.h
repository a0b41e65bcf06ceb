#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QDate>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class ImageBox;
} // namespace ui

// "كشوف نقاط الإستدراك": the pupils of levels 1 to 3 whose stored yearly average lies in a
// range, their subject lines with the make-up coefficient and mark, and the prints of the
// make-up exams. Made by its command, shown modally and released. While it is shown the data
// module's pupil cursor follows the current candidate, so that a stored line rewrites his
// results sheet.
class TRatrap1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TRatrap1(QWidget *parent = nullptr);
    ~TRatrap1() override;

    // What the print-options dialog answers: nothing when cancelled; else the chosen date and
    // whether one pupil (the current candidate) or every candidate is printed.
    struct PrintChoice
    {
        QDate date;
        bool onePupil = false;
    };
    // Asks the print options; dateCaption is the caption of the date ("تاريخ الإستدعاء" for
    // the summonses). Given by the code that builds the dialog; without it the summonses and
    // the statements are not offered.
    using PrintOptions = std::function<std::optional<PrintChoice>(QWidget *parent,
                                                                  const QString &dateCaption)>;
    static void setPrintOptions(PrintOptions ask);

    void SCButton2Click();
    void Button1Click();
    void SCButton4Click();
    void SCButton5Click();
    void SCButton3Click();
    // Enter, Esc, Tab in the subject grid: the line stored; true when the key was taken.
    bool DBGrid1KeyDown(int key);
    void DBGrid1CellClick();
    void RATRAPSAfterScroll();
    void Index4Change();
    void Index5Change();

    bool gradesEditable() const { return m_editable; }

    db::Query RATRAPS;
    db::DataSource S_RATRAPS;

    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Index4 = nullptr;
    QLineEdit *Index5 = nullptr;
    QPushButton *SCButton2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *SCButton4 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton5 = nullptr;
    QPushButton *SCButton3 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbLookupComboBox *DBLookupComboBox7 = nullptr;
    ui::DbEdit *DBEdit4 = nullptr;
    ui::DbEdit *DBEdit3 = nullptr;
    ui::ImageBox *Photo = nullptr;

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;
    bool formKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RATRAPSCalcFields(db::Dataset &rows);
    void setGradesEditable(bool editable);
    void storeLine();
    // The stored yearly averages of the lines brought up to date (MA0 := MmA0).
    void updateYearAverages(bool onePupil);
    void enablePrints();

    bool m_editable = false;
    bool m_linked = false;
    std::function<void(db::Field &)> m_makeUpRule;
};

namespace grades {
// Line pen for a subject line: red when its yearly average is under 10, except physical
// education of an exempt pupil.
bool makeUpLineInRed(const QVariant &yearAverage, int subject, const QString &exempt);
} // namespace grades
