#pragma once
// The question banks: the fixed content of each test the program carries, of every kind, and
// loadbank, which writes the chosen test's into the record's bank tables. The content is a JSON
// file compiled into the program. Only the bank in use is parsed and held, however many the
// program carries; it is parsed the first time it is needed, so every later loadbank only copies shared
// strings.

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <vector>

struct SharedRecord;

struct BankEntry {
    int index = 0;                 // tier offset + position
    QString stem;                  // line breaks as CR LF
    QString stem2;                 // a quantitative comparison's columns, or empty
    std::array<QString, 5> choices;
    int answer = 0;                // 1..5 for A..E
    QString explanation;
    int difficulty = 0;            // rated 1 (easiest) to 5 (hardest); 0 when the bank gives none
};

struct BankPassage {
    int number = 0;                // the first position of its group
    QString text;                  // paragraphs separated by one CR LF
};

struct BankContent {
    std::vector<BankEntry> entries;
    std::vector<BankPassage> passages;
    QString error;                 // empty when the content was read completely
};

// Reads content of the shape {"entries": [{index, stem, [stem2,] choices[5], answer "A".."E",
// explanation, [difficulty 1..5]}], "passages": {"8": [paragraph, ...]}}. Texts use \n for line breaks; "stem2"
// holds a quantitative comparison's two quantities, "Column A: ..." and "Column B: ..." on lines
// of their own.
BankContent parseBank(const QByteArray& json);

// The content of test `testnumber` of kind `testkind`, parsed on first use; a test the program
// does not carry has an error and no entries. One bank is held at a time: asking for another
// test's parses that one and lets the last go (what still holds it, a caller or a record's shared
// strings, keeps it).
std::shared_ptr<const BankContent> bankContent(int testkind, int testnumber);

// Whether the program carries test `testnumber` of kind `testkind`.
bool testCarried(int testkind, int testnumber);

struct CarriedTest {
    int testkind = 0;
    int testnumber = 0;
    friend bool operator==(const CarriedTest&, const CarriedTest&) = default;
};
// Every test the program carries, by kind and then by number. Reads only the resource names.
std::vector<CarriedTest> carriedTests();
// Whether `carried` holds test `testnumber` of kind `testkind`.
bool carries(const std::vector<CarriedTest>& carried, int testkind, int testnumber);

// Writes every filled entry and passage of the record's test (testkind, testnumber) into the record,
// overwriting what is there and leaving every other element as it is. Every call writes the same
// values.
void loadbank(SharedRecord& m);
// The same from given content.
void loadbank(SharedRecord& m, const BankContent& content);
