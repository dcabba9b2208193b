/*
 * Builds the texts shown before and about a section: the load and Instructions texts, the Velomark
 * page, a short GRE text, the buying text and the intro title. Each text is a list of paragraphs
 * that joinParagraphs joins with the shared record's parabreak. The public functions pick the GMAT
 * or the GRE family through profileOf(m.testkind).gmat(). gmatText and greText take a Variant, so
 * the load and Instructions texts share their common paragraphs and differ only where the variant
 * chooses.
 */
#include "introtexts.h"

#include "maker.h"
#include "numtext.h"
#include "sharedrecord.h"
#include "testkinds.h"

namespace {

// joinParagraphs puts a break only between items, so an empty item between two paragraphs gives
// two breaks in a row, that is, a blank paragraph. Two empties in a row give two blank paragraphs.
const QString empty;  // an empty paragraph

// Every literal here is plain ASCII, so reading each byte as a Latin-1 character yields the text
// unchanged.
QString s(const char* text) { return QString::fromLatin1(text); }

// The single %1 is filled by answeringLoadOf. Any other percent sign followed by a digit would be
// taken as a placeholder too.
const char answeringLoad[] =
    "To choose an answer, click the circle next to it. To change your answer, click a different circle. "
    "To finalize your answer, double-click the NEXT QUESTION button. You cannot go back to earlier "
    "questions, and you cannot skip a question without answering it; that is how the %1 works.";

// The answering paragraph of the load text, naming the exam the section belongs to.
QString answeringLoadOf(const char* exam)
{
    // arg replaces the lowest-numbered placeholder, %1. For example, "GRE CAT" makes the last
    // sentence end "that is how the GRE CAT works."
    return QString::fromLatin1(answeringLoad).arg(QLatin1String(exam));
}

// This paragraph ends with a colon because gmatText appends the five choices right after it, each
// as its own paragraph.
const char dataSufficiency[] =
    "DATA SUFFICIENCY questions consist of a question and two statements, labeled (1) and (2). You must "
    "decide whether the data given in the statements are sufficient to answer the question. Every data "
    "sufficiency question has the same five answer choices:";

// The letters A to E are written into the texts, so this order must match the answer circles'
// order.
const QStringList dataSufficiencyChoices = {
    s("A) Statement (1) ALONE is sufficient, but statement (2) alone is not sufficient to answer the question asked;"),
    s("B) Statement (2) ALONE is sufficient, but statement (1) alone is not sufficient to answer the question asked;"),
    s("C) Statements (1) and (2) TAKEN TOGETHER are sufficient to answer the question, even though NEITHER "
      "statement BY ITSELF is sufficient."),
    s("D) Either statement BY ITSELF is sufficient to answer the question."),
    s("E) Statements (1) and (2) TAKEN TOGETHER are NOT sufficient to answer the question, meaning that further "
      "information would be needed to answer the question."),
};

// Used only by gmatText, in both variants.
const char grammarHelp[] =
    "Correct the grammatical error found between the <...> symbols. Answer (A) always is the same as the "
    "given selection, meaning that there is no error in the selection.";

// The lead and comparisonRule are joined with a space by greText into a single paragraph.
const char comparisonLead[] =
    "Quantitative Comparison questions consist of a question and two answers in two columns: (A) and (B).";
const char comparisonRule[] =
    "Choose A if the quantity in column A is greater, B if the quantity in column B is greater, C if the "
    "two quantities are equal, and D if the relationship cannot be determined from the information given.";

// Used unchanged by greText in both variants.
const char analogyHelp[] =
    "ANALOGIES consist of two words separated by a colon. Find the answer pair whose two words have the "
    "same relationship as the two words in the question. For example, CLOCK : TIME is analogous to "
    "SPEEDOMETER : SPEED, since each instrument measures the thing named after it.";

// The load text and the "Instructions" text of a family differ in a few paragraphs only.
enum class Variant { Load, Instructions };

// The load variant gives 18 paragraphs: 9 opening items, the 5 choices, 3 for the grammar heading
// and the grammar help. The Instructions variant gives 16 because its grammar heading has no blank
// lines before it. The two variants also word the answering and timing paragraphs differently.
QString gmatText(const QString& pb, Variant v)
{
    const bool load = v == Variant::Load;
    QStringList items = {
        s("GMAT Instructions"), s("HOW TO ANSWER QUESTIONS"),
        load ? answeringLoadOf("GMAT")
             : s("Click to fill in circles. To change your answer, click a different circle. To finalize your "
                 "answer, double-click the NEXT QUESTION button. You cannot go back to earlier questions, and you "
                 "cannot skip a question without answering it; that is how the GMAT CAT works."),
        empty, s("TIMING"),
        load ? s("You have 75 minutes to complete the Quantitative (Math) Section and 75 minutes to complete the "
                 "Verbal section. Note: the clock on test day will not show seconds until the final five minutes.")
             : s("You have 75 minutes to complete the Quantitative (Math) Section and 75 minutes to complete the "
                 "Verbal section. The clock on test day will not show seconds until the last five minutes."),
        empty, s("(QUANTITATIVE) MATH HELP"), s(dataSufficiency)};
    // Appending a QStringList adds each choice as a separate item, so each gets its own paragraph
    // break.
    items += dataSufficiencyChoices;
    // In the load variant, two blank paragraphs set the grammar heading apart. The Instructions
    // variant puts its heading straight after choice E.
    if (load)
        items += {empty, empty, s("GRAMMAR QUESTIONS: (on the verbal section)")};
    else
        items += s("GRAMMAR QUESTIONS (Verbal section):");
    items += s(grammarHelp);
    return joinParagraphs(items, pb);
}

// The timing paragraph is the same in both variants. The variants differ in the answering
// paragraph, in how the antonym example quotes HOT, and in whether sentence completion mentions
// bracketed spaces. The last paragraph keeps a trailing space.
QString greText(const QString& pb, Variant v)
{
    const bool load = v == Variant::Load;
    return joinParagraphs(
        {s("GRE Instructions"), s("HOW TO ANSWER QUESTIONS"),
         load ? answeringLoadOf("GRE CAT")
              : s("Click to fill in circles. To change your answer, click a different circle. To finalize your "
                  "answer, double-click the NEXT QUESTION button. You cannot go back to earlier questions, and "
                  "you cannot skip a question without answering it, just as on the GRE CAT."),
         empty, s("TIMING"),
         s("You have 45 minutes to complete the Quantitative (Math) section, 30 minutes to complete the "
           "Verbal section, and 60 minutes to complete the Analytical section. Note: the clock on test day "
           "will not show seconds until the final five minutes."),
         empty, s("(Quantitative) MATH HELP"), s(comparisonLead) + QLatin1Char(' ') + s(comparisonRule), empty,
         s("(GRE-Verbal) VERBAL HELP"),
         s("ANTONYMS consist of a single word and then 5 choices. All QUESTIONS WITH ONE WORD FOLLOWED BY A "
           "COLON ARE ANTONYMS. For example, ") +
             (load ? s("\"HOT:\" would be followed by five answer choices.")
                   : s("'HOT:' would be followed by 5 answer choices.")) +
             s(" The opposite of HOT is COLD."),
         s(analogyHelp),
         load ? s("SENTENCE COMPLETION consists of a sentence with underlined or bracketed spaces. You must pick "
                  "the most appropriate word (or words) to fit into the sentence. ")
              : s("SENTENCE COMPLETION consists of a sentence with underlined spaces. You must pick the most "
                  "appropriate word (or words) to fit into the sentence. ")},
        pb);
}

}  // namespace

// Because the break goes only between items, an empty list gives an empty string and a one-item
// list returns that item as it is. A caller that wants a closing break must add it itself, as
// shortGreText does.
QString joinParagraphs(const QStringList& items, const QString& parabreak)
{
    return items.join(parabreak);
}

// The number's text from str is placed between the kind's titleHead and titleTail with no
// separator added, so any spacing must come from the head and tail themselves.
QString introTitle(int testkind, int testnumber)
{
    const KindProfile& kind = profileOf(testkind);
    return s(kind.titleHead) + str(testnumber) + s(kind.titleTail);
}

// The record's testkind only chooses the family; the text itself depends on nothing else but
// parabreak.
QString longLoadText(const SharedRecord& m)
{
    return profileOf(m.testkind).gmat() ? gmatText(m.parabreak, Variant::Load) : greText(m.parabreak, Variant::Load);
}

// Never consults testkind, so it gives the GRE text even for a GMAT kind. Unlike the family texts,
// it has no blank paragraph before TIMING. The appended parabreak makes the text end with a break,
// so whatever follows starts a new paragraph.
QString shortGreText(const SharedRecord& m)
{
    return joinParagraphs(
               {s("GRE Instructions"), s("HOW TO ANSWER QUESTIONS"),
                s("To choose an answer, click the circle next to it. To change your answer, click a different "
                  "circle. To finalize your answer, double-click the continue button. As on the GRE CAT, you "
                  "cannot go back to earlier questions, and you cannot skip a question without answering it."),
                s("TIMING"),
                s("You have 45 minutes to complete the Quantitative (Math) Section, 30 minutes to complete the "
                  "Verbal section, and 60 minutes to complete the Analytical.")},
               m.parabreak) +
           m.parabreak;
}

// Same family choice as longLoadText, but with the Instructions wording.
QString instructionsText(const SharedRecord& m)
{
    return profileOf(m.testkind).gmat() ? gmatText(m.parabreak, Variant::Instructions)
                              : greText(m.parabreak, Variant::Instructions);
}

// A single paragraph list serves both families, and the gmat flag picks each alternate heading,
// example and hint.
QString velomarkText(const SharedRecord& m)
{
    const bool gmat = profileOf(m.testkind).gmat();
    const QString exam = gmat ? s("GMAT") : s("GRE");
    QStringList items;
    // A multi-argument arg fills %1, %2 and %3 in one pass. A percent sign inside makerName or the
    // page text is therefore not substituted again.
    items << (gmat ? s("HOW THE GMAT VELOMARK WORKS") : s("HOW THE TEST VELOMARK WORKS"))
          << s("The Test Velomark is %1's proprietary, patent-pending training system, made for the awkward "
               "pacing of the %2 CAT.").arg(s(makerName), exam)
          << s("The Test Velomark sets a pace from the skill level you enter (High: 85+ percentile, Medium: "
               "between 50 and 84, Low: under 50) and shows a number such as %1, meaning that you should be "
               "about on question 12. It teaches you the unusual pacing of the %2 CAT. The Velomark page at "
               "%3 gives more information.")
                 .arg(gmat ? s("\"12.2\" on top with the time remaining below") : s("\"12.0\""), exam,
                      s(makerVelomarkPage));
    const QString adapts = s("The %1 adapts to you: the better you answer, the harder the questions become, and "
                             "the reverse; the test cannot be set to hard or easy.")
                               .arg(exam);
    const QString difficult = s("Very difficult questions are therefore a sign that you are doing well.");
    // GMAT shows the adaptivity and the difficulty sentences as two paragraphs; GRE joins them
    // with a space into one.
    if (gmat)
        items << adapts << difficult;
    else
        items << adapts + QLatin1Char(' ') + difficult;
    // Each heading follows an empty item, which puts a blank paragraph before it.
    items << empty << s("FINISHING THE TEST ON TIME")
          << s("The Velomark leads you to finish every question before time runs out, since unfinished "
               "questions are heavily penalized, without finishing so early that you waste 10 to 20 minutes on "
               "the last question. Remember that you cannot go back to earlier questions.")
          << empty << s("ACCELERATING PROPERLY")
          << s("You will learn to spend the most effort on the questions that count the most. The first "
               "questions count much more than the later ones, so the pace is slow at the beginning and "
               "quicker at the end.")
          << (gmat ? s("Questions # 1-11") : s("Questions 1 through 9 on the GRE Math: (first 1/3 of questions)"))
          << s("The Velomark goes slowly here because these questions are valuable. Use it as a brake, above all "
               "for the first 5 questions, and double-check your work before you answer.")
          << (gmat ? s("Question #12-24") : s("Questions 10 through 18 on the GRE Math: (second 1/3 of questions)"))
          << s("The Velomark speeds up here to a \"normal\" pace. Be careful, but less cautious than before. If "
               "you are far ahead of the pace by question 13, you may have taken too little care with the "
               "early questions.")
          << (gmat ? s("Question #25-end") : s("Questions 19 through 28 on the GRE Math: (third 1/3 of questions)"))
          << s("The Velomark goes quickly because the questions have little value. Move rapidly and guess more "
               "frequently if you are behind.")
          << empty << s("KNOWING WHEN TO CALL IT QUITS")
          << (gmat ? s("Suppose the Velomark shows \"10.0\" when you begin a question and, a few minutes later, "
                       "\"11.5\": you have then spent 1.5 times the assigned time on that question. This helps "
                       "you decide whether to stay with a question or move on, since you can never go back.")
                   : s("Suppose the Velomark shows \"10\" when you begin a question and later shows \"11.5\": "
                       "you have then spent 1.5 times the suggested time on that question. This helps you decide "
                       "whether to stay with a question or move on, since you can never go back."))
          << empty << (gmat ? s("USING THE GMAT VELOMARK") : s("USING THE TEST VELOMARK"))
          << (gmat ? s("For other tests you can buy or rent a watch with the Velomark built in; see the Velomark "
                       "page at %1.").arg(s(makerVelomarkPage))
                   : s("For tests other than these practice tests, you can use a watch with the Velomark built "
                       "in; see the GRE Velomark page at %1.").arg(s(makerGreVelomarkPage)))
          << empty << s("HINTS FOR USE:")
          << (gmat ? s("1. The Test Velomark is a training wheel; with practice, you should only need to refer to "
                       "the velomark about once every 10 minutes or during a question that you are bogged down on.")
                   : s("1. The Test Velomark is a training wheel; with practice, you should only need to refer to "
                       "the watch about once every 10 minutes or else during a question that you are bogged down "
                       "on."))
          << s("2. If you are stuck on a question and deciding if you should move on or not, remember that some "
               "questions will respond to brute time investment and others %1")
                 .arg(gmat ? s("will not.") : s("do not."))
          << s("3. Try to stay within 1-3 questions of the Velomark.");
    // The list ends with the hint about staying within 1-3 questions, so no break follows the
    // text.
    return joinParagraphs(items, m.parabreak);
}

// The record only supplies the paragraph break, so both families get the same text. The page names
// are joined with + rather than arg, so percent signs in them stay as they are.
QString howToBuyText(const SharedRecord& m)
{
    return joinParagraphs({s("There are two options:"), s("Option #1: you may purchase the 5 tests alone for $19"),
                           s("Option #2: Complete Prep Package $29 includes 5 tests, online prep guide and online "
                             "guide to the essay section."),
                           s("To purchase go to ") + s(makerGmatPage),
                           s("(To buy or rent the GMAT Velomark, goto ") + s(makerVelomarkPage) + s(" )")},
                          m.parabreak);
}
