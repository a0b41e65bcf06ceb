/*
 * Binds the common school list window to the Lycees table and lays it out.
 */
#include "shell/Lycees1.h"

#include "data/Data1.h"

#include <QVBoxLayout>

TLycees1::TLycees1(QWidget *parent)
    : shell::SchoolListWindow("Lycees1", "قائمة الثانويات", &Data1->Lycees, &Data1->S_Lycees,
                              "Lycees", parent)
{
    addList(new QVBoxLayout(this));
    resize(520, 420);
}
