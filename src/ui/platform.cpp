/*
 * Counts open message boxes so that modalOpen can report them. Turns a print result into a box
 * that tells of a failure or of the file the job went to.
 */
#include "platform.h"

int Platform::msgBox(QWidget* parent, const QString& prompt, int style, const QString& title)
{
    ++modalDepth_;
    const int answer = showMessageBox(parent, prompt, style, title);
    --modalDepth_;
    return answer;
}

void Platform::printAndTell(QWidget* parent, const PrintJob& job, const QString& title)
{
    QString where, error;
    if (!print(job, &where, &error))
        msgBox(parent, error, msgbox::OkInfo, title);
    else if (!where.isEmpty())
        msgBox(parent, QStringLiteral("No printer is set up, so the page was saved as %1.").arg(where), msgbox::OkInfo,
               title);
}
