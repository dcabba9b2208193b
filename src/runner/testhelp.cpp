/*
 * Builds the test screen's help text and the closing message from fixed paragraphs. Each help text
 * is a list of Items joined by compose, which appends the record's parabreak after each paragraph
 * as many times as the item says. One separator follows a heading and two end a topic. The kind
 * profile's gmat() flag chooses which of the two help texts is built and which support address the
 * farewell names. Paragraphs shared by both texts are char arrays wrapped by s() where used. The
 * timing paragraph takes a note on this section's own length when the student chose another share
 * of the standard time.
 */
#include "testhelp.h"

#include "state/maker.h"
#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <initializer_list>

namespace {

// A paragraph and the number of separators after it.
struct Item {
    // Appended as is; compose puts nothing between items but the separators.
    QString text;
    // Separators appended after the text. With 0, nothing follows, as for the last item of each
    // help text.
    int breaks;
};

// Concatenates the items in list order. The separator is whatever m.parabreak holds when the help
// is built; loadTestScreen sets it to CR LF only for reading kinds.
QString compose(std::initializer_list<Item> items, const QString& pb)
{
    QString out;
    for (const Item& it : items) {
        out += it.text;
        for (int b = 0; b < it.breaks; ++b)
            out += pb;
    }
    return out;
}

// Latin-1 conversion: each byte becomes one character, so only Latin-1 text may pass through here.
QString s(const char* text) { return QString::fromLatin1(text); }
// A straight double quote, joined around the quoted pace readings in the first help text.
const QString dq = QStringLiteral("\"");

// Ends without a full stop, because each help text adds its own closing clause.
const char howToAnswer[] =
    "Click a circle to fill it in; click another circle to change your answer. Double-click the NEXT "
    "QUESTION button to finalize your answer. You cannot go back to earlier questions, and you cannot "
    "skip a question without answering it";

// Shared pacing paragraphs. brake covers the first third and quickly the last. normalPace is
// appended after a sentence, hence its leading blank.
const char brake[] =
    "The Velomark goes slowly here because these questions are valuable. Use it as a brake, especially for the "
    "first 5 questions, and double-check your work before you answer.";
const char normalPace[] =
    " Be careful, but less cautious than earlier. If you are far ahead of the pace by question #13, you may "
    "have taken too little care at the beginning.";
const char quickly[] =
    "The Velomark goes quickly because the questions have little value. Move rapidly and guess more frequently "
    "if you are behind.";
// Starts with a blank and a lower-case word because it continues a sentence that ends with a
// quoted reading.
const char assignedTime[] =
    " you have spent 1.5 times the assigned time on that question. This tells you at once whether to stay with "
    "a question or move on, since there is no going back.";

// The timing paragraph gives the standard lengths; a student who chose more time is told this
// section's own.
QString extendedTimeNote(const SharedRecord& m)
{
    // At 100 % the note is empty, and the timing paragraph reads as written.
    if (m.timepercent == 100)
        return QString();
    // Whole minutes when the length divides evenly, else minutes and seconds. For example, 2835
    // seconds is 47 × 60 + 15, giving "47 minutes 15 seconds".
    const int seconds = sectionSeconds(m.testkind, m.timepercent);
    const QString length = seconds % 60 == 0 ? s("%1 minutes").arg(seconds / 60)
                                             : s("%1 minutes %2 seconds").arg(seconds / 60).arg(seconds % 60);
    // The standard length is the same sectionSeconds call at 100 %, cut to whole minutes by
    // integer division. The "% of" after %1 is not a placeholder, since no digit follows the
    // percent sign.
    return s(" You chose %1 % of the standard time: this section runs %2 instead of %3 minutes.")
        .arg(m.timepercent)
        .arg(length)
        .arg(sectionSeconds(m.testkind, 100) / 60);
}

// Paragraph order and separator counts make the layout: headings take one separator, topic ends
// two, and the last item none. The time-share note is joined to the end of the timing paragraph.
QString greHelp(const SharedRecord& m)
{
    const QString& pb = m.parabreak;
    return compose(
        {
            {s("GRE Instructions"), 1},
            {s("HOW TO ANSWER QUESTIONS"), 1},
            {s(howToAnswer) + s(", just as on the GRE CAT."), 2},
            {s("TIMING"), 1},
            {s("You have 45 minutes for the Quantitative (Math) section, 30 minutes for the Verbal section and 60 "
               "minutes for the Analytical section. On test day the clock does not show seconds until the final "
               "five minutes.") +
                 extendedTimeNote(m),
             2},
            {s("(Quantitative) MATH HELP"), 1},
            {s("Quantitative Comparison questions consist of a question and two answers in two columns: (A) and "
               "(B). ") +
                 s("Choose A if the quantity in column A is greater, B if the quantity in column B is greater, C if "
                   "the two quantities are equal, and D if the relationship cannot be determined from the "
                   "information given."),
             2},
            {s("(GRE-Verbal) VERBAL HELP"), 1},
            {s("ANTONYMS consist of a single word followed by a colon and five answer choices. Pick the choice "
               "that is most nearly opposite in meaning: for HOT, the answer would be COLD."),
             1},
            {s("ANALOGIES consist of two words separated by a colon. Find the answer choice whose two words have "
               "the same relationship: CLOCK : TIME is analogous to SPEEDOMETER : SPEED."),
             1},
            {s("SENTENCE COMPLETION consists of a sentence with underlined or bracketed spaces. You must pick the "
               "most appropriate word (or words) to fit into the sentence. "),
             1},
            {s("READING COMPREHENSION consists of a passage followed by several questions on it; the passage "
               "stays beside each of its questions. Answer from what the passage states or implies, not from what "
               "you know of its subject: read it once with care, then go back to the lines each question "
               "points to."),
             2},
            {s("(GRE-Analytical) ANALYTICAL HELP"), 1},
            {s("ANALYTICAL REASONING questions come in sets: a short description of a situation and the conditions "
               "that govern it, followed by several questions. The conditions stay beside each question of the "
               "set. Sketch a diagram or a table on scratch paper, note what each condition rules out, and treat a "
               "condition that a question adds as holding for that question only."),
             1},
            {s("LOGICAL REASONING questions each give a short argument and ask for its assumption, for what would "
               "strengthen or weaken it, or for what follows from it. Find the conclusion and the evidence first: "
               "the right answer bears on the step between them."),
             2},
            {s("HOW THE TEST VELOMARK WORKS"), 1},
            {s("The Test Velomark is %1's patent-pending training system for the awkward pacing of the GRE CAT.")
                 .arg(s(makerName)),
             1},
            {s("The Test Velomark sets a pace from the skill level you chose (High: 85+ percentile, Medium: "
               "between 50 and 84 percentile, Low: less than 50 percentile) and during the test displays a "
               "number, such as ") +
                 dq + s("12.0.") + dq +
                 s(" That means you should be about on question 12. It teaches you the unusual pacing of the GRE "
                   "CAT; read more on the Velomark page of our GRE site, %1.")
                     .arg(s(makerGreVelomarkPage)),
             1},
            {s("The GRE adapts to you: better answers bring harder questions, worse answers easier ones.") +
                 s(" Very difficult questions are therefore a sign that you are doing well."),
             2},
            {s("FINISHING THE TEST ON TIME"), 1},
            {s("Following the pace lets you finish every question before time expires (unfinished questions are "
               "penalized) without being so far ahead that you waste 10 to 20 minutes on the last question. "
               "Remember that you cannot go back to earlier questions."),
             2},
            {s("ACCELERATING PROPERLY"), 1},
            {s("The first questions count much more than the later ones, so the proper pattern is to go slowly at "
               "the beginning and faster at the end."),
             1},
            {s("Questions (first 1/3)"), 1},
            {s(brake), 1},
            {s("Questions (second 1/3)"), 1},
            {s("The Velomark speeds up here to a ") + dq + s("normal") + dq + s(" pace") + s("." ) + s(normalPace), 1},
            {s("Questions (final 1/3)"), 1},
            {s(quickly), 2},
            {s("KNOWING WHEN TO CALL IT QUITS"), 1},
            {s("If you look at the Velomark when during a question and it shows (question) ") + dq + s("10.0,") +
                 dq + s(" and a few minutes later it shows ") + dq + s("11.5,") + dq + s(assignedTime),
             2},
            {s("USING THE TEST VELOMARK"), 1},
            {s("For tests other than these practice tests, a watch with the Velomark built in is available; see "
               "%1.")
                 .arg(s(makerGrePage)),
             0},
        },
        pb);
}

// Built like the other help text, with each of the five answer meanings as its own paragraph.
// Quotes are single quotes written into the strings, not dq.
QString gmatHelp(const SharedRecord& m)
{
    const QString& pb = m.parabreak;
    return compose(
        {
            {s("GMAT Instructions"), 1},
            {s("HOW TO ANSWER QUESTIONS"), 1},
            {s(howToAnswer) + s("; that is how the GMAT CAT works."), 2},
            {s("TIMING"), 1},
            {s("You have 75 minutes to complete the Quantitative (Math) section and 75 minutes to complete the "
               "Verbal section.") +
                 extendedTimeNote(m),
             2},
            {s("(QUANTITATIVE) MATH HELP"), 1},
            {s("DATA SUFFICIENCY questions consist of a question and two statements, labelled (1) and (2). Decide "
               "whether the data given in the statements are sufficient to answer the question. Five choices "
               "follow:"),
             1},
            {s("A) Statement (1) ALONE is sufficient, but statement (2) alone is not sufficient to answer the "
               "question asked;"),
             1},
            {s("B) Statement (2) ALONE is sufficient, but statement (1) alone is not sufficient to answer the "
               "question asked;"),
             1},
            {s("C) Statements (1) and (2) TAKEN TOGETHER are sufficient to answer the question, even though "
               "EITHER statement BY ITSELF is NOT sufficient."),
             1},
            {s("D) Either statement BY ITSELF is sufficient to answer the question."), 1},
            {s("E) Statements (1) and (2) TAKEN TOGETHER are NOT sufficient to answer the question, meaning that "
               "further information would be needed to answer the question."),
             1},
            {s("GRAMMAR QUESTIONS (on the Verbal Section)"), 1},
            {s("Correct the grammatical error found between the <...> symbols. Answer (A) always is the same as "
               "the given selection, meaning that there is no error in the selection."),
             2},
            {s("HOW THE GMAT VELOMARK WORKS"), 1},
            {s("The GMAT Velomark is %1's pacing training system. It sets a pace from the skill level you chose "
               "(High: 85+ percentile, Medium: between 50 and 84 percentile, Low: less than 50 percentile) and "
               "displays a number such as '12.0.', meaning that you should be about on question 12 to finish on "
               "time.")
                 .arg(s(makerName)),
             2},
            {s("ACCELERATING PROPERLY"), 1},
            {s("You will learn the proper acceleration pattern so that you spend the most effort on the questions "
               "that count the most and the least effort on the questions that count the least."),
             1},
            {s("Questions # 1-11"), 1},
            {s(brake), 1},
            {s("Question #12-24"), 1},
            {s("The Velomark speeds up here to a 'normal' pace.") + s(normalPace), 1},
            {s("Question #25-end"), 1},
            {s(quickly), 2},
            {s("KNOWING WHEN TO CALL IT QUITS"), 1},
            {s("If you look at the Velomark during a question and it shows (question) '10.0' and a few minutes "
               "later it shows '11.5',") +
                 s(assignedTime),
             2},
            {s("USING THE GMAT VELOMARK"), 1},
            {s("For other tests you can buy or rent the GMAT Velomark watch; see %1.").arg(s(makerVelomarkPage)), 0},
        },
        pb);
}

}  // namespace

// The closing message for either family of tests. %1 appears twice and takes the same name both
// times, and the support address follows the same gmat() flag.
QString farewellText(int testkind)
{
    const bool gmat = profileOf(testkind).gmat();
    // All four arguments go through one multi-argument arg() call, so text put in for %1 is not
    // scanned again for %2 to %4.
    return s("We hope you have found our free %1 MATH section useful. If you have any questions, write to us at "
             "%2. %3 offers 5 complete %1 CAT tests in its online prep course; see %4.")
        .arg(gmat ? s("GMAT") : s("GRE"), s(gmat ? makerGmatSupport : makerGreSupport), s(makerName),
             s(makerSite));
}

// Built anew from the record at each call, so the separator and the time-share note reflect the
// record at that moment.
QString testHelpText(const SharedRecord& m)
{
    return profileOf(m.testkind).gmat() ? gmatHelp(m) : greHelp(m);
}
