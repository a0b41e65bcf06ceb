/*
 * Builds and prints the timetable cards of one kind: teachers, classes or rooms. The constructor
 * lays out a single card band and hooks cardBeforePrint to it. fill() then rebuilds the card table
 * and XTmp3 in one transaction, reads the day texts back into m_days and opens the cards, so it
 * has to run before preview(). While printing, the hook writes the texts of the current card into
 * the same set of labels again and again. A card finds its day texts only through a string key,
 * which readDays and cardKeyOf must form alike.
 */
#include "structure/Temps1.h"

#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/report/Band.h"
#include "platform/report/Element.h"
#include "structure/ReportCells.h"

#include <QSet>

namespace {

// The Arabic literals are held as UTF-8 and decoded explicitly, so the texts do not depend on the
// system's own encoding.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Indexed directly by the day digit J, 2 for Sunday to 6 for Thursday; the empty entry at 0 keeps
// digit and index equal.
const char *const dayNames[] = {"", "السبت", "الأحد", "الإثنين", "الثلاثاء", "الأربعاء", "الخميس"};

// Both kinds of rooms share servs3, so filling the one replaces the cards last written for the
// other.
QString tableOf(TTemps1::Kind kind)
{
    switch (kind) {
    case TTemps1::Kind::Teachers: return s("servs1");
    case TTemps1::Kind::Classes: return s("servs2");
    default: return s("servs3");
    }
}

// Recreates a work table empty from its layout.
void recreate(db::Database &database, const QString &name)
{
    // The layout is dereferenced at once, so the name must be one that the schema knows.
    database.deleteTable(name);
    database.createTable(*schema::table(name));
}

constexpr qreal headerHeight = 16;
constexpr qreal headingsHeight = 5;
constexpr qreal hourHeight = 6;
// Besides the layout, this is the offset of the S texts behind the M texts in m_days; readDays and
// cardBeforePrint rely on the same value.
constexpr int hours = 8;

} // namespace

TTemps1::TTemps1(Kind kind)
    : page(kind == Kind::Teachers  ? s("QuickRep1")
           : kind == Kind::Classes ? s("QuickRep2")
                                   : s("QuickRep3"))
    , cards(&Data1->Data, tableOf(kind))
    , m_kind(kind)
{
    using namespace report;
    TData1 &d = *Data1;
    // The titles, captions and headings are all picked by the numeric value of Kind, so their rows
    // must stay in the order of the enum.
    const char *titles[] = {"مواقيت الأساتذة", "مواقيت الأقسام", "جدول إستعمال المحلات العادية",
                            "جدول إستعمال المحلات المتخصصة"};
    page.setTitle(s(titles[int(kind)]));
    page.setPaper(Paper::A4, QPageLayout::Portrait);
    page.setMargins(5, 5, 5, 5);
    page.setFont(s("Traditional Arabic"), 8);
    page.setColumns(4, 1, ColumnOrder::Across);
    // Three units are held back before the division so that four cards side by side stay a little
    // narrower than the body.
    const qreal width = (page.bodyRect().width() - 3) / 4;
    const qreal dayHeight = hours * hourHeight;
    // With eight hours of 6 a day takes 48, and the card 16 + 5 + 5 * 48 = 261, which leaves room
    // for one row of cards on an upright A4 page.
    m_card = page.addDetail(s("QRBand1"), headerHeight + headingsHeight + 5 * dayHeight, &cards);
    m_card->frame().setAll(true);

    const char *captions[][2] = {{"السيد(ة) :", "أستاذ مادة :"},
                                 {"القسم :", "عدد التلاميذ :"},
                                 {"التعيين", "المساحة :"},
                                 {"التعيين", "المساحة :"}};
    const char *headings[][3] = {{"التوقيت", "المادة المدرسة", "القسم"},
                                 {"التوقيت", "إسم الأستاذ(ة)", "المادة"},
                                 {"التوقيت", "النشاط", "القسم"},
                                 {"التوقيت", "النشاط", "القسم"}};
    const int k = int(kind);
    cells::text(m_card, s("QRLabelCaption1"), {1, 1, 18, 7}, s(captions[k][0]), 8);
    cells::text(m_card, s("QRLabelTitle1"), {19, 1, width - 20, 7}, {}, 8);
    cells::text(m_card, s("QRLabelCaption2"), {1, 8, 18, 7}, s(captions[k][1]), 8);
    cells::text(m_card, s("QRLabelTitle2"), {19, 8, width - 20, 7}, {}, 8);
    const qreal dayWidth = 8;
    const qreal hourWidth = 14;
    const qreal textWidth = (width - dayWidth - hourWidth) / 2;
    qreal y = headerHeight;
    cells::heading(m_card, s("QRLabelDays"), {0, y, dayWidth, headingsHeight}, {}, 7);
    cells::heading(m_card, s("QRLabelHeading0"), {dayWidth, y, hourWidth, headingsHeight},
                   s(headings[k][0]), 7);
    cells::heading(m_card, s("QRLabelHeading1"),
                   {dayWidth + hourWidth, y, textWidth, headingsHeight}, s(headings[k][1]), 7);
    cells::heading(m_card, s("QRLabelHeading2"),
                   {dayWidth + hourWidth + textWidth, y, textWidth, headingsHeight},
                   s(headings[k][2]), 7);
    y += headingsHeight;
    // The loop runs over the J digits themselves, so that the label names made here (M2_1 to M6_8)
    // can be rebuilt from the stored day in cardBeforePrint.
    for (int day = 2; day <= 6; ++day) {
        Label *name = cells::heading(m_card, s("Jour%1").arg(day), {0, y, dayWidth, dayHeight},
                                     s(dayNames[day]), 7);
        name->setWordWrap(true);
        for (int h = 1; h <= hours; ++h) {
            const qreal top = y + (h - 1) * hourHeight;
            // The hour captions are bound to the fields H1 to H8 of Prefers, hence the same on
            // every card; only the M and S labels change from card to card.
            FieldText *label = cells::field(m_card, s("H%1_%2").arg(day).arg(h),
                                            {dayWidth, top, hourWidth, hourHeight},
                                            s("H%1").arg(h), &d.Prefers, 6);
            Q_UNUSED(label);
            // Created empty and found again by name at print time. Wrapping is off because a row
            // is only 6 high and has room for a single line.
            cells::heading(m_card, s("M%1_%2").arg(day).arg(h),
                           {dayWidth + hourWidth, top, textWidth, hourHeight}, {}, 6)
                ->setWordWrap(false);
            cells::heading(m_card, s("S%1_%2").arg(day).arg(h),
                           {dayWidth + hourWidth + textWidth, top, textWidth, hourHeight}, {}, 6)
                ->setWordWrap(false);
        }
        y += dayHeight;
    }
    // The callback keeps a pointer to this object, which therefore has to stay in place for as
    // long as the page can print.
    m_card->beforePrint = [this](bool &print) { cardBeforePrint(print); };
}

TTemps1::~TTemps1()
{
    // An exception that leaves a destructor ends the program, so the close goes through
    // runQuietly.
    db::runQuietly([&] {
        cards.close();
    });
}

int TTemps1::blankCards(int count)
{
    // The count is completed to a multiple of four: 5 cards give 5 % 4 = 1 and so 3 blanks, 8
    // cards give none.
    const int r = count % 4;
    return r == 0 ? 0 : 4 - r;
}

void TTemps1::fill()
{
    TData1 &d = *Data1;
    // The card table is about to be deleted and created again, so it must not be open here.
    cards.close();
    {
        db::Transaction transaction(d.Data);
        recreate(d.Data, tableOf(m_kind));
        recreate(d.Data, s("XTmp3"));
        switch (m_kind) {
        case Kind::Teachers: fillTeachers(); break;
        case Kind::Classes: fillClasses(); break;
        default: fillRooms(); break;
        }
        // Reached only when the cards and all their day rows are written; an exception on the way
        // skips the commit as well as the reading and opening below.
        transaction.commit();
    }
    // The texts are taken into memory now, so printing no longer reads XTmp3, which the next
    // document of any kind recreates.
    readDays();
    if (m_kind == Kind::Teachers) {
        // Subject by subject, highest code first (the subjects' index "MM"), as inserted.
        cards.setIndexFieldNames(s("N"));
    }
    cards.open();
}

void TTemps1::fillTeachers()
{
    TData1 &d = *Data1;
    db::Database &data = d.Data;
    // An older data folder may lack the subjects' descending index: make it rather than print
    // nothing.
    const db::TableDef def = data.tableDef(s("Matieres"));
    bool hasIndex = false;
    for (const db::IndexDef &index : def.indexes)
        hasIndex = hasIndex || index.name.compare(s("MM"), Qt::CaseInsensitive) == 0;
    if (!hasIndex) {
        db::IndexDef mm;
        mm.name = s("MM");
        mm.fields = {s("NumMat")};
        mm.descending = true;
        data.addIndex(s("Matieres"), mm);
    }
    // Order is a reserved word in SQL, hence the quotes around the field name. The descending
    // codes give the order in which the cards are numbered.
    db::Query subjects(&data, s("SELECT NumMat FROM Matieres WHERE \"Order\" <= 1 "
                                "ORDER BY NumMat DESC"));
    subjects.open();
    QList<qint64> codes;
    for (subjects.first(); !subjects.eof(); subjects.next())
        codes << subjects.field(0).asInteger();
    const qint64 teachers = data.scalar(s("SELECT COUNT(*) FROM personns WHERE Nature = 1"))
                                .toLongLong();
    const QString insert = s("INSERT INTO servs1 (Nummat, N, Mat, Nom, Prenom) "
                             "VALUES (:nummat, :n, :mat, :nom, :prenom)");
    int n = 0;
    const qint64 first = codes.isEmpty() ? 0 : codes.first();
    // The blanks take the first values of N and so come before the real cards. Their Mat is
    // negative and differs from blank to blank: with a first code of 12 they get -13, -14 and -15.
    // cardBeforePrint knows them by the sign.
    for (int b = 1; b <= blankCards(int(teachers)); ++b)
        data.execSql(insert, {{s("nummat"), first}, {s("n"), ++n}, {s("mat"), -first - b},
                              {s("nom"), QVariant()}, {s("prenom"), QVariant()}});
    for (qint64 code : codes) {
        db::Query staff(&data, s("SELECT Mat, Nom, Prenom FROM personns WHERE Nature = 1 "
                                 "AND Nummat = :code ORDER BY NCL DESC, Mat DESC"));
        // Within a subject the staff follow in descending NCL, then descending Mat; n runs on
        // across the subjects, so N alone restores the whole order.
        staff.setParam(s("code"), code);
        staff.open();
        for (staff.first(); !staff.eof(); staff.next())
            data.execSql(insert, {{s("nummat"), code}, {s("n"), ++n},
                                  {s("mat"), staff.field(0).value()},
                                  {s("nom"), staff.field(1).value()},
                                  {s("prenom"), staff.field(2).value()}});
    }
    // The same key is called Mat in servs1 and ProfMat in both the view and XTmp3, which is why
    // the field names are passed separately.
    fillDays(s("ProfMat"), d.XTmp2, {s("ProfMat")}, s("ProfMat"), {s("Mat")});
}

void TTemps1::fillClasses()
{
    TData1 &d = *Data1;
    db::Database &data = d.Data;
    const qint64 count = data.scalar(s("SELECT COUNT(*) FROM Classes")).toLongLong();
    const QString insert = s("INSERT INTO servs2 (N, Niv, Numclass, Groupe, Class, TOTAL) "
                             "VALUES (:n, :niv, :numclass, 0, :class, :total)");
    int n = 0;
    const int blanks = blankCards(int(count));
    for (int b = 0; b < blanks; ++b) {
        // One blank card is (-1, 1); two or three go 255, 254, 253 down.
        const int niv = blanks == 1 ? -1 : 255 - b;
        // The number is the level negated, so two blanks become (255, -255) and (254, -254), each
        // with a key of its own for its day rows.
        const int numclass = blanks == 1 ? 1 : -(255 - b);
        data.execSql(insert, {{s("n"), ++n}, {s("niv"), niv}, {s("numclass"), numclass},
                              {s("class"), QVariant()}, {s("total"), QVariant()}});
    }
    db::Table &classes = d.classes3;
    // The table is shared with other code and may already be open; in that case it is refreshed so
    // that the cards show the current rows. It is left open either way.
    const bool wasOpen = classes.isActive();
    classes.setIndexFieldNames(s("Niv;Numclass"));
    if (!wasOpen)
        classes.open();
    else
        classes.refresh();
    // Walked backwards along Niv;Numclass: the highest level and number get the lowest N after the
    // blanks.
    for (classes.last(); !classes.bof(); classes.prior()) {
        data.execSql(insert, {{s("n"), ++n}, {s("niv"), classes.field(s("Niv")).value()},
                              {s("numclass"), classes.field(s("Numclass")).value()},
                              {s("class"), classes.field(s("Class")).asString()},
                              {s("total"), classes.field(s("TOTAL")).value()}});
        // The first record has just been copied, so the walk ends here without asking for a row
        // before it.
        if (classes.recNo() == 1)
            break;
    }
    fillDays(s("Niv;Numclass"), d.XTmp1, {s("Niv"), s("Numclass")}, s("NIv;NumClass"),
             {s("Niv"), s("Numclass")});
}

void TTemps1::fillRooms()
{
    TData1 &d = *Data1;
    db::Database &data = d.Data;
    db::Table &rooms = d.salles;
    rooms.setFilter(m_kind == Kind::OrdinaryRooms
                        ? s("type='درس' or type='عادية'")
                        : s("type<>'درس' and type<>'عادية'"));
    rooms.setFiltered(true);
    if (!rooms.isActive())
        rooms.open();
    const QString insert = s("INSERT INTO servs3 (N, NumSall, tp) VALUES (:n, :sall, :tp)");
    int n = 0;
    // Blank rooms are numbered "-1", "-2" and so on, and tp 0 tells cardBeforePrint to leave their
    // titles empty.
    for (int b = 1; b <= blankCards(rooms.recordCount()); ++b)
        data.execSql(insert, {{s("n"), ++n}, {s("sall"), QString::number(-b)}, {s("tp"), 0}});
    // A room's card shows its number (tp 1).
    QStringList numbers;
    // Prepending turns the order round: rooms read as 1, 2, 3 become cards 3, 2, 1.
    for (rooms.first(); !rooms.eof(); rooms.next())
        numbers.prepend(rooms.field(s("Numsall")).asString());
    for (const QString &number : numbers)
        data.execSql(insert, {{s("n"), ++n}, {s("sall"), number}, {s("tp"), 1}});
    // The room table is shared, and cardBeforePrint looks up the room's Service in it later, so
    // the filter must not outlive the fill.
    rooms.setFilter(QString());
    fillDays(s("NumSall"), d.XTmp3, {s("Numsall")}, s("NumSall"), {s("NumSall")});
}

// viewKeys, cardKey and cardFields name the same key parts in the view, in XTmp3 and in the card
// table. They must agree in number and order, since the parts are paired by position as :k0, :k1.
void TTemps1::fillDays(const QString &key, db::Dataset &view, const QStringList &viewKeys,
                       const QString &cardKey, const QStringList &cardFields)
{
    Q_UNUSED(key);
    db::Database &data = Data1->Data;
    db::Table cardRows(&data, tableOf(m_kind));
    cardRows.open();
    const QStringList dayFields = cardKey.split(QLatin1Char(';'));
    // The day rows of every card.
    QString columns = dayFields.join(s(", "));
    QString values;
    for (int i = 0; i < dayFields.size(); ++i)
        values += s(", :k%1").arg(i);
    // For classes this gives "INSERT INTO XTmp3 (J, NIv, NumClass) VALUES (:j, :k0, :k1)". The
    // text columns are left out and are filled by the updates below.
    const QString insertDay = s("INSERT INTO XTmp3 (J, %1) VALUES (:j%2)").arg(columns, values);
    QSet<QString> cardKeys;
    for (cardRows.first(); !cardRows.eof(); cardRows.next()) {
        QVariantMap params;
        QStringList parts;
        for (int i = 0; i < cardFields.size(); ++i) {
            params.insert(s("k%1").arg(i), cardRows.field(cardFields[i]).value());
            parts << cardRows.field(cardFields[i]).asString();
        }
        cardKeys.insert(parts.join(QLatin1Char(';')));
        // The five rows must exist before the slots are read, because the texts are stored by
        // UPDATE, which does nothing when no row matches. Blank cards get their rows too.
        for (int j = 2; j <= 6; ++j) {
            params.insert(s("j"), j);
            data.execSql(insertDay, params);
        }
    }
    // Every slot of the view, without its master: the two texts of its hour.
    db::DataSource *master = view.masterSource();
    const QString masterFields = view.masterFields();
    view.close();
    // With its master attached the view would show only the slots of the current master row;
    // detached, one pass covers every card. Master and fields were kept above to be put back on
    // both ways out.
    view.setMasterSource(nullptr);
    view.setFilter(QString());
    const bool teacherView = m_kind == Kind::Teachers;
    const bool classView = m_kind == Kind::Classes;
    // The M column is the middle one of the card and S the last: teacher and subject for a class,
    // subject or activity and class for the other kinds. This has to match the headings set in the
    // constructor.
    const QString mField = classView ? s("Prof") : s("Matiere");
    const QString sField = classView ? s("Matiere") : s("Class");
    try {
        view.open();
        QString where;
        // Each part starts with AND because it follows the J condition in the UPDATE.
        for (int i = 0; i < dayFields.size(); ++i)
            where += s(" AND %1 = :k%2").arg(dayFields[i]).arg(i);
        for (view.first(); !view.eof(); view.next()) {
            QStringList parts;
            QVariantMap params;
            for (int i = 0; i < viewKeys.size(); ++i) {
                parts << view.field(viewKeys[i]).asString();
                params.insert(s("k%1").arg(i), view.field(viewKeys[i]).value());
            }
            // Slots whose teacher, class or room has no card are passed over, as there is no day
            // row to take them.
            if (!cardKeys.contains(parts.join(QLatin1Char(';'))))
                continue;
            const qint64 j = view.field(s("J")).asInteger();
            const qint64 h = view.field(s("H")).asInteger();
            // Only days and hours that have a row and a column in XTmp3 go on; the hour becomes
            // part of a column name in the statement below.
            if (j < 2 || j > 6 || h < 1 || h > 11)
                continue;
            // Hours 1 to 8 name the columns as they are, and 9 is padded: hour 9 goes to M09 and
            // S09, hour 10 to M10 and S10. The cards themselves show only the first eight.
            const QString suffix = h <= 8 ? QString::number(h) : s("%1").arg(h, 2, 10, QChar('0'));
            params.insert(s("j"), j);
            params.insert(s("m"), view.field(mField).asString());
            params.insert(s("s"), view.field(sField).asString());
            // If two rows of the view fall on the same key, day and hour, the later one overwrites
            // the texts of the earlier.
            data.execSql(s("UPDATE XTmp3 SET M%1 = :m, S%1 = :s WHERE J = :j%2")
                             .arg(suffix, where),
                         params);
        }
    } catch (...) {
        // The view is shared, so its master is restored before the exception goes on to fill(),
        // where it prevents the commit.
        view.close();
        view.setMasterSource(master, masterFields);
        throw;
    }
    Q_UNUSED(teacherView);
    view.close();
    view.setMasterSource(master, masterFields);
}

// Must give the very string that readDays builds from XTmp3, for example "2;3" for level 2 and
// class 3; a difference in form would print the card with an empty grid.
QString TTemps1::cardKeyOf(db::Dataset &row) const
{
    switch (m_kind) {
    case Kind::Teachers: return row.field(s("Mat")).asString();
    case Kind::Classes:
        return row.field(s("Niv")).asString() + s(";") + row.field(s("Numclass")).asString();
    default: return row.field(s("NumSall")).asString();
    }
}

void TTemps1::readDays()
{
    m_days.clear();
    db::Table days(&Data1->Data, s("XTmp3"));
    days.open();
    for (days.first(); !days.eof(); days.next()) {
        QString key;
        switch (m_kind) {
        case Kind::Teachers: key = days.field(s("ProfMat")).asString(); break;
        case Kind::Classes:
            key = days.field(s("NIv")).asString() + s(";") + days.field(s("NumClass")).asString();
            break;
        default: key = days.field(s("NumSall")).asString(); break;
        }
        QStringList texts;
        // All M texts come first, then all S texts: hour 3 is found at index 2 for M and at 8 + 2
        // = 10 for S.
        for (const char *prefix : {"M", "S"})
            for (int h = 1; h <= hours; ++h)
                texts << days.field(s(prefix) + QString::number(h)).asString();
        m_days[key].insert(int(days.field(s("J")).asInteger()), texts);
    }
}

void TTemps1::cardBeforePrint(bool &print)
{
    // The flag is left untouched, so blank cards are printed too and keep their place in the row
    // of four.
    Q_UNUSED(print);
    TData1 &d = *Data1;
    QString first;
    QString second;
    switch (m_kind) {
    case Kind::Teachers:
        // Blank teacher cards carry a negative Mat; both titles then stay empty instead of showing
        // the code's subject.
        if (cards.field(s("Mat")).asInteger() >= 0) {
            first = cards.field(s("Nom")).asString() + s(" ") + cards.field(s("Prenom")).asString();
            const QVariant name = d.Matieres3.lookup(s("NumMat"), {cards.field(s("Nummat")).value()},
                                                     s("NomAr"));
            second = name.toString();
        }
        break;
    case Kind::Classes:
        first = cards.field(s("Class")).asString();
        second = cards.field(s("TOTAL")).asString();
        break;
    default:
        if (cards.field(s("tp")).asInteger() == 1) {
            first = cards.field(s("NumSall")).asString();
            second = d.salles.lookup(s("Numsall"), {first}, s("Service")).toString();
        }
        break;
    }
    page.setText(s("QRLabelTitle1"), first);
    page.setText(s("QRLabelTitle2"), second);
    // A key without day rows gives an empty hash here, not an error.
    const QHash<int, QStringList> days = m_days.value(cardKeyOf(cards));
    for (int day = 2; day <= 6; ++day) {
        const QStringList texts = days.value(day);
        for (int h = 1; h <= hours; ++h) {
            // value() returns an empty text when the day or the index is missing. Every label is
            // written for every card, since otherwise the texts of the card before would remain.
            page.setText(s("M%1_%2").arg(day).arg(h), texts.value(h - 1));
            page.setText(s("S%1_%2").arg(day).arg(h), texts.value(hours + h - 1));
        }
    }
}

void TTemps1::preview()
{
    page.preview();
}
