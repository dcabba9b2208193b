#pragma once
// The program's screens and the hand-overs between them. Screens never pass arguments to each
// other: a handler writes the shared record, hides its screen and asks for the next one here.
// Each screen is built the first time it is shown and then only hidden and shown again.

#include "state/startup.h"

#include <QString>

#include <QPointer>

#include <memory>

struct Module1;
class Platform;
class Form1;
class Form2;
class Form3;
class Form4;
class FrmSplash;

class ScreenSet {
public:
    ScreenSet(Module1& record, Platform& platform, BuildConfig config = BuildConfig::fromBuild());
    ~ScreenSet();

    // Starts the program: the build's configuration, then the splash.
    void start();

    void loadSplash();
    void endSplash();  // the splash is over: show the introduction screen, unload the splash
    void showIntroduction();
    void showTestScreen();
    void showAnswerPage();
    void showPrintScreen();
    void reviewPriorTest();

    // Where Save Test writes and Review Prior Test reads.
    QString savePath;

    Module1& record() { return record_; }
    Platform& platform() { return platform_; }
    const BuildConfig& config() const { return config_; }

    Form1* form1();  // built on first use
    FrmSplash* splash() const { return splash_; }
    Form2* form2() const { return form2_.get(); }
    Form3* form3() const { return form3_.get(); }
    Form4* form4() const { return form4_.get(); }

private:
    Module1& record_;
    Platform& platform_;
    BuildConfig config_;
    std::unique_ptr<Form1> form1_;
    std::unique_ptr<Form2> form2_;
    std::unique_ptr<Form3> form3_;
    std::unique_ptr<Form4> form4_;
    FrmSplash* splash_ = nullptr;
    QPointer<FrmSplash> endingSplash_;  // unloaded, its deleteLater not yet run
    bool introductionShown_ = false;
};
