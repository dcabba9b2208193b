/*
 * Runs practice as three pages drawn on one canvas: choosing questions, asking them one at a time,
 * and a summary. The constructor builds every control once, and load then adds the test kind's
 * type boxes and the tab order. begin fills the choice from the bank and the student's history.
 * updateMatch keeps the count and Start Practice in step with the boxes. startPractice hands the
 * offered items to a PracticeSession, which showQuestion, chooseAnswer, check and next step
 * through, with each checked answer written to the history; the summary follows the last one.
 * showPage decides which page's controls are visible, and ScreenKeys routes Escape, the answer
 * keys and Enter through keyPreview.
 */
#include "practicescreen.h"

#include "bank/bank.h"
#include "breakdownview.h"
#include "history/historystore.h"
#include "questionview.h"
#include "screenkeys.h"
#include "screenset.h"
#include "state/sharedrecord.h"
#include "ui/platform.h"
#include "ui/twips.h"
#include "ui/figureview.h"
#include "ui/widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {

const QString sansSerif = QStringLiteral("MS Sans Serif");

// A caption placed at its designed position (l, t, w, h). It is plain text that wraps and sits at
// the top left, so a long note such as noteLabel's grows down within its height.
QLabel* label(QWidget* parent, const char* name, const QString& caption, double l, double t, double w, double h,
              bool bold = false)
{
    auto* lb = new QLabel(caption, parent);
    lb->setObjectName(QLatin1String(name));
    lb->setTextFormat(Qt::PlainText);
    lb->setWordWrap(true);
    lb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widgets::setFont(lb, widgets::font(sansSerif, 8.25, bold));
    widgets::place(lb, l, t, w, h);
    widgets::fitText(lb);
    return lb;
}

// Used for both QCheckBox and QRadioButton, which take the same (caption, parent) arguments. Every
// choice is 300 units high, so rows stacked 330 apart leave 30 between them.
template <typename Button>
Button* choice(QWidget* parent, const char* name, const QString& caption, double l, double t, double w,
               const QString& group)
{
    auto* b = new Button(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleDescription(group);  // a screen reader says which choice the option belongs to
    widgets::setBack(b, widgets::lightGrey);
    widgets::setFont(b, widgets::font(sansSerif, 8.25));
    widgets::place(b, l, t, w, 300);
    widgets::fitText(b);
    return b;
}

// A push button with a face colour and a tooltip that names its key. The caption keeps the
// designed width, and the button is not widened to fit it.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, double l, double t, double w, double h,
                    quint32 face, const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    widgets::setFont(b, widgets::font(sansSerif, 8.25));
    widgets::setFace(b, face);
    // Captions that fit at every size: a button grown to its style's least width would stand over
    // its neighbour when small.
    widgets::place(b, l, t, w, h);
    // A click leaves the keyboard focus where it was, so that Enter keeps its meaning.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Text colours for the choice boxes. check marks the right answer and a wrong chosen one, and
// showQuestion resets every box to black.
constexpr quint32 green = 0x00008000, red = 0x000000C0, black = 0x00000000;

}  // namespace

// Builds all three pages up front. choosePage_, askPage_ and summaryPage_ list each page's own
// widgets for showPage. titleLabel and backButton are in both the choose and summary lists.
PracticeScreen::PracticeScreen(ScreenSet& screens) : ScaledScreen(designedWidth, designedHeight), screens_(screens)
{
    setObjectName(QStringLiteral("practiceScreen"));
    setWindowTitle(QStringLiteral("PRACTICE"));
    widgets::setBack(this, widgets::lightGrey);
    widgets::setFont(canvas(), widgets::font(sansSerif, 8.25));
    resize(twips::toPx(designedWidth), twips::toPx(designedHeight));

    // The choice.
    titleLabel = new QLabel(QStringLiteral("Practice"), canvas());
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setTextFormat(Qt::PlainText);
    widgets::setFont(titleLabel, widgets::font(QStringLiteral("Arial"), 17.25, true));
    widgets::place(titleLabel, 120, 0, 6855, 375);
    widgets::fitText(titleLabel);
    noteLabel = label(canvas(), "noteLabel", QString(), 120, 420, 9240, 1020);
    typesLabel = label(canvas(), "typesLabel", QStringLiteral("Question types"), 240, 1500, 4000, 255, true);
    levelsLabel = label(canvas(), "levelsLabel", QStringLiteral("Difficulty"), 4800, 1500, 4000, 255, true);
    // Level boxes stack below their heading from 1800, 330 apart: the third stands at 1800 + 2 ×
    // 330 = 2460.
    for (const QString& level : difficultyLevels()) {
        // choice named it "levelBox"; the name is made unique by appending the level's text.
        auto* box = choice<QCheckBox>(canvas(), "levelBox", level, 4920, 1800 + 330 * int(levelBoxes.size()), 3000,
                                      levelsLabel->text());
        box->setObjectName(QStringLiteral("levelBox") + level);
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, &PracticeScreen::updateMatch);
        levelBoxes.push_back(box);
    }
    scopeLabel = label(canvas(), "scopeLabel", QStringLiteral("Which questions"), 240, 3240, 4000, 255, true);
    const QString which = scopeLabel->text();
    allOption = choice<QRadioButton>(canvas(), "allOption", QStringLiteral("All of the test's questions"), 360, 3540,
                                     8700, which);
    missedOption = choice<QRadioButton>(canvas(), "missedOption",
                                        QStringLiteral("Only those I answered wrong and have not answered right since"),
                                        360, 3870, 8700, which);
    neverAskedOption = choice<QRadioButton>(
        canvas(), "neverAskedOption", QStringLiteral("Only those I have never been asked"), 360, 4200, 8700, which);
    scopeGroup = new QButtonGroup(this);
    // The ids are the PracticeScope values; matching casts checkedId back to PracticeScope.
    scopeGroup->addButton(allOption, int(PracticeScope::All));
    scopeGroup->addButton(missedOption, int(PracticeScope::Missed));
    scopeGroup->addButton(neverAskedOption, int(PracticeScope::NeverAsked));
    countLabel = label(canvas(), "countLabel", QStringLiteral("How many"), 240, 4620, 4000, 255, true);
    const QString many = countLabel->text();
    fiveOption = choice<QRadioButton>(canvas(), "fiveOption", QStringLiteral("5"), 360, 4920, 900, many);
    tenOption = choice<QRadioButton>(canvas(), "tenOption", QStringLiteral("10"), 1380, 4920, 900, many);
    twentyOption = choice<QRadioButton>(canvas(), "twentyOption", QStringLiteral("20"), 2400, 4920, 900, many);
    allMatchingOption =
        choice<QRadioButton>(canvas(), "allMatchingOption", QStringLiteral("All that match"), 3420, 4920, 2400, many);
    countGroup = new QButtonGroup(this);
    // The ids are the number of questions to ask. 0 stands for all that match, which matching
    // passes on as the count and updateMatch reads as "all of them".
    countGroup->addButton(fiveOption, 5);
    countGroup->addButton(tenOption, 10);
    countGroup->addButton(twentyOption, 20);
    countGroup->addButton(allMatchingOption, 0);
    matchLabel = label(canvas(), "matchLabel", QString(), 240, 5340, 9000, 495);
    startButton = button(canvas(), "startButton", QStringLiteral("Start Practice"), 240, 5940, 1815, 495, 0x0080FF80,
                         QStringLiteral("Ask the chosen questions one at a time (Enter)"));
    widgets::setFont(startButton, widgets::font(sansSerif, 8.25, true));
    backButton = button(canvas(), "backButton", QStringLiteral("Back"), 2520, 5940, 1815, 495, widgets::buttonFace,
                        QStringLiteral("Back to the introduction (Esc)"));
    // The type boxes are added to this list in load, because which types exist depends on the test
    // kind in the record.
    choosePage_ = {titleLabel,   noteLabel,         typesLabel, scopeLabel,  allOption,
                   missedOption, neverAskedOption,  countLabel, fiveOption,  tenOption,
                   twentyOption, allMatchingOption, matchLabel, startButton, backButton, levelsLabel};
    choosePage_.insert(choosePage_.end(), levelBoxes.begin(), levelBoxes.end());

    // The question, where the test screen has it; the result below the buttons.
    progressLabel = label(canvas(), "progressLabel", QString(), 1800, 120, 6420, 255);
    progressLabel->setWordWrap(false);
    progressLabel->setAccessibleDescription(QStringLiteral("Practice question"));
    question = new QuestionView(canvas());
    connect(question, &QuestionView::chosen, this, &PracticeScreen::chooseAnswer);
    checkButton = button(canvas(), "checkButton", QStringLiteral("Check"), 2040, 6120, 1215, 315, widgets::lightGrey,
                         QStringLiteral("See whether your answer is right, and why (Enter)"));
    nextButton = button(canvas(), "nextButton", QStringLiteral("Next Question"), 3480, 6120, 1215, 315,
                        widgets::lightGrey, QStringLiteral("Go on to the next question (Enter)"));
    quitButton = button(canvas(), "quitButton", QStringLiteral("Quit"), 4920, 6120, 1215, 315, widgets::lightGrey,
                        QStringLiteral("Stop practising and go back to the introduction (Esc)"));
    resultBox = questionTextBox(canvas(), "resultBox", 8.25, false, true);
    resultBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    resultBox->setAccessibleName(QStringLiteral("Result and explanation"));
    widgets::place(resultBox, 60, 6540, 9360, 1860);
    // Only the screen's own controls are listed here. The question view's controls are shown and
    // hidden separately in showPage.
    askPage_ = {progressLabel, checkButton, nextButton, quitButton, resultBox};

    // The summary.
    summaryLabel = label(canvas(), "summaryLabel", QString(), 120, 420, 9240, 495);
    breakdown = new BreakdownView(canvas());
    widgets::place(breakdown, 120, 960, 9240, 4800);
    againButton = button(canvas(), "againButton", QStringLiteral("Practise Again"), 240, 5940, 1815, 495, 0x0080FF80,
                         QStringLiteral("Choose other questions to practise (Enter)"));
    // The summary reuses titleLabel and backButton from the choice page, so switching between
    // those two pages never hides them.
    summaryPage_ = {titleLabel, summaryLabel, breakdown, againButton, backButton};

    // Enter presses the button that has the focus, or the page's own (see defaultButton).
    keys_ = new ScreenKeys(
        this, [this](QKeyEvent* event) { return keyPreview(event); }, [this] { return defaultButton(); },
        {startButton, backButton, checkButton, nextButton, quitButton, againButton});

    connect(startButton, &QPushButton::clicked, this, &PracticeScreen::startPractice);
    connect(backButton, &QPushButton::clicked, this, &PracticeScreen::quit);
    connect(quitButton, &QPushButton::clicked, this, &PracticeScreen::quit);
    connect(checkButton, &QPushButton::clicked, this, &PracticeScreen::check);
    connect(nextButton, &QPushButton::clicked, this, &PracticeScreen::next);
    connect(againButton, &QPushButton::clicked, this, &PracticeScreen::begin);
    connect(scopeGroup, &QButtonGroup::idToggled, this, &PracticeScreen::updateMatch);
    connect(countGroup, &QButtonGroup::idToggled, this, &PracticeScreen::updateMatch);
}

// keys_ is deleted explicitly here.
PracticeScreen::~PracticeScreen()
{
    delete keys_;
}

// Creates the type boxes from the record's test kind and sets the tab order. Each call creates and
// appends a new set of type boxes, so the tab order and watchAll here also cover only the controls
// that exist at that point.
void PracticeScreen::load()
{
    const SharedRecord& m = screens_.record();
    const QStringList types = typesOf(m.testkind);
    for (int i = 0; i < types.size(); ++i) {
        // Type boxes stack like the level boxes, but in the left column. Their names are numbered
        // from 1, so the first type is typeBox1 at 1800 and the second typeBox2 at 2130.
        auto* box = choice<QCheckBox>(canvas(), "typeBox", types[i], 360, 1800 + 330 * i, 4200, typesLabel->text());
        box->setObjectName(QStringLiteral("typeBox%1").arg(i + 1));
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, &PracticeScreen::updateMatch);
        typeBoxes.push_back(box);
        choosePage_.push_back(box);
    }
    // The designed tab order: the choice from the top, then its buttons; the question's circles,
    // Check, Next and Quit, then its texts; the summary's table, its chart and its buttons.
    std::vector<QWidget*> order(typeBoxes.begin(), typeBoxes.end());
    order.insert(order.end(), levelBoxes.begin(), levelBoxes.end());
    order.insert(order.end(), {allOption, missedOption, neverAskedOption, fiveOption, tenOption, twentyOption,
                               allMatchingOption, startButton, backButton});
    order.insert(order.end(), question->answerCircles.begin(), question->answerCircles.end());
    order.insert(order.end(), {checkButton, nextButton, quitButton, question->questionBox, question->secondQuestionBox,
                               question->passageBox, resultBox, againButton});
    // Chains each control to the one after it, so Tab walks the whole list in order across all
    // pages. Controls on hidden pages are skipped because they are hidden.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The screen previews every key, whichever control has the focus (see keyPreview).
    keys_->watchAll();
    showPage(Page::Choose);
}

// Prepares a fresh choice, whether practice has just opened or Practise Again was pressed. The
// tooltips name the screen Back and Quit return to. The bank and the question layout are reloaded,
// with loaded_ reset before loadTestScreen fills it. The marks are read again, so answers checked
// in the last round count.
void PracticeScreen::begin()
{
    SharedRecord& m = screens_.record();
    const QString back = screens_.practiceFromAnswerPage() ? QStringLiteral("the answer page")
                                                           : QStringLiteral("the introduction");
    backButton->setToolTip(QStringLiteral("Back to %1 (Esc)").arg(back));
    quitButton->setToolTip(QStringLiteral("Stop practising and go back to %1 (Esc)").arg(back));
    loadbank(m);
    loaded_ = QuestionLayout{};
    loadTestScreen(m, loaded_);
    bank_ = bankItems(m);
    QString error;
    // When reading fails, itemMarks puts the reason in error. The note then reports the failure
    // instead of the no-history remark, since the two messages are exclusive.
    marks_ = screens_.history()->itemMarks(m.testkind, m.testnumber, &error);
    QString note =
        QStringLiteral(
            "Questions of test %1 one at a time, as the test screen shows them, with no clock. Choose an answer (A to "
            "E) and press Check (or Enter) to see at once whether it is right and why; Next Question (or Enter) goes "
            "on. Every answer is kept in your history, never in your section scores.")
            .arg(m.testnumber);
    const bool noHistory = marks_.empty();
    if (!error.isEmpty())
        note += QStringLiteral(" Your history could not be read (%1): every question is offered.").arg(error);
    else if (noHistory)
        note += QStringLiteral(" You have not answered any question of this test yet: every question is offered.");
    widgets::setCaption(noteLabel, note);
    // If any answer in the history is wrong, the scope starts on Missed; otherwise it starts on
    // All.
    const bool anyMissed = std::any_of(marks_.begin(), marks_.end(), [](const ItemMark& i) { return !i.right; });
    (anyMissed ? missedOption : allOption)->setChecked(true);
    // The count is set to All that match only when nothing is checked yet, on the first begin.
    // Later rounds keep the student's last count.
    if (!countGroup->checkedButton())
        allMatchingOption->setChecked(true);
    showPage(Page::Choose);
    // Recounts for the defaults just set, which also enables or disables Start Practice. Focus
    // goes to the scope that was chosen.
    updateMatch();
    (anyMissed ? missedOption : allOption)->setFocus(Qt::OtherFocusReason);
}

// Collects the texts of the checked type and level boxes and passes them, with the scope and the
// marks, to practiceItems. count 0 asks for every match.
std::vector<PracticeItem> PracticeScreen::matching(int count) const
{
    QStringList types;
    for (const QCheckBox* box : typeBoxes)
        if (box->isChecked())
            types << box->text();
    QStringList levels;
    for (const QCheckBox* box : levelBoxes)
        if (box->isChecked())
            levels << box->text();
    return practiceItems(bank_, types, levels, static_cast<PracticeScope>(scopeGroup->checkedId()), marks_, count);
}

std::vector<PracticeItem> PracticeScreen::offered() const
{
    return matching(countGroup->checkedId());
}

// Compares how many questions will be asked (offered) with how many match (matching(0)). For
// example, 12 matches with 5 chosen gives "12 questions match your choice; 5 will be asked". With
// 20 chosen and 12 matching, asked equals matches, so the "all of them" text is used. Start
// Practice is enabled only when something would be asked.
void PracticeScreen::updateMatch()
{
    const int asked = static_cast<int>(offered().size());
    const int count = countGroup->checkedId();
    const int matches = static_cast<int>(matching(0).size());
    QString text;
    if (matches == 0)
        text = marks_.empty() && scopeGroup->checkedId() == int(PracticeScope::Missed)
                   ? QStringLiteral("No question matches your choice: you have not answered any yet.")
                   : QStringLiteral("No question matches your choice.");
    else if (count == 0 || asked == matches)
        text = matches == 1 ? QStringLiteral("One question matches your choice; it will be asked.")
                            : QStringLiteral("%1 questions match your choice; all of them will be asked.").arg(matches);
    else
        text = QStringLiteral(
                   "%1 questions match your choice; %2 will be asked, those you have not answered for "
                   "the longest time first.")
                   .arg(matches)
                   .arg(asked);
    widgets::setCaption(matchLabel, text);
    startButton->setEnabled(asked > 0);
}

// First hides every listed widget that is not on the new page, then shows the new page's widgets.
// Widgets shared by two pages are therefore never hidden in between.
void PracticeScreen::showPage(Page page)
{
    page_ = page;
    widgets::setBack(this, page == Page::Ask ? widgets::white : widgets::lightGrey);  // as the test screen
    const std::vector<QWidget*>& shown = page == Page::Choose ? choosePage_
                                         : page == Page::Ask  ? askPage_
                                                              : summaryPage_;
    for (const std::vector<QWidget*>* all : {&choosePage_, &askPage_, &summaryPage_})
        for (QWidget* w : *all)
            if (std::find(shown.begin(), shown.end(), w) == shown.end())
                w->hide();
    // The question's controls show only with a question; which of them, its layout says.
    QList<QWidget*> questionControls = {question->rectangleFigure, question->circleFigure,      question->figurePicture,
                                        question->passageBox,      question->secondQuestionBox, question->questionBox};
    // Each of the five answers, A to E, has a circle and a choice box.
    for (int c = 0; c < 5; ++c)
        questionControls << question->answerCircles[c] << question->choiceBoxes[c];
    for (QWidget* w : questionControls)
        w->setVisible(page == Page::Ask);
    for (QWidget* w : shown)
        w->show();
    keys_->showEnterTarget();
}

void PracticeScreen::startPractice()
{
    std::vector<PracticeItem> items = offered();
    // Clicking with nothing offered does nothing. updateMatch normally keeps the button disabled
    // in that case.
    if (items.empty())
        return;
    session_ = PracticeSession(std::move(items));
    // The Ask page is shown before the session starts and showQuestion lays out the first item.
    showPage(Page::Ask);
    session_.start(screens_.platform().now());
    showQuestion();
}

// Lays out the session's current item from the loaded layout. The button row takes the layout's
// left positions at a fixed top of 6120. showQuestion also undoes what check did: it re-enables
// the circles, turns the texts black, clears the result and re-enables Check.
void PracticeScreen::showQuestion()
{
    const SharedRecord& m = screens_.record();
    const PracticeItem& item = session_.item();
    const QuestionLayout s = itemLayout(m, loaded_, item.index);
    question->apply(s);
    QPushButton* row[3] = {checkButton, nextButton, quitButton};
    for (int b = 0; b < 3; ++b)
        widgets::place(row[b], s.buttonLeft[b], 6120, 1215, 315);
    question->clearCircles();
    for (int c = 0; c < 5; ++c) {
        question->answerCircles[c]->setEnabled(true);
        widgets::setFore(question->choiceBoxes[c], black);
    }
    widgets::setCaption(
        progressLabel,
        QStringLiteral("Practice %1 of %2: %3").arg(session_.number()).arg(session_.size()).arg(item.type));
    widgets::setText(resultBox, QString());
    checkButton->setEnabled(true);
    nextButton->setEnabled(false);
    // On the last item, say 5 of 5, the button reads Summary, because next will then show the
    // summary instead of another question.
    nextButton->setText(session_.number() == session_.size() ? QStringLiteral("Summary")
                                                             : QStringLiteral("Next Question"));
    // A screen reader reads the new question.
    // A comparison's stem and columns stand in the second box, over the hidden question box.
    (!question->questionBox->isHidden() ? static_cast<QWidget*>(question->questionBox) : question->secondQuestionBox)
        ->setFocus(Qt::OtherFocusReason);
    keys_->showEnterTarget();
}

// Receives 1 to 5 from the question view. After Check it is ignored, so a checked answer cannot be
// changed. The circle at answer - 1 is checked to match the choice.
void PracticeScreen::chooseAnswer(int answer)
{
    if (page_ != Page::Ask || session_.checked())
        return;
    question->answerCircles[answer - 1]->setChecked(true);
    session_.choose(answer);
}

// session_.check returns nothing while no answer is chosen. In that case the screen beeps and
// explains, and Check stays enabled. Otherwise the circles are locked and the right answer turns
// green. A different chosen answer turns red; when the chosen answer is right, only green applies.
// The answer is then recorded in the history with the current UTC time.
void PracticeScreen::check()
{
    if (page_ != Page::Ask || session_.checked())
        return;
    SharedRecord& m = screens_.record();
    Platform& platform = screens_.platform();
    const std::optional<PracticeResult> r = session_.check(m, platform.now());
    if (!r) {
        platform.beep();
        widgets::setText(resultBox, QStringLiteral("Choose an answer first: click its circle or press its letter (A "
                                                   "to E), then Check."));
        return;
    }
    for (int c = 0; c < 5; ++c) {
        question->answerCircles[c]->setEnabled(false);
        if (c + 1 == r->rightans)
            widgets::setFore(question->choiceBoxes[c], green);
        else if (c + 1 == r->yourans)
            widgets::setFore(question->choiceBoxes[c], red);
    }
    widgets::setText(resultBox, checkedText(m, *r));
    screens_.recordPractice(practiceAnswer(m, *r, platform.utcNow()));
    checkButton->setEnabled(false);
    nextButton->setEnabled(true);
    // The result is read out at once, and Enter goes on.
    resultBox->setFocus(Qt::OtherFocusReason);
    keys_->showEnterTarget();
}

// Only works after Check. session_.next returns false once the last item is done, and the summary
// follows.
void PracticeScreen::next()
{
    if (page_ != Page::Ask || !session_.checked())
        return;
    if (session_.next(screens_.platform().now()))
        showQuestion();
    else
        showSummary();
}

// The breakdown gets the current factor before it is shown. rescaled passes it only when the
// factor changes.
void PracticeScreen::showSummary()
{
    widgets::setCaption(summaryLabel, practiceSummary(session_.results()));
    breakdown->setBreakdown(session_.breakdown());
    breakdown->setFactor(factor());
    showPage(Page::Summary);
    againButton->setFocus(Qt::OtherFocusReason);
}

void PracticeScreen::quit()
{
    // Every checked answer is in the history already: nothing is lost. Back to the answer page or
    // the introduction, whichever opened practice.
    hide();
    screens_.leavePractice();
}

// The breakdown is the one control here that needs the factor passed to it.
void PracticeScreen::rescaled()
{
    breakdown->setFactor(factor());
}

// Enter's target follows the page. On the Ask page it is Check until the answer is checked, then
// Next. The final return covers a page_ value outside the three cases.
QPushButton* PracticeScreen::defaultButton() const
{
    switch (page_) {
        case Page::Choose:
            return startButton;
        case Page::Ask:
            return session_.checked() ? nextButton : checkButton;
        case Page::Summary:
            return againButton;
    }
    return startButton;
}

// Returns true when the screen has handled the key. Keys held with Control, Alt or Meta pass to
// the focused control, but Shift does not stop an answer key. Letters and digits map to answers: C
// gives Key_C - Key_A + 1 = 3, and 3 gives 3 as well.
bool PracticeScreen::keyPreview(QKeyEvent* event)
{
    const int key = event->key();
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key == Qt::Key_Escape) {
        quit();
        return true;
    }
    int answer = 0;
    if (key >= Qt::Key_A && key <= Qt::Key_E)
        answer = key - Qt::Key_A + 1;
    else if (key >= Qt::Key_1 && key <= Qt::Key_5)
        answer = key - Qt::Key_1 + 1;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (answer == 0 && !enter)
        return false;
    if (answer != 0 && page_ != Page::Ask)
        return false;  // letters and digits are the choice's own elsewhere
    // A held key repeats: Enter held on Check must not go on to the next question as well.
    if (!keys_->counts(event))
        return true;
    if (answer != 0) {
        // A circle the current layout hides is not clicked, though the key is still treated as
        // handled.
        if (question->answerCircles[answer - 1]->isVisible())
            question->answerCircles[answer - 1]->click();
        return true;
    }
    // Enter clicks the target only when it is enabled, such as Check before an answer is checked;
    // the key is reported as handled either way.
    if (QPushButton* target = keys_->enterTarget(); target->isEnabled())
        target->click();
    return true;
}

// The close is refused and turned into quit, so the window hides and practice is left the same way
// as with Back or Quit.
void PracticeScreen::closeEvent(QCloseEvent* event)
{
    // Closing the window goes back, as Past Results' does: the program ends from the introduction.
    event->ignore();
    quit();
}
