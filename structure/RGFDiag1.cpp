/*
 * Runs a modal hub where the user picks a document and a paper size, then prints its front or its
 * back. The button ids are the document numbers on which front() and back() branch. Subject
 * documents pass through subjectScoped(), which narrows the shared matieres table for the time of
 * one print. The compute button rewrites the service figures and changes the order of the shared
 * Query200; RGF04Click(), which opens the hub, saves that query's text beforehand and restores it
 * afterwards.
 */
#include "structure/RGFDiag1.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/ui/Guard.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "structure/BackPage.h"
#include "structure/GeneralReport.h"
#include "structure/OBS1.h"
#include "structure/PR_Dialog91.h"
#include "structure/ServiceComputation.h"
#include "structure/page1.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The position is the document number used by item(), front(), back() and BackPage. Entry 10 is a
// separator that can be selected but prints nothing; the constructor's loop counts on 12 entries.
const char *const documentCaptions[] = {
    "خدمة الأساتذة",
    "كشف الموظفين الإداريين",
    "كشف مفصل للتلاميذ الحاضرين",
    "تعليم اللغات الحية",
    "تطبيق المواقيت الرسمية",
    "جدول التوزيع التربوي",
    "مواقيت الأساتذة",
    "مواقيت الأقسام",
    "جدول إستعمال المحلات العادية",
    "جدول إستعمال المحلات المتخصصة",
    "-------------------------------------------------------",
    "جدول الحجرات",
};

} // namespace

// Also serves as the mark by which BitBtn1Click() sees that the order has already been added.
const char *const TRGFDiag1::orderLine = "Order by NumMat,NCL";

TRGFDiag1::TRGFDiag1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("RGFDiag1"));
    setWindowTitle(s("تقرير عام عن سير المؤسسة"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QHBoxLayout(this);

    RadioGroup1 = new QGroupBox(s("  الوثائق  "), this);
    RadioGroup1->setObjectName(s("RadioGroup1"));
    auto *list = new QVBoxLayout(RadioGroup1);
    documents = new QButtonGroup(this);
    for (int i = 0; i < 12; ++i) {
        auto *button = new QRadioButton(s(documentCaptions[i]), RadioGroup1);
        documents->addButton(button, i);
        list->addWidget(button);
    }
    documents->button(0)->setChecked(true);
    layout->addWidget(RadioGroup1);

    auto *side = new QVBoxLayout;
    FormatGroup = new QGroupBox(s("  طباعة "), this);
    FormatGroup->setObjectName(s("FormatGroup"));
    auto *paperLayout = new QHBoxLayout(FormatGroup);
    papers = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        auto *button = new QRadioButton(i == 0 ? s("A4") : s("A3"), FormatGroup);
        // The id 1 means A3; isA3() and setA3() depend on it.
        papers->addButton(button, i);
        paperLayout->addWidget(button);
    }
    papers->button(0)->setChecked(true);
    // Qt emits idClicked for user clicks, not for setChecked(), so setA3() does not rewire the
    // buttons by itself; formActivate() does that again when the form comes up.
    connect(papers, &QButtonGroup::idClicked, this,
            ui::guard([this] { FormatGroupClick(); }, this));
    side->addWidget(FormatGroup);

    auto *frontBox = new QGroupBox(s("الـواجـهـــة"), this);
    auto *frontLayout = new QVBoxLayout(frontBox);
    SCButton1 = new QPushButton(s("الـواجـهـــة"), frontBox);
    SCButton1->setObjectName(s("SCButton1"));
    frontLayout->addWidget(SCButton1);
    side->addWidget(frontBox);
    SCButton3 = new QPushButton(s("الـخـلفـيــة"), this);
    SCButton3->setObjectName(s("SCButton3"));
    side->addWidget(SCButton3);
    SCButton5 = new QPushButton(s("الخلفيـة العامــة"), this);
    SCButton5->setObjectName(s("SCButton5"));
    side->addWidget(SCButton5);
    connectButton(SCButton5, [this] { SCButton5Click(); });

    auto *compute = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("حساب"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    QPalette red = BitBtn1->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    BitBtn1->setPalette(red);
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    compute->addWidget(BitBtn1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(s("ProgressBar1"));
    ProgressBar1->setOrientation(Qt::Vertical);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 0);
    // With minimum and maximum both 0 Qt shows a busy bar; a maximum of 1 puts it at rest.
    ProgressBar1->setMaximum(1);
    ProgressBar1->setValue(0);
    compute->addWidget(ProgressBar1);
    side->addLayout(compute);
    side->addStretch(1);
    BitBtn2 = new QPushButton(s("إغــــــــــــــــــــلاق  (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    setCancelButton(BitBtn2);
    connectButton(BitBtn2, {}, ui::ModalResult::Cancel);
    side->addWidget(BitBtn2);
    layout->addLayout(side);
    for (QWidget *w : {static_cast<QWidget *>(SCButton1), static_cast<QWidget *>(SCButton3),
                       static_cast<QWidget *>(SCButton5), static_cast<QWidget *>(BitBtn2)})
        addColorTarget(w);
    // Gives the front and back buttons their first handlers, which were not connected above.
    FormatGroupClick();
}

int TRGFDiag1::item() const
{
    return documents->checkedId();
}

void TRGFDiag1::setItem(int item)
{
    // item must be 0 to 11: for an unknown id the group returns a null button.
    documents->button(item)->setChecked(true);
}

bool TRGFDiag1::isA3() const
{
    return papers->checkedId() == 1;
}

void TRGFDiag1::setA3(bool a3)
{
    papers->button(a3 ? 1 : 0)->setChecked(true);
}

void TRGFDiag1::formActivate()
{
    // The order used while the hub is open; formClose() sets another one.
    Data1->matieres.setIndexFieldNames(s("NumMat"));
    applyInterfaceColor();
    FormatGroupClick();
}

void TRGFDiag1::FormatGroupClick()
{
    // The former handlers go first, otherwise a change of paper would leave two of them and one
    // click would print twice. On the first call there is nothing to disconnect, which Qt accepts.
    disconnect(m_front);
    disconnect(m_back);
    if (isA3()) {
        m_front = connectButton(SCButton1, [this] { SCButton1Click(); });
        m_back = connectButton(SCButton3, [this] { SCButton3Click(); });
    } else {
        m_front = connectButton(SCButton1, [this] { SCButton2Click(); });
        m_back = connectButton(SCButton3, [this] { SCButton4Click(); });
    }
}

void TRGFDiag1::SCButton1Click()
{
    front(true);
}

// Handles the same button as SCButton1Click(), for A4; SCButton3Click() and SCButton4Click() form
// the same pair for the back.
void TRGFDiag1::SCButton2Click()
{
    front(false);
}

void TRGFDiag1::SCButton3Click()
{
    back(true);
}

void TRGFDiag1::SCButton4Click()
{
    back(false);
}

void TRGFDiag1::front(bool a3)
{
    // The distribution, the cards and the rooms table do not take the paper choice; the separator
    // ends in the default branch.
    switch (item()) {
    case 0:
        subjectScoped(false, [a3](const QStringList &) { genreport::printServiceSheet(a3); });
        break;
    case 1:
        genreport::printStaffList(a3);
        break;
    case 2:
        genreport::printPupilsPresent(a3);
        break;
    case 3:
        genreport::showLanguages(a3);
        break;
    case 4:
        genreport::printOfficialTimetables(a3);
        break;
    case 5:
        genreport::printDistribution();
        break;
    case 6:
    case 7:
    case 8:
    case 9:
        genreport::printCards(item());
        break;
    case 11:
        genreport::printRooms();
        break;
    default:
        break;
    }
}

void TRGFDiag1::back(bool a3)
{
    const int document = item();
    switch (document) {
    case 0:
        // Runs while matieres is narrowed to the chosen subject, so the fields read here are that
        // subject's.
        subjectScoped(true, [a3](const QStringList &comment) {
            db::Table &m = Data1->matieres;
            BackPage page(0, a3, comment);
            const auto figure = [&m](const char *field) { return m.field(s(field)).displayText(); };
            page.setSubject(m.field(s("NomAr")).asString(), figure("Poste"), figure("SPlus"),
                            figure("Smoins"));
            page.preview();
        });
        break;
    case 2:
        genreport::showPupilsMovement(a3);
        break;
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        // These backs differ only by the document number handed to BackPage. Documents 10 and 11
        // have no back.
        commentedBack(document, a3);
        break;
    default:
        break;
    }
}

void TRGFDiag1::commentedBack(int item, bool a3)
{
    TOBS1 comment(this);
    // Cancelling the comment cancels the page as well.
    if (comment.showModal() != ui::ModalResult::Ok)
        return;
    BackPage page(item, a3, comment.lines());
    page.preview();
}

// Lets the user choose a subject, asks for a comment if wanted, then calls print with matieres
// reduced to that subject. The chooser leaves its choice as the table's current row. Cancelling
// either dialog skips the print, and the filter is cleared at the end.
void TRGFDiag1::subjectScoped(bool withComment,
                              const std::function<void(const QStringList &)> &print)
{
    db::Table &m = Data1->matieres;
    m.setFilter(s("Order<=1"));
    m.setFiltered(true);
    {
        TPR_Dialog91 chooser(this);
        // At eof there is no subject to print, even if the dialog was accepted.
        if (chooser.showModal() == ui::ModalResult::Ok && !m.eof()) {
            QStringList lines;
            bool go = true;
            if (withComment) {
                TOBS1 comment(this);
                go = comment.showModal() == ui::ModalResult::Ok;
                lines = comment.lines();
            }
            if (go) {
                // Remembered before the filter changes, so that the row can be found again after
                // printing.
                MatiereChoisie = int(m.field(s("NumMat")).asInteger());
                // For subject 7 the filter reads "Order<=1 and NumMat=7".
                m.setFilter(s("Order<=1 and NumMat=") + m.field(s("NumMat")).displayText());
                try {
                    print(lines);
                } catch (...) {
                    // Rethrowing skips the clearing at the end, so it has to be done here.
                    m.setFilter(QString());
                    throw;
                }
                // The chooser lives until the end of this block, so its list and current row are
                // put back first; the filter goes after it is destroyed.
                m.setFilter(s("Order<=1"));
                m.locate(s("NumMat"), MatiereChoisie);
            }
        }
    }
    m.setFilter(QString());
}

void TRGFDiag1::SCButton5Click()
{
    db::Table &m = Data1->matieres;
    // Stricter than the filter of subjectScoped(), which takes lower orders too. Twelve matching
    // subjects give 10 services, a single one gives 0.
    m.setFilter(s("Order=1"));
    m.setFiltered(true);
    // The two listed subjects that have no service sheet of their own; never below none.
    const int services = std::max(0, m.recordCount() - 2);
    m.setFilter(QString());
    Tpage1 page(isA3());
    page.setServices(services);
    page.preview();
}

void TRGFDiag1::BitBtn1Click()
{
    TData1 &d = *Data1;
    if (d.Query200.isActive())
        d.Query200.checkBrowseMode();
    d.Divs.first();
    structure::ServiceOptions options;
    options.maxOrder = 2;
    options.subjectHours = false;
    options.alignedLines = true;
    options.started = [this](int total) {
        // At least 1, because a range of 0 to 0 would turn the bar into a busy indicator.
        ProgressBar1->setMaximum(std::max(1, total));
        ProgressBar1->setValue(0);
    };
    options.progress = [this](int done) { ProgressBar1->setValue(done); };
    try {
        db::Transaction transaction(d.Data);
        if (Main1)
            Main1->CalculeNormale();
        structure::computeService(d.Data, options);
        // Reached only when both computations succeed; an exception from either skips the commit,
        // resets the bar and goes on to the caller.
        transaction.commit();
    } catch (...) {
        ProgressBar1->setValue(0);
        throw;
    }
    ProgressBar1->setValue(0);
    // These tables may still hold figures read before the computation; closed ones are left
    // closed.
    for (db::Dataset *dataset : {static_cast<db::Dataset *>(&d.matieres),
                                 static_cast<db::Dataset *>(&d.Personnels),
                                 static_cast<db::Dataset *>(&d.classes3)}) {
        if (dataset->isActive())
            dataset->refresh();
    }
    d.matieres.first();
    d.matieres.setFilter(QString());
    // From now on, while the hub is open, a subject's teachers come by code, then post.
    d.Query200.close();
    // Trimmed on a copy, only for the comparison: trailing blanks would hide the order line, and a
    // second computation would add it again.
    QString sql = d.Query200.sql();
    while (sql.endsWith(QLatin1Char('\n')) || sql.endsWith(QLatin1Char(' ')))
        sql.chop(1);
    if (!sql.endsWith(s(orderLine)))
        d.Query200.addSql(s(orderLine));
    d.Query200.open();
}

void TRGFDiag1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    TData1 &d = *Data1;
    // The order and the filter are reset for the rest of the program, which shares this table.
    if (d.matieres.isActive()) {
        d.matieres.setIndexFieldNames(s("NO;NumMat"));
        d.matieres.setFilter(QString());
        d.matieres.afterScroll = nullptr;
    }
    d.affects.setFilter(QString());
}

namespace genreport {

void RGF04Click()
{
    TData1 &d = *Data1;
    if (Main1)
        Main1->Desactive();
    if (shell::MainCommands *commands = shell::mainCommands())
        commands->ASB12Click();
    // Taken before the hub opens, since the compute button may append an order line to it.
    const QString saved = d.Query200.sql();
    {
        TRGFDiag1 hub(Main1);
        try {
            hub.showModal();
        } catch (...) {
            // The query is put back on failure just as on a normal close, closed while its text
            // changes.
            d.Query200.close();
            d.Query200.setSql(saved);
            d.Query200.open();
            throw;
        }
    }
    d.Query200.close();
    d.Query200.setSql(saved);
    d.Query200.open();
}

} // namespace genreport
