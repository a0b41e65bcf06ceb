#pragma once

#include "platform/ui/Form.h"

#include <QVariant>

#include <functional>

class QAction;
class QPushButton;

namespace db {
class Field;
} // namespace db

namespace ui {
class DbGrid;
} // namespace ui

// The subjects: coefficients per level and in the certificate exam, whether the subject is
// examined there, and the teacher responsible for it.
class Tmatieres1 : public ui::Form
{
    Q_OBJECT

public:
    explicit Tmatieres1(QWidget *parent = nullptr);
    ~Tmatieres1() override;

    // Hooked to matieres.resp while the window is in use: the new responsible teacher is
    // marked in his staff record at once.
    void matieresrespChange(db::Field &field);
    // F6: every subject's P6 set to its code, so that its teachers are found by their main
    // subject again.
    void Action1Execute();
    void SCButton1Click();

    // Hooks the responsible-teacher change (the subjects command does it before showing).
    void hook();

    ui::DbGrid *DBGrid3 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QAction *Action1 = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    QVariant m_namedSubject;
    QVariant m_namedHead;
    std::function<void(db::Field &)> m_previousHook;
};

extern Tmatieres1 *matieres1;
