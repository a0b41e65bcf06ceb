/*
 * Runs a print of report cards from the dialog to the preview. The pupil's level and the term pick
 * the council date offered in the dialog, and the answers there pick the form of card. The card is
 * then given its settings, and its preview runs either under a filter that leaves one pupil or on
 * the pupils as they stand. All of it works on the shared cursors of Data1, so the pupil filter or
 * the class is put back afterwards.
 */
#include "grades/ReportCardPrint.h"

#include "data/Data1.h"
#include "grades/SC_BULT011.h"
#include "grades/SC_BULT021.h"
#include "grades/SC_BULT031.h"
#include "grades/SC_Diag11.h"
#include "platform/db/Error.h"
#include "platform/db/FilterLiteral.h"
#include "platform/ui/DateEdit.h"
#include "shell/Main1_commands.h"
#include "shell/PrintDate.h"

#include <QCheckBox>
#include <QRadioButton>

namespace grades {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The pupil's own level comes first and the level list is asked only when no pupil gives one. The
// 0 returned when neither does leads councilDate to a field that does not exist, so the dialog
// falls back to today.
int currentLevel()
{
    TData1 &d = *Data1;
    for (db::Dataset *dataset : {static_cast<db::Dataset *>(&d.eleves),
                                 static_cast<db::Dataset *>(&d.Divs)}) {
        if (dataset->isActive() && !dataset->isEmpty()
            && !dataset->field(s("Niv")).isNull())
            return dataset->field(s("Niv")).asInteger();
    }
    return 0;
}

// Gives the pupils back their filter and current pupil, whatever happens to the preview.
class PupilScope
{
public:
    explicit PupilScope(const QString &mat)
        : m_mat(mat)
    {
        Data1->eleves.setFilter(s("Mat=") + db::filterLiteral(mat));
    }
    ~PupilScope()
    {
        try {
            // The filter goes back before the search: while only one pupil is let through, no
            // other row could be found, and lifting the filter may leave the cursor elsewhere.
            Data1->eleves.setFilter(Data1->FiltreEleves);
            Data1->eleves.locate(s("Mat"), m_mat);
        } catch (const db::Error &) {
            // The preview's own failure is the one told.
        }
    }
    PupilScope(const PupilScope &) = delete;
    PupilScope &operator=(const PupilScope &) = delete;

private:
    QString m_mat;
};

} // namespace

QDate councilDate(int level, int term)
{
    db::Table &options = Data1->Prefers;
    if (!options.isActive() || options.isEmpty())
        return {};
    // Level 4 and term 2 give "Consclass4emeT2". findField is used so that a level without such a
    // field yields no date.
    db::Field *field = options.findField(QStringLiteral("Consclass%1emeT%2").arg(level).arg(term));
    return field && !field->isNull() ? field->asDate() : QDate();
}

std::unique_ptr<ReportCard> makeReportCard(int term, bool remarksByHand, bool signatures,
                                           const CardSources &sources)
{
    // This test comes before the term's, so a card with remarks by hand or signatures is the
    // remarks form in term 3 too.
    if (remarksByHand || signatures) {
        auto card = std::make_unique<TSC_BULT031>(sources);
        card->setRemarksByHand(remarksByHand);
        card->setTeacherSignatures(signatures);
        return card;
    }
    if (term == 3)
        return std::make_unique<TSC_BULT021>(sources);
    return std::make_unique<TSC_BULT011>(sources);
}

void printReportCards(int term, int sansRangs, QWidget *parent,
                      const std::function<void(int, int)> &progress)
{
    TData1 &d = *Data1;
    const int level = currentLevel();
    {
        TSC_Diag11 dialog(parent);
        dialog.DateFixee = 1;
        const QDate council = councilDate(level, term);
        dialog.DateTimePicker1->setDate(council.isValid() ? council : shell::today());
        if (dialog.showModal() == ui::ModalResult::Ok) {
            std::unique_ptr<ReportCard> card = makeReportCard(
                term, dialog.Prof1->isChecked(), dialog.Prof2->isChecked());
            if (sansRangs == 1)
                card->hideRanks();
            card->openAbsences(term);
            // The handlers read Trimestre for each pupil, so it has to be set before preview()
            // starts them.
            card->Trimestre = term;
            card->progress = progress;
            if (dialog.Eleve->isChecked()) {
                const QString mat = d.eleves.isEmpty() ? QString()
                                                       : d.eleves.field(s("Mat")).asString();
                PupilScope scope(mat);
                card->preview();
            } else {
                // The class is noted before the preview, which may move the classes cursor, and
                // found again by number afterwards.
                const QVariant classNumber = d.classes.isEmpty()
                                                 ? QVariant()
                                                 : d.classes.field(s("Numclass")).value();
                card->preview();
                if (classNumber.isValid())
                    d.classes.locate(s("Numclass"), classNumber);
            }
            if (progress)
                progress(0, 0);
        }
    }
    // Reached after a cancelled dialog as well, so a date chosen for one print does not stay for
    // the next.
    shell::storePrintDate(shell::today());
}

} // namespace grades
