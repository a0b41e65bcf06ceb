#pragma once

// The class lists and the absence statement offered to the pupil file and the pupil print
// dialog: their report forms given, the pupil file's class-list button bound.
namespace pupils {

void giveClassListForms();

} // namespace pupils
