#pragma once
// The texts of the introduction screen. They depend on the test kind (GMAT family 0-1, GRE family
// 2-4) and are composed with the record's current paragraph separator.

#include <QString>
#include <QStringList>

struct SharedRecord;

// Joins paragraphs with the separator. An empty item stands for an empty paragraph, so two
// separators follow each other there.
QString joinParagraphs(const QStringList& items, const QString& parabreak);

QString introTitle(int testkind, int testnumber);
QString longLoadText(const SharedRecord& m);      // set first at start-up
QString shortGreText(const SharedRecord& m);      // replaces it for kinds 3 and 4
QString instructionsText(const SharedRecord& m);  // "Instructions"
QString velomarkText(const SharedRecord& m);      // "About the Test Velomark"
QString howToBuyText(const SharedRecord& m);      // "How to buy"
