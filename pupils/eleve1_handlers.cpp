// The pupil file: new pupil, recording, deletion, groups, orders, searches and pages.
#include "pupils/eleve1.h"

#include "data/Data1.h"
#include "data/PupilRules.h"
#include "data/PupilTraces.h"
#include "platform/db/Db.h"
#include "platform/office/Photo.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/OwnSave.h"
#include "pupils/ClassPupils.h"
#include "pupils/Movements.h"
#include "shell/Main1.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>


namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QMap<Televe1::Action, std::function<void(Televe1 &)>> &prints()
{
    static QMap<Televe1::Action, std::function<void(Televe1 &)>> map;
    return map;
}

} // namespace

void Televe1::setAction(Action print, std::function<void(Televe1 &)> run)
{
    // An empty action takes the print back.
    if (run)
        prints()[print] = std::move(run);
    else
        prints().remove(print);
    if (eleve1)
        eleve1->enableActions(!Data1 || !Data1->eleves.isActive()
                             || Data1->eleves.state() == db::State::Browse);
}

void Televe1::runAction(Action print)
{
    const auto run = prints().value(print);
    if (run)
        run(*this);
}

void Televe1::enableActions(bool browsing)
{
    const std::pair<QPushButton *, Action> buttons[] = {
        {b4, Action::ClassList}, {b5, Action::Certificate}, {b6, Action::Card},
        {b7, Action::Summons}, {SpeedButton3, Action::PreviousSchool}};
    for (const auto &[b, print] : buttons) {
        // The summons and the previous school stay enabled while a pupil is edited.
        const bool stateAllows =
            browsing || print == Action::Summons || print == Action::PreviousSchool;
        b->setEnabled(stateAllows && prints().contains(print));
    }
}

QString Televe1::registrationCode(int ann1, int level, int num)
{
    if (level < 1 || level > 4)
        return {};
    // The calendar year the pupil entered level 1.
    const int year = ann1 - (level - 1);
    return QStringLiteral("%1/%2")
        .arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0'))
        .arg(num, 4, 10, QLatin1Char('0'));
}

void Televe1::prepareForShow()
{
    TData1 &d = *Data1;
    sharedView().forget();
    showPage(4);
    hourCaptions();
    KEY1->setChecked(true);
    KEY1Click();
    ClassesAfterScroll(d.classes);
    // The regime box lists the regime names, which the data module opens on demand only.
    if (!d.Status.isActive())
        d.Status.open();
    hookDataModule();
    Button1->setDown(true);
    S_ElevesStateChange(d.S_Eleves);
}

void Televe1::hookDataModule()
{
    TData1 &d = *Data1;
    // What the window needs of the shared datasets whenever it is in front, masters first;
    // the hooks outlive nothing: a window gone leaves them doing nothing.
    ui::SharedView &view = sharedView();
    view.watch(d.Divs, s("Niv"));
    view.watch(d.classes, s("Niv;NumClass"));
    view.watch(d.eleves, s("Mat"));
    view.watch(d.Notes, s("Mat;Niv"));
    view.watch(d.Note_Lig);
    view.watch(d.Divs2, s("Niv"));
    view.watch(d.Classes2, s("Niv;NumClass"));
    view.watch(d.AbsEleves, s("NumAbs"));
    view.watch(d.Avis, s("Num"));
    view.watch(d.Diciplin, s("Num"));
    view.watch(d.Sante, s("Niv;Annee"));
    // A pupil typed in and left for another window is stored as "تسجيل" stores him.
    ui::setOwnSave(*this, d.eleves, [this] { btn4Click(); });
    const QPointer<Televe1> self(this);
    view.hook(d.classes.afterScroll, [self](db::Dataset &c) {
        if (self)
            self->ClassesAfterScroll(c);
    });
    view.hook(d.eleves.field(s("Ness")).onChange, [self](db::Field &f) {
        if (self)
            self->elevesNessChange(f);
    });
    view.hook(d.eleves.field(s("Pauvre")).onChange, [self](db::Field &f) {
        if (self)
            self->elevesPauvreChange(f);
    });
    view.hook(d.S_Eleves.onStateChange, [self](db::DataSource &src) {
        if (self)
            self->S_ElevesStateChange(src);
    });
    view.hook(d.Divs.afterScroll, [self](db::Dataset &levels) {
        if (self)
            self->DivsAfterScroll(levels);
    });
    view.hook(d.eleves.afterScroll, [self](db::Dataset &pupils) {
        if (self)
            self->elevesAfterScroll(pupils);
    });
}

void Televe1::formActivate()
{
    if (!Data1)
        return;
    // Back in front after another window, which may have reset the data module or moved,
    // refiltered or relinked the pupils: the shared view gave back what the window showed;
    // what the hooks show follows it.
    if (viewRestored()) {
        TData1 &d = *Data1;
        PageControl1Change();
        elevesAfterScroll(d.eleves);
        S_ElevesStateChange(d.S_Eleves);
    }
    m_pupils->checkGroupShown();
}

void Televe1::sortOrder()
{
    if (KEY1->isChecked())
        KEY1Click();
    else if (KEY2->isChecked())
        KEY2Click();
    else if (KEY3->isChecked())
        KEY3Click();
}

void Televe1::btn6Click()
{
    TData1 &d = *Data1;
    db::Table &e = d.eleves;
    const int level = int(d.Divs.field(s("Niv")).asInteger());
    const int classNumber = int(d.classes.field(s("Numclass")).asInteger());

    // The last register number over every level and class, under the pupils filter in force.
    e.setMasterSource(nullptr);
    e.setIndexFieldNames(s("Ordre"));
    e.last();
    const qint64 lastOrdre = e.isEmpty() ? 0 : e.field(s("Ordre")).asInteger();
    // The last running number of the level, every group of it.
    e.setIndexFieldNames(s("Num"));
    e.setFilter(s("Niv=") + QString::number(level));
    qint64 num = 0;
    if (!e.isEmpty()) {
        e.last();
        num = e.field(s("Num")).asInteger();
    }
    e.setFilter(d.FiltreEleves);
    e.setIndexFieldNames(s("Niv;NumClass"));
    e.setMasterSource(&d.S_classes, s("Niv;NumClass"));
    sortOrder();
    e.close();
    e.open();

    const int ann1 = int(d.Societe.field(s("Ann1")).asInteger());
    for (;;) {
        ++num;
        e.insert();
        e.field(s("Niv")).setValue(level);
        e.field(s("NumClass")).setValue(classNumber);
        e.field(s("Num")).setValue(num);
        e.field(s("Ordre")).setValue(lastOrdre + 1);
        const QString mat = registrationCode(ann1, level, int(num));
        if (mat.isEmpty())
            break;
        e.field(s("Mat")).setAsString(mat);
        // A code held by a pupil or a departure is never given again.
        if (!pupils::moves::codeTaken(d.Data, mat))
            break;
        e.cancel();
    }
    showPage(4);
    Nom->setFocus();
}

void Televe1::btn4Click()
{
    TData1 &d = *Data1;
    db::Table &e = d.eleves;
    // The pupil and his exemption are stored together or not at all: the user is told what
    // failed with the pupil still in edit, nothing stored.
    db::StoreTogether together;
    together.add(e);
    together.add(d.Note_Lig);
    if (e.state() == db::State::Edit || e.state() == db::State::Insert) {
        const QString mat = e.field(s("Mat")).asString();
        const QVariant level = e.field(s("Niv")).value();
        const QVariant classNumber = e.field(s("NumClass")).value();
        e.post();
        d.Divs.locate(s("Niv"), level);
        d.classes.locate(s("Niv;NumClass"), QVariantList{level, classNumber});
        e.locate(s("Mat"), mat);
        countPupils();
    }
    if (e.isEmpty() || e.field(s("Disponse")).asString() != s("نعم")) {
        together.commit();
        return;
    }
    // Exempt from physical education: his subject-100 line loses its marks and takes the
    // exempt remark in every term.
    db::Table &lines = d.Note_Lig;
    if (lines.isActive() && lines.locate(s("Matiere"), 100)) {
        lines.edit();
        for (int t = 1; t <= 3; ++t) {
            for (const char *mark : {"Coof", "A", "B", "D", "C"})
                lines.field(s(mark) + QString::number(t)).clear();
        }
        for (int t = 1; t <= 3; ++t)
            lines.field(s("N_Obs") + QString::number(t)).setValue(101);
        lines.post();
    }
    together.commit();
    countPupils();
    Main1->CalculeNormale();
}

void Televe1::btn5Click()
{
    Data1->eleves.cancel();
}

void Televe1::B3Click()
{
    TData1 &d = *Data1;
    db::Table &e = d.eleves;
    if (!e.isActive() || e.isEmpty())
        return;
    const QString mat = e.field(s("Mat")).asString();
    const QString question = s("هل تريد فعللا حذف التلميذ رقم  ") + QLatin1Char('"') + mat
                             + QLatin1Char('"') + s("  ");
    if (ui::interaction().confirm(question, this)) {
        d.AbsEleves.open();
        bool averages = false;
        if (d.Notes.isActive() && !d.Notes.isEmpty()) {
            for (const char *term : {"Mm1", "Mm2", "Mm3"})
                averages = averages || d.Notes.field(s(term)).asFloat() > 0;
        }
        if (averages || d.AbsEleves.recordCount() > 0) {
            ui::interaction().information(s("لحذف هذا التلميذ(ة) يجب إستعمال وثيقة خروج"),
                                          this);
            return;
        }
        // His rows and the pupil go together or not at all.
        db::Transaction transaction(d.Data);
        QList<db::Query *> cascade = {&d.DelNotes, &d.DelNote_Lig, &d.DelBEF};
        if (d.Data.tableExists(s("Cycle")))
            cascade << &d.DelCycle;
        cascade << &d.DelAbs << &d.DelDicip << &d.DelAvis << &d.DelSante;
        for (db::Query *q : std::as_const(cascade)) {
            q->setParam(s("mat"), mat);
            q->execSql();
            q->clearParams();
        }
        data::clearPupilTraces(d.Data, mat);
        e.remove();
        transaction.commit();
        // The detail cursors follow the database again.
        for (db::Dataset *detail : {static_cast<db::Dataset *>(&d.Notes),
                                    static_cast<db::Dataset *>(&d.Note_Lig)}) {
            if (detail->isActive())
                detail->refresh();
        }
    }
    countPupils();
    Main1->CalculeNormale();
}

void Televe1::Index6Click()
{
    m_pupils->quickSearch();
}

void Televe1::SpeedButton3Click()
{
    runAction(Action::PreviousSchool);
}

void Televe1::KEY1Click()
{
    m_pupils->orderBy(1);
}

void Televe1::KEY2Click()
{
    m_pupils->orderBy(2);
}

void Televe1::KEY3Click()
{
    m_pupils->orderBy(3);
}

void Televe1::G0Click()
{
    m_pupils->showGroup(0);
}

void Televe1::G1Click()
{
    m_pupils->showGroup(1);
}

void Televe1::G2Click()
{
    m_pupils->showGroup(2);
}

void Televe1::Edit1Change()
{
    m_pupils->searchCode();
}

void Televe1::Edit2Change()
{
    m_pupils->searchName();
}

bool Televe1::Edit1KeyDown(int key)
{
    return m_pupils->searchKeyDown(key);
}

void Televe1::Edit3Exit()
{
    Edit1->clear();
}

void Televe1::Edit4Exit()
{
    Edit2->clear();
}

bool Televe1::DBGrid1KeyDown(int key)
{
    return m_pupils->gridKeyDown(key);
}

void Televe1::DBGrid1KeyPress(QChar key)
{
    m_pupils->gridKeyPress(key);
}

void Televe1::showPage(int index)
{
    PageControl1->setCurrentIndex(index);
}

void Televe1::Button1Click()
{
    showPage(4);
    PageControl1Change();
}

void Televe1::sb15Click()
{
    showPage(0);
    PageControl1Change();
}

void Televe1::sb13Click()
{
    showPage(1);
    PageControl1Change();
}

void Televe1::SCSpeedButton1Click()
{
    showPage(2);
    PageControl1Change();
}

void Televe1::SCSpeedButton2Click()
{
    showPage(3);
    PageControl1Change();
}

void Televe1::countPupils()
{
    db::Table &e = Data1->eleves;
    if (e.isActive())
        TOTALlabel->setText(QString::number(e.recordCount()));
}

void Televe1::ClassesAfterScroll(db::Dataset &)
{
    countPupils();
}

void Televe1::DivsAfterScroll(db::Dataset &)
{
    // The class list shows the classes of the new level.
    NumClass->setListSource(nullptr);
    NumClass->setListSource(&Data1->S_Classes2);
}

void Televe1::enableByPupil()
{
    db::Table &e = Data1->eleves;
    const bool fullDate = !e.isActive() || e.field(s("Ness")).asString() == s("D");
    Dtness->setEnabled(fullDate);
    AnnNess->setEnabled(!fullDate);
    Pauv_cat->setEnabled(e.isActive() && e.field(s("Pauvre")).asString() == s("نعم"));
}

void Televe1::showPhoto()
{
    db::Table &e = Data1->eleves;
    const QString mat = e.isActive() ? e.field(s("Mat")).asString() : QString();
    QString path;
    if (data::isPupilCode(mat)) {
        path = sys::resolvePath(Main1->Memo1 + s("\\PHOTOS\\ELEVES\\")
                                + e.field(s("Photo")).asString());
    }
    if (!path.isEmpty() && QFileInfo::exists(path))
        Photo->setImage(office::loadPhoto(path));
    else
        Photo->setImage(Main1->Photo);
}

void Televe1::elevesAfterScroll(db::Dataset &pupils)
{
    // The class list of the data page shows the classes of the pupil's level.
    TData1 &d = *Data1;
    if (d.Divs2.isActive() && !pupils.isEmpty()) {
        const QVariant level = pupils.field(s("Niv")).value();
        if (d.Divs2.field(s("Niv")).value() != level) {
            try {
                d.Divs2.locate(s("Niv"), level);
            } catch (const db::Error &) {
            }
            DivsAfterScroll(d.Divs);
        }
    }
    Photo->clearImage();
    enableByPupil();
    if (Main1->PhotoAuto == 1)
        showPhoto();
}

void Televe1::elevesNessChange(db::Field &)
{
    enableByPupil();
}

void Televe1::elevesPauvreChange(db::Field &)
{
    enableByPupil();
}

void Televe1::S_ElevesStateChange(db::DataSource &source)
{
    const db::Dataset *e = source.dataset();
    const bool editing = e && (e->state() == db::State::Edit
                               || e->state() == db::State::Insert);
    for (QWidget *w : std::as_const(m_browseOnly))
        w->setEnabled(!editing);
    for (QWidget *w : std::as_const(m_editOnly))
        w->setEnabled(editing);
    enableActions(!editing);
}
