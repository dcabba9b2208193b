#include "screens.h"

#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "results/savedtest.h"
#include "ui/platform.h"
#include "frmsplash.h"
#include "state/startup.h"
#include "ui/widgets.h"

#include <QTimer>

ScreenSet::ScreenSet(Module1& record, Platform& platform, BuildConfig config)
    : savePath(savedTestPath()), record_(record), platform_(platform), config_(config)
{
}

ScreenSet::~ScreenSet()
{
    delete splash_;
    // A splash waiting for deleteLater still has its timer and the queued form1() call aimed at us.
    delete endingSplash_;
}

void ScreenSet::start()
{
    // The configuration first, then the splash, on screen as early as possible; the introduction
    // screen is built while the splash shows (or when the splash ends, if that comes first).
    startProgram(record_, config_, platform_.screenWidthTwips());
    loadSplash();
    QTimer::singleShot(0, splash_, [this] { form1(); });
}

Form1* ScreenSet::form1()
{
    if (!form1_) {
        form1_ = std::make_unique<Form1>(*this);
        form1_->load();
    }
    return form1_.get();
}

void ScreenSet::loadSplash()
{
    splash_ = new FrmSplash(*this);
    splash_->load();
}

void ScreenSet::endSplash()
{
    if (!splash_)
        return;  // already ended: the tick and a key cannot both show the introduction
    FrmSplash* s = splash_;
    splash_ = nullptr;
    s->hide();
    showIntroduction();
    endingSplash_ = s;
    s->deleteLater();
}

void ScreenSet::showIntroduction()
{
    if (introductionShown_)
        return;
    introductionShown_ = true;
    vb::showMaximised(form1());
}

void ScreenSet::showTestScreen()
{
    if (!form2_) {
        form2_ = std::make_unique<Form2>(*this);
        form2_->load();
    }
    vb::showMaximised(form2_.get());
    form2_->tick();  // the first question shows at once
}

void ScreenSet::showAnswerPage()
{
    if (!form3_) {
        form3_ = std::make_unique<Form3>(*this);
        form3_->load();
    }
    vb::showMaximised(form3_.get());
}

void ScreenSet::showPrintScreen()
{
    if (!form4_) {
        form4_ = std::make_unique<Form4>(*this);
        form4_->load();
    }
    vb::showMaximised(form4_.get());
}

void ScreenSet::reviewPriorTest()
{
    if (platform_.msgBox(form1_.get(), QStringLiteral("Have you saved a test? Do not press 'yes' if you have not saved a test!"),
                         msgbox::YesNoQuestion, QStringLiteral("Continue?")) != msgbox::Yes)
        return;
    QString error;
    if (!reviewSavedTest(record_, savePath, &error)) {
        // The introduction stays, and the record is as it was.
        platform_.msgBox(form1_.get(), error, msgbox::OkInfo, QStringLiteral("Review Prior Test"));
        return;
    }
    form1_->hide();
    showAnswerPage();
}
