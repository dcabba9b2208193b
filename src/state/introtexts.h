#pragma once
// The texts of the introduction screen. They depend on the test kind (GMAT family 0-1, GRE family
// 2-4) and are composed with the record's current paragraph separator.

#include <QString>
#include <QStringList>

struct Module1;

// Joins paragraphs with the separator. An empty item stands for an empty paragraph, so two
// separators follow each other there.
QString joinParagraphs(const QStringList& items, const QString& parabreak);

QString introTitle(int testkind, int testnumber);
QString longLoadText(const Module1& m);       // set first at start-up
QString shortGreText(const Module1& m);       // replaces it for kinds 3 and 4
QString instructionsText(const Module1& m);   // "Instructions"
QString velomarkText(const Module1& m);       // "About the Test Velomark"
QString howToBuyText(const Module1& m);       // "How to buy"
