#pragma once
// What the answer page prints, made from the record: the review sheet (Print All Explanations)
// and the page itself (Print Screen), each under the section's heading.

#include "ui/platform.h"

#include <QString>

class AnswerPageScreen;
class ScreenSet;

// The date the section on the page was finished, as the student reads it; today's when the page
// does not know it (a saved test reviewed).
QString sectionDateText(ScreenSet& screens);

// Every question asked, as rich text with its figures, the section's heading at its top and the
// wrong answers marked; its text is the plain sheet.
PrintJob reviewSheetJob(ScreenSet& screens);

// The page as designed, across the paper's width, under the section's heading.
PrintJob answerPageJob(const AnswerPageScreen& page, ScreenSet& screens);
