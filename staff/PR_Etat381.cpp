/*
 * Counts teaching staff per subject, by status and function, and lays the counts out as a
 * one-table report with totals. One grouped query yields twelve counts per subject, kept in a hash
 * by subject number from construction on. Each printed line looks up its subject in that hash and
 * adds its figures to running totals, which the summary band prints at the end. The order of the
 * status pairs in the query, of the column groups in the heading and of the twelve cells is the
 * same and has to stay so.
 */
#include "staff/PR_Etat381.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "staff/ReportParts.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using staff::parts::caption;
using staff::parts::cell;
using staff::parts::heading;

// Zero prints as an empty cell, and so would a negative number.
QString blankZero(qint64 n)
{
    return n > 0 ? QString::number(n) : QString();
}

} // namespace

namespace staff {

// Builds one select with two sums per pair, everyone and women, so that a single pass over
// Personns fills the whole table.
QHash<int, StaffingCounts> staffingCounts(db::Database &data)
{
    // Status and function of each pair of columns; an empty status or function: any.
    const struct
    {
        const char *status;
        int function;
    } pairs[] = {{"مرسم", 33}, {"متربص", 35}, {"مرسم", 34},
                 {"متربص", 34}, {"متعاقد", 0}, {nullptr, 0}};
    QStringList sums;
    QVariantMap params{{u("woman"), u("أنثى")}};
    int k = 0;
    for (const auto &pair : pairs) {
        QStringList conditions;
        // Statuses are bound as parameters s0, s1 and so on, added only for pairs that have one;
        // the function is a number from the table above and goes straight into the SQL.
        if (pair.status) {
            const QString name = u("s%1").arg(k);
            conditions << u("Position1=:") + name;
            params.insert(name, u(pair.status));
        }
        if (pair.function)
            conditions << u("Profess=%1").arg(pair.function);
        // The last pair has no condition, so its test is the constant 1 and it counts all the
        // subject's selected staff. That includes anyone who fits none of the other five pairs, so
        // the total can exceed their sum.
        const QString all = conditions.isEmpty() ? u("1") : conditions.join(u(" and "));
        // Pair k fills c(2k+1) with everyone and c(2k+2) with the women: k = 1 gives c3 and c4,
        // tested on "Position1=:s1 and Profess=35".
        sums << u("sum(case when %1 then 1 else 0 end) as c%2").arg(all).arg(2 * k + 1)
             << u("sum(case when %1 and Sex=:woman then 1 else 0 end) as c%2")
                    .arg(all)
                    .arg(2 * k + 2);
        ++k;
    }
    db::Query q(&data);
    // Staff without a subject are left out here. A subject without staff yields no row at all, so
    // callers must expect a missing key.
    q.setSql(u("select Nummat, ") + sums.join(u(", "))
             + u(" from Personns where Nature=1 and Nummat is not null group by Nummat"));
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QHash<int, StaffingCounts> counts;
    for (q.first(); !q.eof(); q.next()) {
        StaffingCounts row{};
        // Column names count from 1 and the array from 0, so c1 lands in row[0].
        for (int c = 0; c < 12; ++c)
            row[size_t(c)] = int(q.field(u("c%1").arg(c + 1)).asInteger());
        counts.insert(int(q.field(u("Nummat")).asInteger()), row);
    }
    q.close();
    return counts;
}

} // namespace staff

TPR_Etat381::TPR_Etat381(TData1 &data)
    : QuickRep1(u("QuickRep1"))
    , d(data)
{
    // Counted when the form is made, as the form's queries were opened then.
    m_counts = staff::staffingCounts(d.Data);
    // The table is opened only when closed, and is left open because the cells read it at print
    // time.
    if (!d.Matieres2.isActive())
        d.Matieres2.open();
    build();
}

// Takes a column from 0 to 11 and reads the subject from the current row of Matieres2, so it is
// meaningful only while a detail line prints. A subject missing from the hash and a count of zero
// both give a blank.
QString TPR_Etat381::count(int column) const
{
    const auto it = m_counts.constFind(int(d.Matieres2.field(u("NumMat")).asInteger()));
    return it == m_counts.constEnd() ? QString() : blankZero((*it)[size_t(column)]);
}

void TPR_Etat381::build()
{
    report::Report &r = QuickRep1;
    r.setTitle(u("وضعيـــــة التأطيـــر التربـــوي"));
    r.setPaper(report::Paper::A4, QPageLayout::Portrait);
    r.setMargins(8, 10, 8, 10);
    r.setFont(staff::parts::font(), 11);
    r.setPrintIfEmpty(true);
    // Taken after paper and margins are set, as the column widths below derive from it.
    const qreal width = r.bodyRect().width();

    report::Band *top = r.addBand(report::BandType::Title, u("QRBand1"), 62);
    caption(top, u("QRLabel1"), {0, 0, width, 7}, u("الجمهورية الجزائرية الديمقراطية الشعبية"), 13)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel2"), {0, 8, width, 7}, u("وزارة التربية الوطنية"), 12)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel3"), {0, 16, 35, 7}, u("مديريـــة التربيـــة"));
    top->addField(u("QRDBText1"), {35, 16, 50, 7}, u("Wilaya"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
    caption(top, u("QRLabel4"), {width - 80, 16, 38, 7}, u("السنة الدراسية :"));
    caption(top, u("QRLabelYear"), {width - 42, 16, 42, 7}, QString(), 11, false)->onPrint =
        [this](QString &text) {
            // Joined at print time from two fields: 2023 and 2024 would print as "2023-2024".
            text = d.Societe.field(u("Ann1")).asString() + u("-")
                   + d.Societe.field(u("Ann2")).asString();
        };
    caption(top, u("QRLabel5"), {0, 25, width, 9}, u("وضعيـــــة التأطيـــر التربـــوي"), 16)
        ->setAlignment(Qt::AlignHCenter);
    caption(top, u("QRLabel6"), {0, 34, width, 7}, u("في التعليم الأساسي ط/3"), 13)
        ->setAlignment(Qt::AlignHCenter);
    const auto school = [&](const char *name, const char *text, const char *field, qreal x,
                            qreal y) {
        caption(top, u(name), {x, y, 24, 7}, u(text));
        top->addField(u(name) + u("Value"), {x + 24, y, 62, 7}, u(field), &d.Societe)
            ->setFont(staff::parts::font(), 11, false);
    };
    school("QRLabel7", "المؤسسة :", "Nom", 0, 43);
    school("QRLabel8", "البلدية :", "Commune", 0, 51);
    school("QRLabel9", "الدائرة :", "Daira", 90, 51);
    caption(top, u("QRLabel10"), {width - 55, 43, 55, 7}, u("رقم الخريطة :"));
    caption(top, u("QRLabel11"), {width - 55, 51, 55, 7}, u("تاريخهــــــــا :"));

    // Columns from the right: the subject, the open posts, then six groups of two.
    const qreal subjectWidth = 38;
    const qreal postsWidth = 16;
    // Six groups of two share what the first two columns leave; with a 194 mm body, (194 - 38 -
    // 16) / 12 = 11.67 mm each.
    const qreal countWidth = (width - subjectWidth - postsWidth) / 12;
    report::Band *h = r.addBand(report::BandType::ColumnHeader, u("QRBand2"), 24);
    heading(h, u("QRLabelH1"), {0, 0, subjectWidth, 24}, u("المـــــــواد"), 11);
    heading(h, u("QRLabelH2"), {subjectWidth, 0, postsWidth, 24}, u("عدد المناصب\nالمفتوحة"), 9);
    // Same order as the pairs in staffingCounts(). The entry without a grade is the total, whose
    // caption takes the height of both upper rows, 16 mm instead of 8 + 8.
    const struct
    {
        const char *grade;
        const char *status;
    } groups[] = {{"أ.ت.أ", "مرسم"},      {"أ.ت.أ", "متربص"}, {"أ.ت.أ مجاز", "مرسم"},
                  {"أ.ت.أ مجاز", "متربص"}, {"أ.", "متعاقد"},   {nullptr, "المجموع"}};
    qreal x = subjectWidth + postsWidth;
    int n = 3;
    for (const auto &group : groups) {
        const QString number = QString::number(n++);
        if (group.grade) {
            heading(h, u("QRLabelG") + number, {x, 0, 2 * countWidth, 8}, u(group.grade), 9);
            heading(h, u("QRLabelS") + number, {x, 8, 2 * countWidth, 8}, u(group.status), 9);
        } else {
            heading(h, u("QRLabelS") + number, {x, 0, 2 * countWidth, 16}, u(group.status), 9);
        }
        heading(h, u("QRLabelA") + number, {x, 16, countWidth, 8}, u("مج"), 9);
        heading(h, u("QRLabelF") + number, {x + countWidth, 16, countWidth, 8}, u("إناث"), 9);
        x += 2 * countWidth;
    }

    db::Dataset *subjects = &d.Matieres2;
    report::Band *line = r.addDetail(u("QRBand3"), 7, subjects);
    cell(line, u("QRSubject"), {0, 0, subjectWidth, 7},
         [subjects] { return subjects->field(u("NomAr")).asString(); });
    cell(line, u("QRPosts"), {subjectWidth, 0, postsWidth, 7},
         [subjects] { return subjects->field(u("Poste")).displayText(); });
    for (int c = 0; c < 12; ++c) {
        cell(line, u("QRCount%1").arg(c + 1),
             {subjectWidth + postsWidth + c * countWidth, 0, countWidth, 7},
             [this, c] { return count(c); });
    }
    // Adds up the totals as the lines print, so the summary is right only once the last line has
    // passed. Subject 0 returns before the additions and leaves the totals untouched.
    line->beforePrint = [this, subjects](bool &print) {
        // The empty reference subject (code 0) is no subject of the school.
        if (subjects->field(u("NumMat")).asInteger() == 0) {
            print = false;
            return;
        }
        m_posts += subjects->field(u("Poste")).asFloat();
        const auto it = m_counts.constFind(int(subjects->field(u("NumMat")).asInteger()));
        // Only subjects listed in Matieres2 reach this point, so staff counted under another
        // number are not in the totals.
        if (it != m_counts.constEnd())
            for (size_t c = 0; c < 12; ++c)
                m_totals[c] += (*it)[c];
    };
    // Starts each run from zero; without it, a second run of the same report object would add its
    // figures to those of the first.
    r.beforePrint = [this](bool &) {
        m_posts = 0;
        m_totals = {};
    };

    report::Band *sum = r.addBand(report::BandType::Summary, u("QRBand4"), 45);
    heading(sum, u("QRLabelTotal"), {0, 0, subjectWidth, 8}, u("المجمـــــــــوع"), 11);
    // Posts are summed as fractions and rounded once here: 1.5 and 1.5 give 3, where rounding each
    // line first would give 4.
    cell(sum, u("QRTotalPosts"), {subjectWidth, 0, postsWidth, 8},
         [this] { return blankZero(qRound64(m_posts)); });
    for (int c = 0; c < 12; ++c) {
        cell(sum, u("QRTotal%1").arg(c + 1),
             {subjectWidth + postsWidth + c * countWidth, 0, countWidth, 8},
             [this, c] { return blankZero(m_totals[size_t(c)]); });
    }
    sum->addField(u("QRDBTextCommune"), {width - 95, 14, 40, 6}, u("Commune"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
    // Starts where the 40 mm commune field ends, at width - 95 + 40, so that place and date read
    // as one line.
    staff::parts::dateLine(sum, d, width - 55, 14);
    caption(sum, u("QRLabelDirector"), {0, 24, 70, 6}, u("مدير المؤسسة"))
        ->setAlignment(Qt::AlignHCenter);
    sum->addField(u("QRDBTextDirect"), {0, 31, 70, 6}, u("Direct"), &d.Societe)
        ->setFont(staff::parts::font(), 11, false);
}
