#pragma once

#include "platform/ui/Form.h"

class QPushButton;
class QRadioButton;

// The scope of the subject preparation: the current pupil or his whole class (the level is
// offered but never enabled).
class TSC_diag210 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_diag210(QWidget *parent = nullptr);

    QRadioButton *Eleve = nullptr;
    QRadioButton *Classe = nullptr;
    QRadioButton *Niv = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};
