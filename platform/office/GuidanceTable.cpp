/*
 * Builds the field layout of one Paradox table: names, types and sizes in a fixed order.
 * guidanceTableFields calls buildGuidanceFields on first use and hands out the same list
 * afterwards. The order matters, because ParadoxWriter lays out the record and takes a row's
 * values by position. The 108 fields take 1535 bytes per record, within the writer's limits of 255
 * fields and 4000 bytes.
 */
#include "platform/office/Paradox.h"

namespace office {

namespace {

QList<ParadoxField> buildGuidanceFields()
{
    using T = ParadoxType;
    // The size counts for Alpha; the other types have a fixed storage size, so they carry 0.
    QList<ParadoxField> fields{
        {QStringLiteral("Code_E"), T::Alpha, 12},    {QStringLiteral("Code_L"), T::Alpha, 6},
        {QStringLiteral("NOM"), T::Alpha, 30},       {QStringLiteral("PRENOM"), T::Alpha, 30},
        {QStringLiteral("Adresse"), T::Alpha, 35},   {QStringLiteral("Sexe"), T::Alpha, 1},
        {QStringLiteral("Date_nais"), T::Date, 0},   {QStringLiteral("Class"), T::Long, 0},
        {QStringLiteral("Lieu_nais"), T::Alpha, 20}, {QStringLiteral("Code_etab"), T::Alpha, 8},
        {QStringLiteral("Double"), T::Alpha, 7},     {QStringLiteral("V1"), T::Alpha, 20},
        {QStringLiteral("V2"), T::Short, 0},         {QStringLiteral("V3"), T::Alpha, 20},
    };
    const auto number = [&](const QString &name) { fields.append({name, T::Number, 0}); };
    // Both ends are included: ("N", 1, 16) adds N1 to N16.
    const auto numbers = [&](const QString &prefix, int first, int last) {
        for (int i = first; i <= last; ++i)
            number(prefix + QString::number(i));
    };
    // Subject averages: runs of N fields with an Na field between them.
    numbers(QStringLiteral("N"), 1, 16);
    number(QStringLiteral("Na1"));
    numbers(QStringLiteral("N"), 17, 31);
    // {2, 32, 34} adds Na2, then N32, N33 and N34.
    const int runs[][3] = {{2, 32, 34}, {3, 35, 37}, {4, 38, 40}, {5, 41, 43}, {6, 44, 46}};
    for (const auto &run : runs) {
        number(QStringLiteral("Na%1").arg(run[0]));
        numbers(QStringLiteral("N"), run[1], run[2]);
    }
    number(QStringLiteral("Na7"));
    numbers(QStringLiteral("Ex"), 1, 13);
    fields.append({QStringLiteral("Nom francais"), T::Alpha, 30});
    fields.append({QStringLiteral("Prof_p"), T::Alpha, 30});
    fields.append({QStringLiteral("Prof_m"), T::Alpha, 30});
    fields.append({QStringLiteral("Nbf_m"), T::Short, 0});
    fields.append({QStringLiteral("Nbf_f"), T::Short, 0});
    fields.append({QStringLiteral("Rotba"), T::Short, 0});
    for (const char *name : {"M_ad1", "M_l1", "M_l2", "M_s1", "M_s2", "M_a", "M_e", "M_ad", "Vide"})
        number(QString::fromLatin1(name));
    for (const char *name : {"Afect_prof", "Afect_prof2", "Afect_cosp", "Afect_final"})
        fields.append({QString::fromLatin1(name), T::Alpha, 30});
    for (int i = 1; i <= 4; ++i)
        fields.append({QStringLiteral("Text%1").arg(i), T::Alpha, 120});
    number(QStringLiteral("Nz"));
    numbers(QStringLiteral("Nz"), 1, 3);
    number(QStringLiteral("Exz"));
    return fields;
}

} // namespace

const QList<ParadoxField> &guidanceTableFields()
{
    // Built once, even when several threads make the first call; the reference stays valid until
    // the program destroys its statics.
    static const QList<ParadoxField> fields = buildGuidanceFields();
    return fields;
}

} // namespace office
