#pragma once

#include "UiTest.h"

#include "platform/db/Db.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/WorkDir.h"

#include <QKeyEvent>

#include <memory>

// A pupils table and a subjects table in a temporary data folder, with a data source over the
// pupils as the forms bind them.
class DataTest : public UiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Types text into a widget key by key, as a user would.
    static void type(QWidget *widget, const QString &text);
    static void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The stored value of a pupil, read back from the table file.
    QVariant stored(const QString &mat, const QString &field);

    std::unique_ptr<testsupport::WorkDir> work;
    std::unique_ptr<db::Database> school;
    std::unique_ptr<db::Table> eleves;
    std::unique_ptr<db::Table> matieres;
    std::unique_ptr<db::DataSource> source;
    std::unique_ptr<db::DataSource> matieresSource;
};
