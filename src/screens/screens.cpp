#include "screens.h"

#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "frmsplash.h"
#include "ui/widgets.h"

ScreenSet::ScreenSet(Module1& record, Platform& platform, BuildConfig config)
    : record_(record), platform_(platform), config_(config)
{
}

ScreenSet::~ScreenSet()
{
    delete splash_;
}

void ScreenSet::start()
{
    form1_ = std::make_unique<Form1>(*this);
    form1_->load();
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
    s->deleteLater();
}

void ScreenSet::showIntroduction()
{
    if (introductionShown_)
        return;
    introductionShown_ = true;
    vb::showMaximised(form1_.get());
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
    if (!form3_)
        form3_ = std::make_unique<Form3>(*this);
    vb::showMaximised(form3_.get());
}
