/*
 * Builds a full test's score report from the history's attempts and renders it in words, as two
 * HTML tables and as plain text. scoreReportOf fills one ReportSection per kind, in
 * FullTestSequence::kinds order, from the first matching attempt. It restores each such attempt
 * into a fresh record to find the weakest question type as the answer page counts it. The text and
 * HTML functions only read the finished report.
 */
#include "scorereport.h"

#include "fulltestsequence.h"
#include "history/historystore.h"
#include "results/answerpage.h"
#include "results/breakdown.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "state/testkinds.h"

ScoreReport scoreReportOf(int testnumber, int timepercent, const std::vector<Attempt>& attempts)
{
    ScoreReport r;
    r.testnumber = testnumber;
    r.timepercent = timepercent;
    for (int k = 0; k < FullTestSequence::sectionCount; ++k) {
        ReportSection& s = r.sections[k];
        s.testkind = FullTestSequence::kinds[k];
        // Set before the search, so a section not taken still carries its allowance at the
        // report's time allowed.
        s.timeAllowed = sectionSeconds(s.testkind, timepercent);
        // The first attempt of this kind and number, in the order given, is the one reported; the
        // break below skips any later match.
        for (const Attempt& a : attempts) {
            if (a.testkind != s.testkind || a.testnumber != testnumber)
                continue;
            s.taken = true;
            s.attemptId = a.id;
            s.score = shownScore(a.testkind, a.sectscore);
            s.percentile = a.percentile;
            s.qcount = a.qcount;
            s.answered = a.answered;
            s.correct = a.correct;
            s.timeUsed = a.timeused;
            // Replaced by the allowance the attempt itself ran at, which need not be the report's.
            s.timeAllowed = sectionSeconds(a.testkind, a.timepercent);
            s.interrupted = a.interrupted != 0;
            s.finished = a.finished;
            // The report's finish is the latest of its sections'; an invalid value gives way to
            // the first one found.
            if (!r.finished.isValid() || a.finished > r.finished)
                r.finished = a.finished;
            // The breakdown counts the answers as the answer page does: from the record the
            // attempt restores.
            SharedRecord m;
            // A fresh record started for this attempt's own test, as restoreAttempt requires a
            // record of the same kind and number.
            startProgram(m, BuildConfig{a.testkind, a.testnumber, 0, 1}, 19200);
            QString error;
            // An attempt refused by restoreAttempt still gives its scores and times; only its
            // weakest type stays empty.
            if (restoreAttempt(m, a, &error)) {
                const Breakdown b = breakdownOf(m);
                // With no weakest type the three weakest fields keep their empty and zero
                // defaults.
                if (const BreakdownLine* weakest = b.weakestType()) {
                    s.weakestType = weakest->name;
                    s.weakestRight = weakest->right;
                    s.weakestAsked = weakest->asked;
                }
            }
            break;
        }
    }
    return r;
}

QString timeAgainstText(int used, int allowed)
{
    const auto clock = [](int seconds) {
        // Minutes and two-digit seconds: 1540 seconds gives 25:40; minutes are not split into
        // hours, so 3700 gives 61:40.
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    };
    return QStringLiteral("%1 of %2").arg(clock(used), clock(allowed));
}

QString reportSectionText(const ReportSection& s)
{
    const QString name = sectionTitle(s.testkind);
    // A section not reached gets only its name, not a row of zero counts.
    if (!s.taken)
        return QStringLiteral("%1: not taken").arg(name);
    QString t = QStringLiteral("%1: score %2, percentile %3; %4 of %5 questions answered, %6 right; time used %7")
                    .arg(name)
                    .arg(s.score)
                    .arg(s.percentile)
                    .arg(s.answered)
                    .arg(s.qcount)
                    .arg(s.correct)
                    .arg(timeAgainstText(s.timeUsed, s.timeAllowed));
    // Added only when a weakest type was found, with its right and asked counts.
    if (!s.weakestType.isEmpty())
        t += QStringLiteral("; weakest type %1 (%2 of %3 right)").arg(s.weakestType).arg(s.weakestRight).arg(s.weakestAsked);
    // Said last, after the figures, for an attempt recorded as interrupted.
    if (s.interrupted)
        t += QStringLiteral("; ended after an interruption");
    return t;
}

namespace {

QString html(const QString& text)
{
    // Every text put into the report's HTML goes through here, so a title or date holding < or &
    // shows as typed.
    return text.toHtmlEscaped();
}

}  // namespace

QString scoreReportHtml(const ScoreReport& r, const QString& date)
{
    const auto cell = [](const QString& text, bool heading) {
        // A left-aligned cell, th for a heading and td otherwise, with its text escaped.
        return QStringLiteral("<%1 align='left'>%2</%1>").arg(heading ? QStringLiteral("th") : QStringLiteral("td"),
                                                             html(text));
    };
    QString h = QStringLiteral("<html><body><h2>SCORE REPORT</h2><p>%1, %2 (%3)</p>")
                    .arg(html(fullTestTitle(r.testnumber)), html(date), html(timeAllowanceName(r.timepercent)));
    h += QStringLiteral("<table border='1' cellspacing='0' cellpadding='4'><tr>");
    for (const char* heading : {"Section", "Test", "Date", "Score", "Percentile", "Right", "Wrong"})
        h += cell(QString::fromLatin1(heading), true);
    h += QStringLiteral("</tr>");
    for (const ReportSection& s : r.sections) {
        h += QStringLiteral("<tr>") + cell(sectionTitle(s.testkind), false) + cell(QString::number(r.testnumber), false);
        // Wrong is answered minus right, so questions left unanswered count in neither column.
        if (s.taken)
            h += cell(date, false) + cell(QString::number(s.score), false) + cell(QStringLiteral("%1%").arg(s.percentile), false) +
                 cell(QString::number(s.correct), false) + cell(QString::number(s.answered - s.correct), false);
        else
            h += QStringLiteral("<td colspan='5'>Not taken</td>");
        h += QStringLiteral("</tr>");
    }
    h += QStringLiteral("</table><p></p><table border='1' cellspacing='0' cellpadding='4'><tr>");
    for (const char* heading : {"Section", "Answered", "Time used", "Weakest type"})
        h += cell(QString::fromLatin1(heading), true);
    h += QStringLiteral("</tr>");
    for (const ReportSection& s : r.sections) {
        // The second table lists only the sections taken.
        if (!s.taken)
            continue;
        // A section without a weakest type shows a dash in that column.
        h += QStringLiteral("<tr>") + cell(sectionTitle(s.testkind), false) +
             cell(QStringLiteral("%1 of %2").arg(s.answered).arg(s.qcount), false) +
             cell(timeAgainstText(s.timeUsed, s.timeAllowed), false) +
             cell(s.weakestType.isEmpty() ? QStringLiteral("-")
                                          : QStringLiteral("%1 (%2 of %3 right)")
                                                .arg(s.weakestType)
                                                .arg(s.weakestRight)
                                                .arg(s.weakestAsked),
                  false) +
             QStringLiteral("</tr>");
    }
    h += QStringLiteral("</table></body></html>");
    return h;
}

QString scoreReportText(const ScoreReport& r, const QString& date)
{
    const QString crlf = QStringLiteral("\r\n");
    // The same heading as the HTML, left unescaped, since plain text takes the strings as they
    // are.
    QString t = QStringLiteral("SCORE REPORT") + crlf + QStringLiteral("%1, %2 (%3)")
                                                        .arg(fullTestTitle(r.testnumber), date,
                                                             timeAllowanceName(r.timepercent)) +
                crlf + crlf;
    // One line per section, each ended by CR LF, sections not taken included.
    for (const ReportSection& s : r.sections)
        t += reportSectionText(s) + crlf;
    return t;
}
