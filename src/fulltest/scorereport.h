#pragma once
// The score report of a full test: each section's score and percentile, questions answered and
// right, time used against time allowed and its weakest question type, from the attempts the
// history keeps of it. Plain logic; the score report screen shows it and prints it.

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

struct Attempt;

struct ReportSection {
    int testkind = 3;
    bool taken = false;    // a section not reached (the sitting ended before it) is not
    qint64 attemptId = 0;  // its attempt in the history: its answer page
    int score = 0;         // as the answer page shows it: 200-800
    int percentile = 0;
    int qcount = 0;
    int answered = 0;
    int correct = 0;
    int timeUsed = 0;     // seconds
    int timeAllowed = 0;  // seconds, at the time allowed
    bool interrupted = false;
    QString weakestType;  // the type with the lowest share right; empty when nothing was answered
    int weakestRight = 0, weakestAsked = 0;
    QDateTime finished;   // UTC
};

struct ScoreReport {
    int testnumber = 1;
    int timepercent = 100;
    std::array<ReportSection, 3> sections;  // Verbal, Math, Analytical
    QDateTime finished;                     // the last section's, UTC
};

// The report of a full test from its sections' attempts (with their answers), in any order; an
// attempt of a section the report does not have is left out, and so is one of another test.
ScoreReport scoreReportOf(int testnumber, int timepercent, const std::vector<Attempt>& attempts);

// "25:40 of 30:00"
QString timeAgainstText(int used, int allowed);
// One section's line in words, for a screen reader and the printed text.
QString reportSectionText(const ReportSection& s);
// The printed report, as rich text: the heading the review sheet prints (section, test, date,
// score, percentile, right, wrong) with a row for each section, then the times and weakest types.
QString scoreReportHtml(const ScoreReport& r, const QString& date);
// The same as plain text (CR LF breaks).
QString scoreReportText(const ScoreReport& r, const QString& date);
