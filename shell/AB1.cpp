#include "shell/AB1.h"

#include "data/AccessCode.h"
#include "data/Data1.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/Error.h"
#include "platform/sys/Machine.h"
#include "platform/sys/Programs.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/Commands.h"
#include "shell/Main1.h"
#include "shell/StartWindows.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TAB1 *AB1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TAB1::TAB1(QWidget *parent)
    : ui::Form(parent)
{
    AB1 = this;
    // Tests make the start dialog without main(): the shell's own windows are registered here too.
    shell::registerCommands();
    setObjectName(s("AB1"));
    setWindowTitle(s("VESKAN"));
    setBorder(Border::None);
    // The main window is not shown yet: centred on the screen.
    setPosition(Position::ScreenCenter);
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(10);

    auto *title = new QLabel(s("VESKAN"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(ui::font(s("Tahoma"), 22, true));
    layout->addWidget(title);
    schoolName = new QLabel(this);
    schoolName->setObjectName(s("schoolName"));
    schoolName->setAlignment(Qt::AlignCenter);
    schoolName->setFont(ui::font(s("Traditional Arabic"), 16, true));
    schoolName->setWordWrap(true);
    layout->addWidget(schoolName);
    schoolYear = new QLabel(this);
    schoolYear->setObjectName(s("schoolYear"));
    schoolYear->setAlignment(Qt::AlignCenter);
    schoolYear->setFont(ui::font(s("Traditional Arabic"), 13, false));
    layout->addWidget(schoolYear);

    DBRadioGroup1 = new ui::DbRadioGroup(
        QString(), {s("VESKAN التسيير المدرسي"), s("VESKAN التسيير الإداري")},
        &Main1->S_Protocol, s("US"), this);
    DBRadioGroup1->setObjectName(s("DBRadioGroup1"));
    DBRadioGroup1->setValues({s("1"), s("2")});
    layout->addWidget(DBRadioGroup1);

    auto *codeRow = new QHBoxLayout;
    auto *codeLabel = new QLabel(s("رمز العبور :"), this);
    edit1 = new QLineEdit(this);
    edit1->setObjectName(s("edit1"));
    edit1->setEchoMode(QLineEdit::Password);
    edit1->setStyleSheet(s("lineedit-password-character: 35;")); // '#'
    // Typed from the right, as everything else in the dialog.
    edit1->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    codeRow->addWidget(codeLabel);
    codeRow->addWidget(edit1, 1);
    layout->addLayout(codeRow);
    connect(DBRadioGroup1, &ui::DbRadioGroup::itemClicked, this,
            [this](int) { edit1->setFocus(); });

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("موافق (Entr)"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BTN5 = new QPushButton(s("  خــــــــــــــــروج  (ESC)"), this);
    BTN5->setObjectName(s("BTN5"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BTN5);
    layout->addLayout(buttons);
    BTN3 = new QPushButton(s("التقرير اليومي للمستشارية"), this);
    BTN3->setObjectName(s("BTN3"));
    layout->addWidget(BTN3);

    ProgressBar1 = new ui::Gauge(this);
    ProgressBar1->setObjectName(s("ProgressBar1"));
    ProgressBar1->setMaximum(81);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // A thin bar, not a box one could type into.
    ProgressBar1->setFixedHeight(8);
    ProgressBar1->setStyleSheet(
        s("QProgressBar { border: none; border-radius: 4px; background: #e4e8ec; }"
          "QProgressBar::chunk { border-radius: 4px; background: #2f7fc1; }"));
    layout->addWidget(ProgressBar1);

    auto *updates = new QFrame(this);
    updates->setFrameShape(QFrame::StyledPanel);
    auto *updatesRow = new QHBoxLayout(updates);
    updatesRow->addWidget(new QLabel(s("لتحميل آخر التحديثات :"), updates));
    updatesRow->addStretch();
    layout->addWidget(updates);

    setDefaultButton(BitBtn1);
    setCancelButton(BTN5);
    connectButton(BitBtn1, [this] { BitBtn2Click(); });
    connectButton(BTN5, [] {}, ui::ModalResult::Cancel);
    connectButton(BTN3, [this] { BTN3Click(); });
    setMinimumWidth(460);
    setColor(Qt::white);

    // The record is read once the dialog shows (formShow), so that a database another
    // workstation holds keeps nobody before an empty screen; here only its folder is found.
    ui::runGuarded(
        [] {
            db::Database &school = db::Database::forFolder(Main1->Memo1 + s("\\DATA"));
            Main1->dell_abs.setDatabase(&school);
            Main1->Societe.setDatabase(&school);
        },
        this);
}

TAB1::~TAB1()
{
    if (AB1 == this)
        AB1 = nullptr;
}

void TAB1::readSchoolRecord()
{
    db::Table &societe = Main1->Societe;
    if (societe.isActive())
        return;
    db::Database &school = *societe.database();
    school.open();
    // A damaged file is refused before anything is read from it or written to it.
    m_damaged = false;
    if (const QString damage = db::quickCheck(school); !damage.isEmpty()) {
        qWarning().noquote() << "school.db damaged:" << damage;
        m_damaged = true;
        // the file's name only: the folder is the one the user chose
        const QString file = school.fileName();
        throw db::Error(s("ملف قاعدة البيانات %1 تالف: لا يمكن الدخول إلى البرنامج قبل "
                          "إصلاحه.\nلإصلاحه اضغط F12 في هذه النافذة (إعادة تنظيم الملفات)، ثم "
                          "أعد الدخول.")
                            .arg(file));
    }
    societe.open();
}

void TAB1::openSchoolRecord()
{
    // The table password is a setting of the installation; SQLite tables need none.
    m_readError.clear();
    ui::runGuarded(
        [this] {
            try {
                try {
                    readSchoolRecord();
                } catch (const db::Error &e) {
                    // a busy database has waited long enough: said at once
                    if (e.isBusy() || m_damaged)
                        throw;
                    readSchoolRecord();
                }
            } catch (const db::Error &e) {
                if (!e.isBusy())
                    m_readError = e.message();
                throw;
            }
        },
        this);
    showSchool();
}

void TAB1::formShow()
{
    if (schoolRecordRead())
        return;
    // after the dialog has been drawn: the reading may wait for another workstation
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !schoolRecordRead())
            openSchoolRecord();
    });
}

bool TAB1::schoolRecordRead() const
{
    return Main1->Societe.isActive() && !Main1->Societe.isEmpty();
}

void TAB1::showSchool()
{
    if (!schoolRecordRead())
        return;
    schoolName->setText(Main1->Societe.field(s("Nom")).asString());
    const QString ann1 = Main1->Societe.field(s("Ann1")).displayText();
    const QString ann2 = Main1->Societe.field(s("Ann2")).displayText();
    schoolYear->setText(s("الموسم الدراسي ") + QChar(0x2066) + ann2 + s("-") + ann1
                        + QChar(0x2069));
}

void TAB1::formActivate()
{
    // The dialog stays white whatever the interface colour.
    setColor(Qt::white);
    Main1->TypeInstallation = 1;
    Main1->openProtocol();
    db::Table &protocol = Main1->Protocol;
    protocol.first();
    if (protocol.field(s("IM")).isNull()) {
        protocol.edit();
        protocol.field(s("IM")).setValue(0);
        protocol.post();
    }
    Main1->PhotoAuto = int(protocol.field(s("IM")).asInteger());
    Main1->showPhotoAuto();

    // A workstation of the network: another computer than the file server, working on the
    // server's share.
    const QString host = sys::Settings::current().serverHost();
    const QString prefix = s("\\\\") + host;
    if (sys::computerName() != host && Main1->Memo1.left(prefix.size()) == prefix)
        Main1->TypeInstallation = 3;
    edit1->setFocus();
}

bool TAB1::formKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F11) {
        if (F11Action)
            F11Action();
        return true;
    }
    if (event->key() == Qt::Key_F12) {
        if (F12Action)
            F12Action();
        return true;
    }
    return false;
}

void TAB1::formClose(CloseAction &action)
{
    action = CloseAction::Hide;
}

void TAB1::BitBtn2Click()
{
    // The base folder may hold the user's own files: nothing there is deleted.
    db::Table &protocol = Main1->Protocol;
    if (protocol.isEditing())
        protocol.post();

    // Without a module chosen no code can be checked: the user is asked to choose one.
    const int module = protocol.isActive() ? int(protocol.field(s("US")).asInteger()) : 0;
    if (module != 1 && module != 2) {
        ui::interaction().message(s("اختر أولا الوحدة: VESKAN التسيير المدرسي أو VESKAN التسيير "
                                    "الإداري"),
                                  ui::Icon::Warning, {ui::Button::Ok}, this);
        DBRadioGroup1->setFocus();
        return;
    }
    // No login without the school record: its codes are the only ones. A record that could not
    // be read when the dialog was made is read again once; nothing is written before the code
    // is checked.
    if (!schoolRecordRead()) {
        m_readError.clear();
        try {
            Main1->Societe.close();
            readSchoolRecord();
        } catch (const db::Error &e) {
            if (!e.isBusy())
                m_readError = e.message();
        }
        showSchool();
    }
    if (!schoolRecordRead()) {
        const bool empty = Main1->Societe.isActive();
        QString text;
        if (m_damaged)
            text = m_readError;
        else if (empty)
            text = s("سجل المؤسسة فارغ في قاعدة البيانات: لا يمكن التحقق من رمز المستعمل.");
        else if (!m_readError.isEmpty())
            text = s("تعذرت قراءة سجل المؤسسة من قاعدة البيانات: لا يمكن التحقق من رمز "
                     "المستعمل.\n")
                + m_readError;
        else
            text = s("تعذرت قراءة سجل المؤسسة من قاعدة البيانات: لا يمكن التحقق من رمز "
                     "المستعمل.\nقد يكون جهاز آخر يكتب فيها الآن؛ أعد المحاولة بعد قليل.");
        ui::interaction().message(text, ui::Icon::Error, {ui::Button::Ok}, this);
        edit1->clear();
        edit1->setFocus();
        return;
    }
    const QString fieldName = module == 1 ? s("CemPasse") : s("RgfPasse");
    const QString stored = Main1->Societe.field(fieldName).asString();
    const QString typed = edit1->text();
    const accesscode::Match match = accesscode::check(stored, typed);
    if (match == accesscode::Match::No) {
        ui::interaction().message(s("رمز المستعمل خاطئ"), ui::Icon::Error, {ui::Button::Ok},
                                  this);
        edit1->clear();
        edit1->setFocus();
        return;
    }

    Creat();
    if (match == accesscode::Match::Plain)
        rehashPlainCode(fieldName, typed);
    // The upgrades may have widened the school record's fields: read it again.
    Main1->Societe.close();
    Main1->Societe.open();
    edit1->clear();

    // The staff table as the administration-side staff file expects it: every staff row,
    // by subject and class, the current member found again.
    db::Table &staff = Data1->Personnels;
    const QVariant current = staff.isEmpty() ? QVariant() : staff.field(s("Mat")).value();
    staff.setIndexFieldNames(s("NumMat;NCL"));
    staff.setFilter(QString());
    if (current.isValid())
        staff.locate(s("Mat"), current);

    Main1->showModule(module);
    protocol.edit();
    protocol.post();
    setModalResult(ui::ModalResult::Ok);
}

void TAB1::rehashPlainCode(const QString &fieldName, const QString &code)
{
    // A plain code of an older version: its hash takes its place now that the field is wide
    // enough. Should the record be locked, the plain code stays and is tried again next time.
    try {
        db::Table &societe = Data1->Societe;
        societe.edit();
        societe.field(fieldName).setValue(accesscode::hash(code));
        societe.post();
    } catch (const db::Error &) {
        if (Data1->Societe.isEditing())
            Data1->Societe.cancel();
    }
}

void TAB1::BTN3Click()
{
    sys::startProgram(s("QUENIL.EXE"));
    setModalResult(ui::ModalResult::Cancel);
}
