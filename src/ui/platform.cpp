#include "platform.h"

int Platform::msgBox(QWidget* parent, const QString& prompt, int style, const QString& title)
{
    ++modalDepth_;
    const int answer = showMessageBox(parent, prompt, style, title);
    --modalDepth_;
    return answer;
}
