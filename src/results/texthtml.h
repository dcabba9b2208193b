#pragma once
// A composed text (CR LF line breaks) as HTML for a printed document: escaped, its line breaks
// kept, and a table in it (a run of lines whose cells are parted by tabs, the first the heading
// row) drawn as a table: the first column flush left, the others flush right, the heading
// underlined, as the screens show it.

#include <QString>

QString textAsHtml(const QString& composed);
