#pragma once
// The test screen's help text, by family (GMAT kinds 0-1, GRE kinds 2-4), composed with the
// record's paragraph separator (a double line break while the help is open).

#include <QString>

struct SharedRecord;

QString testHelpText(const SharedRecord& m);

// The farewell shown on Quit by the free first GMAT Quantitative (kind 0) and GRE Math (kind 2)
// tests.
QString farewellText(int testkind);
