#pragma once

#include "shell/YearDialog.h"

// "Sauvegarde Des Données": the data folder copied into the folder of the school year typed
// (proposed: the school record's), under the base folder. Closes with OK only when every file
// was copied.
class Tsave1 : public YearDialog
{
    Q_OBJECT

public:
    explicit Tsave1(QWidget *parent = nullptr);

    void BitBtn1Click();

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;

private:
    bool m_filled = false;
};
