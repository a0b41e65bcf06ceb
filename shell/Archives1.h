#pragma once

#include "shell/YearDialog.h"

// "أرشيف": a past school year's folder opened as the database, so that every window and
// report shows that year until the exit button brings the current one back (retour).
class TArchives1 : public YearDialog
{
    Q_OBJECT

public:
    explicit TArchives1(QWidget *parent = nullptr);

    void Edit1Change();
    void BitBtn1Click();

    // Whether the folder holds a school's data (its school record), without creating anything.
    static bool isArchive(const QString &folder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The focus came to the second box by itself: a Tab typed then only confirms the move.
    bool m_jumped = false;
};
