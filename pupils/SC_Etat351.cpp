/*
 * Prepares five numbered tables of pupil headcounts. The constructor chooses the folder the
 * figures come from, records which source tables are missing and why, and lays out the pages
 * whatever the outcome. Each page is tied to its own query, which gets no SQL here; openQuery
 * later loads a statement with its parameters and opens it. Field names in the column lists must
 * therefore match those the statements return.
 */
#include "pupils/SC_Etat351.h"

#include "data/Data1.h"
#include "platform/db/Error.h"
#include "pupils/CountPages.h"
#include "shell/Main1.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using namespace report;
namespace counts = pupils::headcounts;
using namespace pupils::countpages;

} // namespace

TSC_Etat351::TSC_Etat351()
    : Table01(&Data1->Data)
    , Table02(&Data1->Data)
    , Table03(&Data1->Data)
    , Table04(&Data1->Data)
    , Table05(&Data1->Data)
    , QuickRep1(QStringLiteral("QuickRep1"))
    , QuickRep2(QStringLiteral("QuickRep2"))
    , QuickRep3(QStringLiteral("QuickRep3"))
    , QuickRep4(QStringLiteral("QuickRep4"))
    , QuickRep5(QStringLiteral("QuickRep5"))
{
    TData1 &d = *Data1;
    try {
        // The source is chosen from the main folder and the two years of the school year. This
        // comes first because the check for missing tables needs the chosen schema.
        source = counts::chooseSource(d.Data, Main1->Memo1,
                                      int(d.Societe.field(u("Ann1")).asInteger()),
                                      int(d.Societe.field(u("Ann2")).asInteger()));
        missing = counts::missingTables(d.Data, source.schema);
        // Missing tables do not raise an error here: their names and the folder go into a message,
        // and construction goes on.
        if (!missing.isEmpty()) {
            problem = u("تعذر فتح الجداول %1 في المجلد %2")
                          .arg(missing.join(u("، ")), source.folder);
        }
    } catch (const db::Error &e) {
        // After a database error it is not known which tables can be read, so the full list of
        // source tables is reported as missing, with the error's own text as the reason.
        missing = counts::sourceTables();
        problem = QString::fromUtf8(e.what());
    }

    const char *const external = "خارجي";
    const char *const halfBoard = "نصف داخلي";
    const char *const boarding = "داخلي";
    // Table 01 counts each class by regime. A triple puts three fields under one caption, in the
    // order girls, boys, total; the last triple holds the sums over the regimes.
    buildTable(QuickRep1,
               {u("تعـــــــــداد التلاميــــذ"), u("الوضعية قبل إنعقاد مجالس نهاية السنة"),
                u("جـــــدول رقــم 01")},
               classColumns() + triple(external, "NfE", "NgE", "ExtT")
                   + triple(halfBoard, "NfDI", "NgDI", "DIT") + triple(boarding, "NfI", "NgI", "IT")
                   + triple(sum, "GirlsT", "BoysT", "TOTAL"),
               {u("يجب أن يكون تعداد التلاميذ مطابقا لسجل الدخول و الخروج"),
                u("وسجل الأقسام و سجل النتائج المدرسية و سجل غيابات و تأخرات التلميذ")},
               &Table01);
    // The last triple is what the printed note explains: registered less those ending their
    // studies, so 120 registered and 8 leaving give 112. The figures are read from the Res fields,
    // so the query has to keep to that rule.
    buildTable(QuickRep2,
               {u("تعـــــــــداد التلاميــــذ"), u("الوضعية بعد إنعقاد مجالس نهاية السنة"),
                u("جـــــدول رقــم 02")},
               classColumns() + triple("المسجلون", "RegF", "RegG", "RegT")
                   + triple("المنتقلون", "PassF", "PassG", "PassT")
                   + triple("المعيدون", "RedoubF", "RedoubG", "RedoubT")
                   + triple("نهاية الدراسة", "RenvF", "RenvG", "RenvT")
                   + triple("النتائج", "ResF", "ResG", "ResT"),
               {u("النتائج  تساوي = المسجلون ناقص - نهاية الدراية")}, &Table02);
    // Table 03 has a row per level, so it opens with a Label column of its own in place of the
    // class columns. The remarks column has a null field and a set width: it is blank space to
    // write in.
    buildTable(QuickRep3,
               {u("حوصلة تعـــــــــداد التلاميــــذ"), u("الوضعية بعد إنعقاد مجالس نهاية السنة"),
                u("جـــــدول رقــم 03")},
               QList<Column>{{"", "المستوى", "Label", 34}}
                   + triple("التلاميذ الجدد", "EF", "EG", "ET")
                   + triple("المعيدون", "DF", "DG", "DT")
                   + triple("المجموع العام", "AllF", "AllG", "AllT")
                   + QList<Column>{{"", "مـــــــلاحـــــــــــــظات", nullptr, 40}},
               {u("01- المقصود بالتلاميذ الجدد : المسجلون لأول مرة في المستوى"),
                u("أي المنتقلين من س2م إلى س3م أو من س1م إلى س2م أو من س6أ إلى س1م."),
                u("02- إنطلاقا من هذا التعداد يشكل الأفواج وفق المقاييس البيداغوجية تحقيقا للتوازن"),
                u("المطلوب خاصة التوازن في المستوى العام و في كل مادة دراسة على حدى.")},
               &Table03);
    // Table 04 goes back to one row per class and shows those moving up, those repeating and their
    // sum. Its first title line is replaced below to add the school year.
    buildTable(QuickRep4,
               {u("تعداد التلاميذ المتوقع إستقباله للعام الدراسي"),
                u("الوضعية في بداية الدخول المدرسي"), u("جـــــدول رقــم 04")},
               classColumns() + triple("المنتقلون", "PassF", "PassG", "PassT")
                   + triple("المعيدون", "RedoubF", "RedoubG", "RedoubT")
                   + triple("المجموع العام", "AllF", "AllG", "AllT")
                   + QList<Column>{{"", "ملاحظــــــات", nullptr, 34}},
               {u("- هذا الإحصاء يثبت الوضعية بعد تشكيل الأفواج و إعداد"),
                u("قوائم الأفواج المتوقع إستقبالها في بدء العام الدراسي."),
                u("- يجب الإحتفاظ بقاوائم التلاميذ مصادقا عليها من طرف مديرؤ"),
                u("الإكمالية مع متابعة الحركة في كل فوج و تحسين عملية ضبط التعداد.")},
               &Table04);
    // The school year follows the first title line of table 04.
    QuickRep4.setText(u("QRLabelT1"), u("تعداد التلاميذ المتوقع إستقباله للعام الدراسي ")
                                          + d.Societe.field(u("annee")).asString());
    // Table 05 has no split within the sexes, so it uses single columns with an empty group
    // caption. The order here is boys, girls, total, unlike the triples above.
    buildTable(QuickRep5,
               {u("تعـــــــــداد التلاميــــذ"),
                u("الوضعيـــــــــــــــة في 30 سبتمبـــــــــــــــــــر"),
                u("جـــــدول رقــم 05")},
               classColumns()
                   + QList<Column>{{"", boys, "Boys"}, {"", girls, "Girls"}, {"", sum, "TOTAL"}},
               {u("يجب تصحيح الخلل في التوازن الناتج عن حركة شهر سبتمبر"),
                u("و التكفل البيداغوجي بالمتأخرين في الإلتحاق بالدراسة و التنبيه"),
                u("إلى ذلك في مجالس أقسام بداية السنة.")},
               &Table05);
}

// Gives one of the table queries its statement and opens it; it can be called again on the same
// query with another statement.
void TSC_Etat351::openQuery(db::Query &query, const pupils::headcounts::Sql &sql)
{
    // The order matters: the old result is closed before the text changes, and the parameters are
    // set once the new text is in place and before it runs.
    query.close();
    query.setSql(sql.text);
    for (auto it = sql.params.cbegin(); it != sql.params.cend(); ++it)
        query.setParam(it.key(), it.value());
    // An error raised on opening is not caught here and reaches the caller.
    query.open();
}
