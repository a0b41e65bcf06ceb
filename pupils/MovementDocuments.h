#pragma once

// The documents of one admission (the data module's current Entrees row) or one departure
// (the current Sorties row), as the admissions and departures windows print them: the register
// is filtered to the pupil ("Mat='…'") for the preview, then given back its filter and put
// back on the pupil printed.
namespace pupils {

enum class Movement { Admission, Departure };

// "بطاقة التحويل": the transfer card, the copy of the movement.
void printTransferCard(Movement movement);
// "تعهد بالتسجيل" (admissions).
void printRegistrationCommitment();
// "شهادة الإنتقال" (departures).
void printTransferCertificate();
// "إعلان عن تسجيل" / "إعلان عن شطب": with the assignments of the pupil's class, linked to the
// record for the preview and back to the classes afterwards.
void printMovementNotice(Movement movement);
// "وثيقة الدخول" / "وثيقة الخروج".
void printMovementDocument(Movement movement);

} // namespace pupils
