/*
 * Chooses the A3 sheet and leaves the rest to the base form.
 */
#include "orientation/SC_Etat99111.h"

TSC_Etat99111::TSC_Etat99111()
    : orientation::candidates::Form(orientation::candidates::Sheet::A3)
{
}
