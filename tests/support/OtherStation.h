#pragma once

// Another workstation on the same school, and a leave it makes refuse.
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/UserInput.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// Another workstation stores `value` in `field` of the row of `table` whose `keyFields` hold
// `key` (a list for several fields), through its own connection.
inline void storeElsewhere(db::Database &station, const QString &table, const QString &keyFields,
                           const QVariant &key, const QString &field, const QVariant &value)
{
    db::Table other(&station, table);
    other.open();
    const QVariantList keys =
        key.typeId() == QMetaType::QVariantList ? key.toList() : QVariantList{key};
    ASSERT_TRUE(other.locate(keyFields, keys));
    other.edit();
    other.field(field).setValue(value);
    other.post();
}

// The window left by `leave` over another workstation's change: told once, in a message of
// kind `told`, that the change was not stored; that text.
inline QString leaveRefusedOnce(ui::Request::Kind told, const std::function<void()> &leave)
{
    ui::ScriptedInteraction script;
    if (told == ui::Request::Kind::Error)
        script.answerError();
    else
        script.answerMessage();
    leave();
    settle();
    EXPECT_EQ(script.remaining(), 0);
    const QStringList said = script.texts(told);
    EXPECT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
    const QString text = said.value(0);
    EXPECT_TRUE(text.contains(QStringLiteral("قام جهاز آخر بتعديل هذا السجل")))
        << text.toStdString();
    return text;
}

// The window left by `leave` with nothing to say: true when nothing was asked or told.
inline bool leftUnsaid(const std::function<void()> &leave)
{
    ui::ScriptedInteraction quiet;
    leave();
    settle();
    return quiet.requests().isEmpty();
}

} // namespace testsupport
