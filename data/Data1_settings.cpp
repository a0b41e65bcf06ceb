// The one-row settings records, the print date, the holidays, and the school-year label.
#include "data/Data1.h"

void TData1::setUpSettings()
{
    table(Societe, QStringLiteral("Societe"), QStringLiteral("societe"));
    calculated(Societe, {QStringLiteral("annee:A12")});
    Societe.onCalcFields = [this](db::Dataset &dataSet) { SocieteCalcFields(dataSet); };

    table(Prefers, QStringLiteral("Prefers"), QStringLiteral("Prefers"));
    Prefers.onCalcFields = [this](db::Dataset &dataSet) { PrefersCalcFields(dataSet); };

    // The print date lives in the working folder, outside the school database.
    table(IMP, QStringLiteral("IMP"), QStringLiteral("IMP"));
    IMP.setDatabase(nullptr);
    IMP.setFiltered(false);
    // The start stamps it with the time as well; the pages print the day alone.
    IMP.field(QStringLiteral("DateImp")).displayFormat = QStringLiteral("dd/mm/yyyy");

    table(Conges, QStringLiteral("Conges"), QStringLiteral("Conges"));
    Conges.setFiltered(false);
    table(Mat, QStringLiteral("Mat"), QStringLiteral("Mat"));
    Mat.setFiltered(false);
}

void TData1::SocieteCalcFields(db::Dataset &dataSet)
{
    // The second calendar year of the school year comes first: 2024-2023.
    dataSet.field(QStringLiteral("annee"))
        .setValue(dataSet.field(QStringLiteral("Ann2")).displayText() + QLatin1Char('-')
                  + dataSet.field(QStringLiteral("Ann1")).displayText());
}

void TData1::PrefersCalcFields(db::Dataset &)
{
}
