#pragma once
// The journal of a running section: everything needed to go on with it after the program was
// killed, the machine lost power or the student was logged out. Plain logic between the record and
// the journal's values; the history store keeps it (HistoryStore::writeJournal).

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

struct SharedRecord;

struct SectionJournal {
    int testkind = 3;
    int testnumber = 1;
    int skilllevel = 1;
    int timepercent = 100;
    int qnum = 1;          // the question on screen
    double ability = 30;
    int bankoffset = 0;
    int pacenum = 1;
    int pacetenths = 0;
    int hidecount = 0;     // the clock hidden
    double elapsed = 0;    // seconds of running time: what the clock had counted
    std::optional<int> chosen;  // the answer chosen on screen, not yet confirmed
    struct Answer {        // a confirmed answer
        int askedindex = 0;
        int yourans = 0;
        int answerstamp = 0;
        int qseconds = 0;
        int tminutes = 0;
        int tseconds = 0;
        double tpratio = 0;
    };
    std::vector<Answer> answers;  // positions 1 .. qnum - 1
    QDateTime written;            // UTC
};

// The journal of the section the record runs, at clock reading `now` (its elapsed time is the
// clock's: the time a pause or the help held it is not counted).
SectionJournal journalOf(const SharedRecord& m, double now, const QDateTime& utcNow);

// The seconds left of the section the journal stands for.
int secondsLeft(const SectionJournal& j);

// Puts a journalled section back into a record prepared by startProgram for its test, ready to
// run on from `now`: level and time allowed, answers, times, ability and tier, the pace and the
// clock. A journal holding a value no section can produce changes nothing and says which in
// `error`.
bool resumeSection(SharedRecord& m, const SectionJournal& j, double now, QString* error);
