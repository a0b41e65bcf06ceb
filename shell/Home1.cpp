/*
 * Builds the start page: school name and year, calendar, picture, calculator and four buttons that
 * start other programs. The picture can be drawn on another thread: preloadHomePicture starts
 * that, the constructor collects the result, and settleHomePicture waits for one that nobody
 * collected. All three share one pending future. The name and the year are bound to the school
 * record, while showCurrentYear and showArchive switch the look of the titles.
 */
#include "shell/Home1.h"

#include "data/Data1.h"
#include "platform/sys/Programs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Fonts.h"
#include "shell/HomePicture.h"

#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include <future>

THome1 *Home1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The date this release was made.
const char *const releaseDate = "13/12/2026";

// Changes one colour in a copy of the label's palette and sets it back, so its other colours stay
// as they were.
void setTextColor(QLabel *label, const QColor &color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

// Made on first use and empty until a preload starts. The future has no lock of its own, so the
// functions that use it should all be called from one thread.
std::future<QImage> &pendingPicture()
{
    static std::future<QImage> pending;
    return pending;
}

QImage drawPicture()
{
    // May run outside the main thread, which QImage allows and QPixmap in general does not. A
    // picture that cannot be read gives a null image.
    return QImage(s(":/shell/home.svg"));
}

QImage homePicture()
{
    std::future<QImage> &pending = pendingPicture();
    // get waits for a drawing still under way and empties the future, so a page built later draws
    // the picture itself.
    return pending.valid() ? pending.get() : drawPicture();
}

} // namespace

namespace shell {

void preloadHomePicture()
{
    std::future<QImage> &pending = pendingPicture();
    // A second call while a result is pending starts nothing. The async policy forces a thread of
    // its own; the default could put the drawing off until get.
    if (!pending.valid())
        pending = std::async(std::launch::async, drawPicture);
}

// Waits for the drawing and drops the image. Otherwise the future would do this waiting in its
// destructor, among the static objects destroyed at program end.
void settleHomePicture()
{
    std::future<QImage> &pending = pendingPicture();
    if (pending.valid())
        pending.get();
}

} // namespace shell

THome1::THome1(QWidget *parent)
    : ui::Form(parent)
{
    Home1 = this;
    setObjectName(s("Home1"));
    setWindowTitle(s("الصفحة الرئيسية"));
    setMdiChild(true);
    setWindowIcon(QIcon(s(":/shell/veskan.svg")));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    schoolName = new ui::DbLabel(this);
    schoolName->setObjectName(s("schoolName"));
    schoolName->setAlignment(Qt::AlignCenter);
    schoolName->setWordWrap(true);
    schoolName->setFont(ui::font(s("Traditional Arabic"), 22, true));
    layout->addWidget(schoolName);
    Titre1 = new QLabel(this);
    Titre1->setObjectName(s("Titre1"));
    Titre1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Titre1);
    Titre2 = new ui::DbLabel(this);
    Titre2->setObjectName(s("Titre2"));
    Titre2->setAlignment(Qt::AlignCenter);
    Titre2->setFont(ui::font(s("Tahoma"), 18, true));
    layout->addWidget(Titre2);

    auto *middle = new QHBoxLayout;
    MonthCalendar1 = new ui::MonthCalendar(this);
    MonthCalendar1->setObjectName(s("MonthCalendar1"));
    MonthCalendar1->setSelectedDate(QDate::currentDate());
    Image1 = new ui::ImageBox(this);
    Image1->setObjectName(s("Image1"));
    Image1->setMinimumSize(220, 180);
    // Building the page can pause here until the preloaded picture is ready.
    Image1->setImage(homePicture());
    SCCalculator1 = new ui::Calculator(this);
    SCCalculator1->setObjectName(s("SCCalculator1"));
    middle->addWidget(MonthCalendar1);
    middle->addWidget(Image1, 1);
    middle->addWidget(SCCalculator1, 0, Qt::AlignTop);
    layout->addLayout(middle, 1);

    auto *buttons = new QGridLayout;
    const auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(s(caption), this);
        b->setObjectName(s(name));
        b->setMinimumHeight(40);
        b->setFont(ui::font(s("Tahoma"), 11, true));
        addColorTarget(b);
        return b;
    };
    B1 = button("B1", "التقرير اليومي للمستشارية");
    B2 = button("B2", "التوقيت الأسبوعي");
    B3 = button("B3", " ح. الضائعة");
    B4 = button("B4", "الإحص. التربو.");
    buttons->addWidget(B1, 0, 0);
    buttons->addWidget(B2, 0, 1);
    buttons->addWidget(B3, 0, 2);
    buttons->addWidget(B4, 0, 3);
    layout->addLayout(buttons);
    connectButton(B1, [this] { B1Click(); });
    connectButton(B2, [this] { B2Click(); });
    connectButton(B3, [this] { B3Click(); });
    connectButton(B4, [this] { B4Click(); });

    auto *footer = new QHBoxLayout;
    H = new QLabel(QTime::currentTime().toString(s("hh:mm:ss")), this);
    H->setObjectName(s("H"));
    Label16 = new QLabel(s("إصدار"), this);
    Label16->setObjectName(s("Label16"));
    footer->addWidget(H);
    footer->addStretch();
    footer->addWidget(Label16);
    footer->addWidget(new QLabel(s(releaseDate), this));
    layout->addLayout(footer);

    // Both calls use labels made above, so they have to stay after Titre1, Titre2 and schoolName
    // are created.
    showCurrentYear();
    loadSchool();
}

THome1::~THome1()
{
    // Cleared only if it still points here: a newer page may have taken over the pointer, and
    // destroying the older one must not lose it.
    if (Home1 == this)
        Home1 = nullptr;
}

void THome1::loadSchool()
{
    // Bound to the school record: a changed school card, the year end, a past year opened and
    // the return follow by themselves.
    db::DataSource *societe = Data1 ? &Data1->S_Societe : nullptr;
    // Without Data1 both labels are given a null source.
    schoolName->setDataSource(societe);
    schoolName->setFieldName(s("Nom"));
    Titre2->setDataSource(societe);
    Titre2->setFieldName(s("annee"));
}

void THome1::showCurrentYear()
{
    Titre1->setFont(ui::font(s("Traditional Arabic"), 20, true));
    Titre1->setText(s("الموسم الدراسي"));
    setTextColor(Titre1, Qt::black);
    setTextColor(Titre2, Qt::black);
}

// Sets the same font, text and colours as showCurrentYear, so either can follow the other with
// nothing left over. The year itself is not touched, as it comes from the bound record.
void THome1::showArchive()
{
    Titre1->setFont(ui::font(s("Traditional Arabic"), 24, true));
    Titre1->setText(s("أرشيف"));
    setTextColor(Titre1, Qt::red);
    setTextColor(Titre2, Qt::red);
}

void THome1::formActivate()
{
    // The picture takes the focus instead of a button, where the space bar would start a program.
    Image1->setFocus();
}

// The sibling programs start by file name; a missing one does nothing.
void THome1::B1Click()
{
    sys::startProgram(s("QUENIL.EXE"));
}

void THome1::B2Click()
{
    sys::startProgram(s("ZELTRA.EXE"));
}

void THome1::B3Click()
{
    sys::startProgram(s("WQ.EXE"));
}

void THome1::B4Click()
{
    // The statistics program takes over; this one ends without its exit backup.
    QCoreApplication::exit(0);
    // exit only asks the event loop to stop and then returns, so this line still runs and the
    // other program starts before this one ends.
    sys::startProgram(s("NOVREL.EXE"));
}
