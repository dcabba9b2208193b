#include "pageprints.h"

#include "answerpagescreen.h"
#include "results/explanations.h"
#include "screenset.h"
#include "state/sharedrecord.h"
#include "ui/twips.h"
#include "ui/widgets.h"

#include <QLocale>

QString sectionDateText(ScreenSet& screens)
{
    const QDateTime finished = screens.sectionFinished().isValid() ? screens.sectionFinished() : screens.platform().utcNow();
    return QLocale().toString(finished.toLocalTime().date(), QLocale::LongFormat);
}

PrintJob reviewSheetJob(ScreenSet& screens)
{
    // Real text on numbered pages, straight to the printer (or a PDF): a document, not a picture.
    const SharedRecord& m = screens.record();
    PrintJob job;
    job.name = QStringLiteral("Review sheet");
    job.text = reviewSheet(m);
    job.html = reviewSheetHtml(m, sectionDateText(screens), &job.figures);
    job.font = QFont(widgets::fontFamily(QStringLiteral("Arial")));
    job.font.setPointSizeF(10);
    return job;
}

PrintJob answerPageJob(const AnswerPageScreen& page, ScreenSet& screens)
{
    // The page alone, as designed (not the rest of the window), at the printer's resolution.
    PrintJob job;
    job.name = QStringLiteral("Answer page");
    job.widget = page.canvas();
    job.area = widgets::scaledRect(twips::rect(0, 0, page.designedSize().width(), page.designedSize().height()),
                                   page.factor());
    job.header = sectionHeading(screens.record(), sectionDateText(screens));
    job.font = QFont(widgets::fontFamily(QStringLiteral("Arial")));
    return job;
}
