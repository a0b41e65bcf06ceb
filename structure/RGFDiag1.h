#pragma once

#include "platform/ui/Form.h"

#include <QMetaObject>

class QButtonGroup;
class QGroupBox;
class QProgressBar;
class QPushButton;

// The general report hub: the list of documents, the paper, the front and back of the chosen
// document, the general back page and the report's own service computation.
class TRGFDiag1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TRGFDiag1(QWidget *parent = nullptr);

    int item() const;
    void setItem(int item);
    bool isA3() const;
    void setA3(bool a3);

    // Binds the front and back buttons to the handlers of the paper in force.
    void FormatGroupClick();
    // Fronts and backs: A3 (1, 3) and A4 (2, 4).
    void SCButton1Click();
    void SCButton2Click();
    void SCButton3Click();
    void SCButton4Click();
    // The general back page.
    void SCButton5Click();
    // The service computation of the general report.
    void BitBtn1Click();

    // The code of the subject chosen last.
    int MatiereChoisie = 0;

    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *documents = nullptr;
    QGroupBox *FormatGroup = nullptr;
    QButtonGroup *papers = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton3 = nullptr;
    QPushButton *SCButton5 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // The line the computation appends to the teachers query.
    static const char *const orderLine;

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;

private:
    void front(bool a3);
    void back(bool a3);
    // Item 0: the chooser, then (for the back) the comment; print runs with the subject list
    // filtered to the chosen subject.
    void subjectScoped(bool withComment, const std::function<void(const QStringList &)> &print);
    // The comment dialog, then the back page of the item; nothing when it is cancelled.
    void commentedBack(int item, bool a3);

    QMetaObject::Connection m_front;
    QMetaObject::Connection m_back;
};
