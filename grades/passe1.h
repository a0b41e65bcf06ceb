#pragma once

#include "platform/ui/Form.h"

#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The access-code prompt: it only collects the typed code; each caller compares it with its
// own code of the school record and decides what follows.
class Tpasse1 : public ui::Form
{
    Q_OBJECT

public:
    explicit Tpasse1(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;
};

// The prompt made for one question (a new one each time, so the edit starts empty).
extern Tpasse1 *passe1;

namespace grades {

// Shows the prompt modally: the typed code on OK, nothing on Cancel.
std::optional<QString> askAccessCode(QWidget *parent = nullptr);

enum class GradeCode { Cancelled, Wrong, Right };

// The grade-unlocking code (Societe.PasseNote) asked for and compared; a wrong code shows
// "كلمة المستعمل خاطئة". A plain code left by an older version is stored hashed on a match.
GradeCode askGradeCode(QWidget *parent = nullptr);

} // namespace grades
