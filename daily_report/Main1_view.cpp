// The view of a day: the figures computed, the daily record kept, the work tables filled, the
// class page and the summary shown.
#include "daily_report/Main1.h"

#include "daily_report/DataModule1.h"
#include "daily_report/Labels.h"
#include "platform/db/Db.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Interaction.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace daily_report {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QString number(int value)
{
    return QString::number(value);
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    // Captions side by side over narrow figure cells would read as one word; no height added,
    // so the summary's rows stay close.
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}

} // namespace

// A level's place in the list becomes the letter that starts its cell names: index 0 gives "a",
// index 2 gives "c". The result stays a letter only for indexes 0 to 25.
QString TMain1::levelLetter(int levelIndex)
{
    return QString(QChar(QLatin1Char('a').unicode() + levelIndex));
}

// Names the cell that holds the label of class n, counted from 1. For level 0, classes 1 to 12
// give a1 to a12, 13 to 16 give A25 to A28, and 17 gives ac17. The layout and showFigures both go
// through this function, so a change here moves both together.
QString TMain1::classLabelCell(int levelIndex, int n)
{
    const QString letter = levelLetter(levelIndex);
    if (n <= 12)
        return letter + number(n);
    if (n <= 16)
        return letter.toUpper() + number(n + 12);
    return letter + u("c") + number(n);
}

// The counts take the numbers the labels leave free: a13 to a24 for classes 1 to 12, A29 to A32
// for 13 to 16, then an17 and on. Cells are registered in lower case, so it is the shifted number,
// not the capital, that keeps a label and a count apart.
QString TMain1::classCountCell(int levelIndex, int n)
{
    const QString letter = levelLetter(levelIndex);
    if (n <= 12)
        return letter + number(n + 12);
    if (n <= 16)
        return letter.toUpper() + number(n + 16);
    return letter + u("n") + number(n);
}

// Creates the label and registers it under its lower-case name, which is how setCell and cell find
// it later. Two names that differ only by case would share one entry.
QLabel *TMain1::figureCell(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    label->setMinimumWidth(34);
    m_cells.insert(name.toLower(), label);
    return label;
}

// Figure labels are searched before the typed boxes of the boarding page, without regard to case.
// A name found in neither is passed over silently, so a cell must be laid out before its figure is
// set.
void TMain1::setCell(const QString &name, const QString &text)
{
    if (QLabel *label = m_cells.value(name.toLower()))
        label->setText(text);
    else if (QLineEdit *edit = m_boarding.value(name.toLower()))
        edit->setText(text);
}

// Looks in the same order as setCell. An unknown name gives an empty string, just as a blank cell
// does, so the caller cannot tell the two apart.
QString TMain1::cell(const QString &name) const
{
    if (QLabel *label = m_cells.value(name.toLower()))
        return label->text();
    if (QLineEdit *edit = m_boarding.value(name.toLower()))
        return edit->text();
    return {};
}

// Rebuilds the class page and the summary from nothing, because the number of levels and classes
// can differ from one day to the next. The cells come out empty; showFigures fills them
// afterwards.
void TMain1::layOutLevels(const QList<LevelFigures> &levels)
{
    // Deleting a panel also deletes the labels it owns, which leaves the pointers in m_cells
    // dangling. Both containers are therefore emptied before the first new cell is registered. The
    // boxes in m_boarding belong to another page and stay.
    for (QWidget *widget : std::as_const(m_levelWidgets))
        delete widget;
    m_levelWidgets.clear();
    m_cells.clear();

    // The class page: one panel a level, a column a class (at least sixteen) and the total.
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const int index = int(i);
        auto *panel = new QFrame(m_classes);
        panel->setFrameShape(QFrame::StyledPanel);
        auto *grid = new QGridLayout(panel);
        grid->setSpacing(1);
        grid->addWidget(figureCell(levelLetter(index) + u("0"), panel), 0, 0, 1, 3);
        grid->addWidget(caption(u("القسم :"), panel), 1, 0);
        grid->addWidget(caption(u("الغائبون :"), panel), 2, 0);
        // With 18 classes the columns run from 1 to 18 and the total stands in column 19; with 9
        // classes there are still 16 columns, the last seven blank.
        const int columns = std::max(16, int(levels[i].classes.size()));
        for (int n = 1; n <= columns; ++n) {
            grid->addWidget(figureCell(classLabelCell(index, n), panel), 1, n);
            grid->addWidget(figureCell(classCountCell(index, n), panel), 2, n);
        }
        grid->addWidget(caption(u("  المجموع"), panel), 1, columns + 1);
        grid->addWidget(figureCell(levelLetter(index) + u("200"), panel), 2, columns + 1);
        // Inserting at the level's index keeps the panels in level order, ahead of whatever else
        // the layout holds.
        m_classesLayout->insertWidget(index, panel);
        m_levelWidgets << panel;
    }

    // The summary: a pair of columns a level (all regimes, half-board), the totals, the
    // teachers and the educational assistants; rows present, absent, enrolled.
    auto *summary = new QWidget(m_summary);
    auto *grid = new QGridLayout(summary);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    const int levelCount = int(levels.size());
    grid->addWidget(caption(u("التلاميذ"), summary), 0, 1, 1, 2 * std::max(1, levelCount));
    // Column 0 holds the row captions and level i takes columns 1 + 2i and 2 + 2i. With three
    // levels these are 1 to 6, so the totals take 7 and 8, the teachers 9 and the assistants 10.
    const int totals = 1 + 2 * levelCount;
    grid->addWidget(caption(u("المجموع"), summary), 0, totals, 2, 2);
    grid->addWidget(caption(u("الأساتذة"), summary), 0, totals + 2, 3, 1);
    grid->addWidget(caption(u("العمال"), summary), 0, totals + 3, 3, 1);
    const char *rows[] = {"الحاضرون", "الغائبون", "المجموع"};
    for (int r = 0; r < 3; ++r)
        grid->addWidget(caption(u(rows[r]), summary), 3 + r, 0);
    // Both lists must name their cells in the order present, absent, enrolled, since entry r lands
    // on grid row 3 + r beside the caption of the same rank.
    const auto pair = [&](int column, const QStringList &all, const QStringList &half) {
        grid->addWidget(caption(u("مج"), summary), 2, column);
        grid->addWidget(caption(u("ن.د"), summary), 2, column + 1);
        for (int r = 0; r < 3; ++r) {
            grid->addWidget(figureCell(all[r], summary), 3 + r, column);
            grid->addWidget(figureCell(half[r], summary), 3 + r, column + 1);
        }
    };
    for (int i = 0; i < levelCount; ++i) {
        const QString n = number(i + 1);
        grid->addWidget(figureCell(u("Niv") + n, summary), 1, 1 + 2 * i, 1, 2);
        pair(1 + 2 * i, {u("pr") + n, u("ab") + n, u("tt") + n},
             {u("Dpr") + n, u("Dab") + n, u("Dtt") + n});
    }
    pair(totals, {u("TH1"), u("TH2"), u("TH3")}, {u("DTH1"), u("DTH2"), u("DTH3")});
    // 1 stands for the teachers and 2 for the assistants, which puts them in columns totals + 2
    // and totals + 3, under their captions. Row 1 of the assistants, for example, is abs2.
    for (int who = 1; who <= 2; ++who) {
        const QString n = number(who);
        for (int r = 0; r < 3; ++r) {
            const QString name = QStringList{u("prs"), u("abs"), u("tts")}[r] + n;
            grid->addWidget(figureCell(name, summary), 3 + r, totals + 1 + who);
        }
    }
    m_summaryLayout->addWidget(summary, 0, 0);
    // Listed with the level panels so that the next layout deletes the summary along with them.
    m_levelWidgets << summary;
}

// Blanks the figure labels only; what stands in the typed boxes of the boarding page is left
// alone.
void TMain1::clearCells()
{
    for (QLabel *label : std::as_const(m_cells))
        label->clear();
}

// Interne reads the day that Afficher has put in m_day, so it comes second. When Afficher returns
// early, m_day is still the day viewed before; when it throws, Interne is not reached.
void TMain1::VoirClick()
{
    Afficher(reportDate());
    Interne();
}

void TMain1::Afficher(const QDate &date)
{
    TDataModule1 &m = *DataModule1;
    // What was typed on the day shown is stored first, as at closing. When another workstation
    // changed the record meanwhile, the user stays on that day, told what to type again.
    const QDate shown = m.QUENIL.isActive() ? m.QUENIL.field(u("Dt")).asDate() : QDate();
    try {
        m.S_QUENIL.notifyUpdateData();
    } catch (const db::Abort &) {
        // A value refused in the day's boxes (told again by its box, which keeps it): the day
        // shown stays, and the calendar goes back to it, so that what is typed next goes to
        // the day it shows.
        if (shown.isValid())
            setReportDate(shown);
        throw;
    }
    // An empty text means the day was stored. Otherwise the text tells what was not, and it opens
    // the message shown to the user.
    const QString notStored = m.storeDay();
    if (!notStored.isEmpty()) {
        if (shown.isValid())
            setReportDate(shown);
        ui::interaction().message(
            notStored + u("\nأعد كتابة ما لم يحفظ، ثم انتقل إلى اليوم الآخر من جديد."),
            ui::Icon::Warning, {ui::Button::Ok}, this);
        return;
    }
    // Everything that can fail comes first: a missing report table or a database that cannot
    // be read leaves the last view, its work tables and its buttons as they were.
    m.openReport();
    // Computed into a local variable, so that an exception here or in showDay leaves m_day as it
    // was.
    DailyFigures day = computeDay(m.SchoolData, date);

    // One step for each absent pupil and each level, plus one: 40 absent pupils and 4 levels give
    // 45. The extra step keeps the maximum above zero on a day without either, as a range of 0 to
    // 0 would turn the bar into a busy indicator.
    ProgressBar1->setMaximum(int(day.absentPupils.size() + day.levels.size()) + 1);
    ProgressBar1->setValue(0);

    // The daily record of the date, kept even when nothing is typed into it.
    m.showDay(date);

    m_day = std::move(day);
    // storeLines only inserts, so rows left from the day before would mix with the new ones.
    m.emptyWorkTables();
    storeLines();
    m.openAssistants(date);
    ProgressBar1->setValue(ProgressBar1->maximum());

    m_viewed = true;
    // The cells are laid out from the same levels that showFigures then walks through; in the
    // other order the figures would go to the old cells and be lost with them.
    layOutLevels(m_day.levels);
    showFigures();
    enableCommands();
    ProgressBar1->setValue(0);
}

// Writes the absent pupils and the teachers of m_day into the work tables. The day's record must
// already be current and the tables emptied.
void TMain1::storeLines()
{
    TDataModule1 &m = *DataModule1;
    db::Table &report = m.QUENIL;
    const QVariant dt = report.field(u("Dt")).value();
    const QVariant num = report.field(u("Num")).value();
    {
        // Both loops share one transaction, committed only after the last insert. The block ends
        // it before the tables are refreshed.
        db::Transaction transaction(m.Work);
        // Numbers the pupils from 1 in the order of the list, across all levels.
        int nl = 0;
        // An invalid absence date and an empty Avis or Cose are stored as null, not as empty text.
        for (const AbsentPupil &pupil : std::as_const(m_day.absentPupils)) {
            m.Work.execSql(
                u("INSERT INTO Qnl_Ligne (Dt, Num, Niv, NumClass, Nom, PreNom, NL, Mat, DateAbs,"
                  " Dure, Avis, Cose, sys) VALUES (:Dt, :Num, :Niv, :NumClass, :Nom, :PreNom,"
                  " :NL, :Mat, :DateAbs, :Dure, :Avis, :Cose, :sys)"),
                {{u("Dt"), dt},
                 {u("Num"), num},
                 {u("Niv"), pupil.niv},
                 {u("NumClass"), pupil.numClass},
                 {u("Nom"), pupil.nom},
                 {u("PreNom"), pupil.prenom},
                 {u("NL"), ++nl},
                 {u("Mat"), pupil.mat},
                 {u("DateAbs"), pupil.dateAbs.isValid() ? QVariant(pupil.dateAbs.toString(
                                                              Qt::ISODate))
                                                        : QVariant()},
                 {u("Dure"), pupil.dure},
                 {u("Avis"), pupil.avis.isEmpty() ? QVariant() : QVariant(pupil.avis)},
                 {u("Cose"), pupil.cose.isEmpty() ? QVariant() : QVariant(pupil.cose)},
                 {u("sys"), pupil.sys}});
            ProgressBar1->setValue(ProgressBar1->value() + 1);
        }
        for (const TeacherLine &line : std::as_const(m_day.teachers)) {
            QVariantMap values{{u("MAT"), line.mat},       {u("Tp"), line.tp},
                               {u("Nom"), line.nom},       {u("Prenom"), line.prenom},
                               {u("Type"), line.type},     {u("Dure"), line.dure},
                               {u("Unit"), line.unit},     {u("Matiere"), line.matiere}};
            // The eight class texts go to C1 to C8, so k = 0 fills C1. An empty one is stored as
            // null, yet its key is still inserted because the statement names all eight
            // parameters.
            for (int k = 0; k < 8; ++k) {
                const QString &text = line.classes[size_t(k)];
                values.insert(u("C") + number(k + 1), text.isEmpty() ? QVariant() : text);
            }
            m.Work.execSql(u("INSERT INTO Qnl_Pers (MAT, Tp, Nom, Prenom, Type, Dure, Unit,"
                             " Matiere, C1, C2, C3, C4, C5, C6, C7, C8) VALUES (:MAT, :Tp, :Nom,"
                             " :Prenom, :Type, :Dure, :Unit, :Matiere, :C1, :C2, :C3, :C4, :C5,"
                             " :C6, :C7, :C8)"),
                           values);
        }
        transaction.commit();
    }
    // The rows were inserted by SQL, past these two datasets, which must be read again to show
    // them.
    m.Qnl_Ligne.refresh();
    m.Qnl_Pers.refresh();
}

// Copies m_day into the cells that layOutLevels has made; all labels are blanked first.
void TMain1::showFigures()
{
    clearCells();
    for (qsizetype i = 0; i < m_day.levels.size(); ++i) {
        const LevelFigures &level = m_day.levels[i];
        const int index = int(i);
        const QString n = number(index + 1);
        setCell(levelLetter(index) + u("0"), level.label);
        setCell(u("Niv") + n, level.label);
        for (qsizetype c = 0; c < level.classes.size(); ++c) {
            const ClassFigures &figures = level.classes[c];
            setCell(classLabelCell(index, int(c + 1)), figures.label);
            // A class without absences shows a blank, while the totals of levels and of the day
            // show 0.
            setCell(classCountCell(index, int(c + 1)),
                    figures.absent == 0 ? u(" ") : number(figures.absent));
        }
        setCell(levelLetter(index) + u("200"), number(level.absent));
        setCell(u("pr") + n, number(level.present()));
        setCell(u("ab") + n, number(level.absent));
        setCell(u("tt") + n, number(level.enrolled));
        setCell(u("Dpr") + n, number(level.presentHalfBoard()));
        setCell(u("Dab") + n, number(level.absentHalfBoard));
        setCell(u("Dtt") + n, number(level.enrolledHalfBoard));
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    }
    setCell(u("TH1"), number(m_day.present()));
    setCell(u("TH2"), number(m_day.absent()));
    setCell(u("TH3"), number(m_day.enrolled()));
    setCell(u("DTH1"), number(m_day.presentHalfBoard()));
    setCell(u("DTH2"), number(m_day.absentHalfBoard()));
    setCell(u("DTH3"), number(m_day.enrolledHalfBoard()));
    setCell(u("prs1"), number(m_day.teacherCounts.present()));
    setCell(u("abs1"), number(m_day.teacherCounts.absent));
    setCell(u("tts1"), number(m_day.teacherCounts.total));
    setCell(u("prs2"), number(m_day.assistantCounts.present()));
    setCell(u("abs2"), number(m_day.assistantCounts.absent));
    setCell(u("tts2"), number(m_day.assistantCounts.total));
}

// Empties the meal and tally boxes, typed values included, then fills those that can be worked out
// from the half-board figures. Before the first view they all stay blank.
void TMain1::Interne()
{
    for (int i = 1; i <= 6; ++i)
        setCell(u("g") + number(i), QString());
    for (int i = 1; i <= 12; ++i)
        setCell(u("k") + number(i), QString());
    if (!m_viewed)
        return;
    // The lunch of the half-boarders: those absent, as the row says.
    setCell(u("g4"), number(m_day.absentHalfBoard()));
    // Tally: the study rooms and the restaurant's half-boarders.
    for (const char *column : {"k1", "k3"})
        setCell(u(column), number(m_day.presentHalfBoard()));
    // The tally is numbered four to a row, so k5 and k7 are the second row, absent, in columns 1
    // and 3. The rows above and below are reached by taking away or adding 4.
    for (const char *column : {"k5", "k7"})
        setCell(u(column), number(m_day.absentHalfBoard()));
    for (const char *column : {"k9", "k11"})
        setCell(u(column), number(m_day.enrolledHalfBoard()));
}

} // namespace daily_report
