#pragma once

#include "data/schema/Schema.h"

#include <initializer_list>

// Helpers of the layout files: a table is written as one line per group of fields.
namespace schema::detail {

enum IndexFlag { Plain = 0, Unique = 1, Desc = 2, CaseSensitive = 4 };

struct Index
{
    const char *name;
    const char *fields; // "Niv;NumClass;Nom"
    int flags = Plain;
};

// fields: "Mat A7, Ordre I, H{1-8} L, Consclass{1-4}emeT{1-3} D" with the type codes
// A<size>, S, I, N, D, L, + (auto-increment), M (memo), F (formatted memo), G, B; a numeric
// field's default follows its code ("Coof{1-3} S=1").
// A name with {a-b} stands for one field per number, the first brace varying slowest.
// key: the primary key's fields, or "" when the table has none.
Layout define(const char *name, Home home, const char *key, const char *fields,
              std::initializer_list<Index> indexes = {});

QList<Layout> settingsLayouts();
QList<Layout> structureLayouts();
QList<Layout> codeLayouts();
QList<Layout> pupilLayouts();
QList<Layout> gradeLayouts();
QList<Layout> orientationLayouts();
QList<Layout> staffLayouts();
QList<Layout> workLayouts();

} // namespace schema::detail
