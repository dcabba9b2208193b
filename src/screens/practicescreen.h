#pragma once
// Practice, from the introduction: questions of the test chosen by type and by what the history
// says of them, asked one at a time in the test screen's layout, each checked at once with its
// explanation and time, then a summary. Three pages on one screen: the choice, the question, the
// summary. The logic is in src/practice; every answer goes into the history's practice table.

#include "practice/practice.h"
#include "runner/layout.h"
#include "ui/scaledscreen.h"

#include <vector>

class BreakdownView;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QuestionView;
class ScreenKeys;
class ScreenSet;

class PracticeScreen : public ScaledScreen {
    Q_OBJECT
public:
    explicit PracticeScreen(ScreenSet& screens);
    // The key watcher goes first: the controls' focus events while the base class takes them
    // down would reach a screen that is no longer one.
    ~PracticeScreen() override;

    // The test screen's width; the result and explanation stand below its buttons.
    static constexpr double designedWidth = 9480, designedHeight = 8460;

    enum class Page { Choose, Ask, Summary };

    // The screen's Load: a check box for each question type of the record's kind.
    void load();
    // Opens on the choice, with the record's bank and the history read afresh.
    void begin();

    // The choice.
    QLabel* titleLabel;
    QLabel* noteLabel;  // what practice is; a history that is empty or cannot be read
    QLabel* typesLabel;
    std::vector<QCheckBox*> typeBoxes;  // one per question type, in the order of typesOf
    QLabel* levelsLabel;
    std::vector<QCheckBox*> levelBoxes;  // Easy, Medium, Hard: the items' rated difficulty
    QLabel* scopeLabel;
    QButtonGroup* scopeGroup;  // ids: PracticeScope
    QRadioButton* allOption;
    QRadioButton* missedOption;
    QRadioButton* neverAskedOption;
    QLabel* countLabel;
    QButtonGroup* countGroup;  // ids: 5, 10, 20, and 0 for all that match
    QRadioButton* fiveOption;
    QRadioButton* tenOption;
    QRadioButton* twentyOption;
    QRadioButton* allMatchingOption;
    QLabel* matchLabel;  // how many questions match, and how many will be asked
    QPushButton* startButton;
    QPushButton* backButton;  // to the screen practice came from, from the choice and the summary

    // The question.
    QLabel* progressLabel;  // "Practice question 3 of 10: Antonyms"
    QuestionView* question;
    QPushButton* checkButton;
    QPushButton* nextButton;
    QPushButton* quitButton;
    QPlainTextEdit* resultBox;  // right or wrong, the time, the explanation

    // The summary.
    QLabel* summaryLabel;
    BreakdownView* breakdown;
    QPushButton* againButton;  // Practise Again: the choice, the history read again

    Page page() const { return page_; }
    const PracticeSession& session() const { return session_; }
    // The items the choice now offers, in the order they would be asked.
    std::vector<PracticeItem> offered() const;

    void startPractice();
    void chooseAnswer(int answer);
    void check();
    void next();
    void quit();

protected:
    void closeEvent(QCloseEvent* event) override;
    void rescaled() override;

private:
    void showPage(Page page);
    void showQuestion();
    void showSummary();
    void updateMatch();
    std::vector<PracticeItem> matching(int count) const;  // of the types and the scope chosen
    QPushButton* defaultButton() const;                   // the page's: Start, Check or Next, Practise Again
    bool keyPreview(QKeyEvent* event);

    ScreenSet& screens_;
    std::vector<QWidget*> choosePage_, askPage_, summaryPage_;
    std::vector<PracticeItem> bank_;
    std::vector<ItemMark> marks_;
    PracticeSession session_;
    QuestionLayout loaded_;  // the test screen's layout after its Load, for this record
    ScreenKeys* keys_;       // every key previewed; a held Enter checks, and does not move on as well
    Page page_ = Page::Choose;
};
