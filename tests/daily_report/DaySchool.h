#pragma once

#include "tests/daily_report/DailyReportTest.h"

#include <QStringList>

// The school of the worked example, seen on Monday 14 October 2024.
//
// Levels 1 to 3 ("1 متوسط" …; no level 4). Level 1 has classes 1 to 17, level 2 classes 1
// and 2, level 3 none.
//
// Pupils (regime 2 = half-board), and their absences:
//   p1  1.م.1   day    10/10 to 20/10                          absent, 5 days
//   p2  1.م.1   half   14/10 only, hours 1-4; first notice on 14/10   absent, "4 سا"
//   p3  1.م.2   half   12/10 to 16/10 and 14/10 (all hours); notices 1st then 2nd on 14/10
//                                                                  absent once, 3 days
//   p4  1.م.2   day    from 9/10, still running                     absent, 6 days
//   p5  1.م.17  day    14/10 to 15/10, all hours                    absent, "1 يوم"
//   p6  1.م.3   half   1/10 to 13/10                                present
//   p7  1.م.3   day    from 15/10                                   present
//   p8  1.م.1   day    none                                         present
//   e1  1.م.1   day    admitted 14/10 (valid)                       enrolled
//   e2  1.م.1   half   admitted 15/10 (valid)                       not yet enrolled
//   e3  1.م.1   day    admitted 20/10 (not valid)                   enrolled
//   q1  2.م.1   half   from 14/10, still running, all hours          absent, "1 يوم"
//   q2  2.م.2   day    none                                         present
//   r1  3 (no class)  half  none                                    present
//   an absence of a pupil who is no longer in the school           not counted
// Departures: level 1 day pupil left 14/10 (not enrolled), level 1 half-boarder left 16/10
// (enrolled), level 2 day pupil left 20/10 (enrolled), each valid.
//
// Level 1: 11 pupils today, enrolled 11 - 1 + 1 = 11 (half-board 4 - 1 + 1 = 4); absent 5
// (half 2); present 6 (half 2). Classes: 1.م.1 2, 1.م.2 2, 1.م.17 1.
// Level 2: enrolled 2 + 1 = 3 (half 1); absent 1 (half 1); present 2 (half 0).
// Level 3: enrolled 1 (half 1); absent 0; present 1 (half 1).
// Totals: enrolled 15, absent 6, present 9; half-board 6, 3, 3.
//
// Teachers (5): t1 away 13/10 to 15/10 (whole day: Monday's hours 1 "1.م.1", 3 an activity
// "نشاط", 5 "2.م.2"; a slot of subject 2000 at hour 2 is no lesson); t2 away on 14/10 hour 2
// only (hours 1 "1.م.3" and 2 "1.م.4" on Monday, 2 "1.م.9" on Tuesday): "1.م.4"; t3 late
// 10 minutes on 14/10 at hour 3 ("2.م.1") and the day before; t4 away 10/10 to 20/10 and
// again from 14/10 (one line), late on 14/10 at hour 4 ("1.م.5"); t5 away from 15/10.
// Absent 3 (t1, t2, t4), late 2 (t3, t4), present 2.
// Educational assistants (functions 11 to 13): a1 away in the morning of 14/10, a2 away since
// 1/10 still running and again on 14/10, a3 back on 13/10; a clerk (function 1) away too.
// Absent 2 of 3.
struct DaySchool
{
    explicit DaySchool(testsupport::School &school);

    QString p1, p2, p3, p4, p5, p6, p7, p8, e1, e2, e3, q1, q2, r1;
    int t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
    int a1 = 0, a2 = 0, a3 = 0, clerk = 0;
    // The subject name of the teachers (subject 10).
    QString subject;
};
