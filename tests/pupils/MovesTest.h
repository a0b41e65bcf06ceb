#pragma once

#include "PupilsTest.h"

#include "platform/ui/DbLookupComboBox.h"
#include "shell/Main1_commands.h"

#include <QDate>

// A school of year 2024-2025 with two classes in each of the four levels, for the admissions
// and departures registers. Today is 20 November 2024 unless a test says otherwise.
// The regime boxes of a window (lookups on the regime names): each one's items and the text
// it shows.
inline QList<QPair<QStringList, QString>> regimeBoxes(QWidget &window)
{
    QList<QPair<QStringList, QString>> boxes;
    for (ui::DbLookupComboBox *box : window.findChildren<ui::DbLookupComboBox *>()) {
        if (box->listSource() != &Data1->S_Status)
            continue;
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        boxes.append({items, box->currentText()});
    }
    return boxes;
}

class MovesTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        for (int niv = 1; niv <= 4; ++niv) {
            school->addLevel(niv, 2);
            school->addClass(niv, 1);
            school->addClass(niv, 2);
        }
        shell::setToday(QDate(2024, 11, 20));
    }

    void TearDown() override
    {
        shell::setToday(QDate());
        PupilsTest::TearDown();
    }

    void pupil(const QString &mat, int niv, int numClass, int num, int ordre,
               const testsupport::Row &more = {})
    {
        testsupport::Row row{{"Mat", mat}, {"Niv", niv},   {"NumClass", numClass},
                             {"Num", num}, {"Ordre", ordre}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        school->addPupil(row);
    }

    // Another workstation's failure in the middle of a write: the statement that touches
    // the table so fails, whatever came before it in the same operation.
    void failOn(const char *when, const char *table, const char *condition = "1")
    {
        school->database().execSql(
            QStringLiteral("create trigger injected %1 on %2 when %3 begin "
                           "select raise(abort, 'injected failure'); end")
                .arg(QLatin1String(when), QLatin1String(table), QLatin1String(condition)));
    }

    QVariant value(const char *table, const char *field, const testsupport::Row &where)
    {
        return school->value(QString::fromUtf8(table), QString::fromUtf8(field), where);
    }
};
