#pragma once

#include "platform/ui/Form.h"

#include <QHash>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DbGrid;
class DbLookupComboBox;
} // namespace ui

// The access-codes window: the module codes, the director's code, the grade-unlocking code,
// the term locks and the teachers' own codes. A stored code is never shown: each field says
// whether a code is set, and a code typed here replaces it (its hash is stored) on OK. The
// window writes nothing itself: its caller stores everything at once after OK.
class TAdministratuer1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TAdministratuer1(QWidget *parent = nullptr);
    ~TAdministratuer1() override;

    // Subject list click: the teachers whose first or second subject it is.
    void DBLookupComboBox1Click();
    // Asks for a new code for the current teacher; kept by the window until OK.
    void setTeacherCode();
    // The teachers' new codes (hashes) by staff number, typed since the window was shown.
    const QHash<qint64, QString> &teacherCodes() const { return m_teacherCodes; }

    struct CodeField
    {
        QString fieldName;
        QLineEdit *edit = nullptr;
        QLabel *state = nullptr;
    };
    QList<CodeField> codes;
    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbLookupComboBox *DBLookupComboBox1 = nullptr;
    QLabel *teacherState = nullptr;
    QPushButton *teacherCode = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;

private:
    void filterOnSubject();
    void showStates();
    void writeCodes();

    // The staff filter in force before the window changed it.
    QString m_filter;
    QHash<qint64, QString> m_teacherCodes;
};

extern TAdministratuer1 *Administratuer1;
