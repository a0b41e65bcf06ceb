#pragma once

#include "platform/ui/Form.h"

#include <QMetaObject>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Table;
} // namespace db

namespace ui {
class DateEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
} // namespace ui

// The print dialog of the pupil lists and documents: a level and a class, optionally a pupil,
// a sort order and a print date; OK previews one report and the dialog stays open. The menu
// entry that opens it binds OK to one of its print handlers.
class TSC_Diag301 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag301(QWidget *parent = nullptr);

    // OK runs handler from now on (the design binding is BitBtn1Click).
    void bindOk(std::function<void()> handler);

    void Index1Click();
    void Index2Click();
    void Index3Click();
    void Index4Click();
    void Edit1Enter();
    void Edit2Enter();
    void Edit1Change();
    void Edit2Change();
    void Edit1Exit();
    void Edit2Exit();
    void Index6Click();

    // The print handlers.
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn5Click();
    void BitBtn77Click();
    void BitBtn99Click();

    // The last column of the class lists, set by the menu entry: heading and field.
    QString addressHeading;
    QString addressField;

    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    QRadioButton *Index1 = nullptr;
    QRadioButton *Index2 = nullptr;
    QRadioButton *Index3 = nullptr;
    QRadioButton *Index4 = nullptr;
    ui::DateEdit *DateTimePicker1 = nullptr;
    QLabel *numberLabel = nullptr;
    ui::DbEdit *DBEdit1 = nullptr;
    QLabel *preparerLabel = nullptr;
    ui::DbLookupComboBox *DBLookupComboBox1 = nullptr;
    QRadioButton *Eleve = nullptr;
    QRadioButton *Classe = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *SCButton2 = nullptr;
    ui::DbGrid *DB3 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *Index6 = nullptr;

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void storePrintDate();
    void nearest(QLineEdit *box);
    // Previews a page of a form, made for this print; nothing when the page is not given.
    void preview(const QString &page, const QVariantMap &options = {});
    // One pupil: eleves filtered to him for the print, then the pupils filter in force back
    // and the cursor on him again.
    void printPupil(const QString &page);

    QMetaObject::Connection m_ok;
};
