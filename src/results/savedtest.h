#pragma once
// The saved-test file: 42 lines of comma-separated numbers, CR LF line ends. Line 1 holds
// ability, qcount and qnum; lines 2 to 42 hold, for positions 1 to 41, askedindex, yourans,
// tminutes, tseconds and tpratio. An empty value is written as nothing, 0 as "0", decimals with a
// period and in the shortest form that reads back as the same number.

#include <QString>

#include <array>
#include <optional>

class QIODevice;
struct SharedRecord;

// Each test of each section keeps its own: savetestgre1v.dat, savetestgre2v.dat, ... for GRE
// Verbal, savetestgre1m.dat for GRE Math, savetestgre1a.dat for GRE Analytical (savetestgmat1q.dat
// and savetestgmat1v.dat for the GMAT's).
QString savedTestFileName(int testkind, int testnumber);
inline constexpr int savedPositions = 41;

struct SavedTest {
    double ability = 0;
    int qcount = 0;
    int qnum = 0;
    struct Record {
        std::optional<int> askedindex, yourans, tminutes, tseconds;
        std::optional<double> tpratio;
    };
    std::array<Record, savedPositions + 1> records;  // index = position, from 1
};

// The number as the file holds it: the shortest plain decimal that reads back as the same double.
QByteArray fileNumber(double value);

QByteArray savedTestBytes(const SharedRecord& m);

// Reads and checks every value; on any fault returns nothing and says what is wrong.
std::optional<SavedTest> parseSavedTest(const QByteArray& bytes, int expectedQcount, QString* error);

// Writes the restored values into the record (and nothing else).
void restoreSavedTest(SharedRecord& m, const SavedTest& saved);

// Where this user's saved test of a test lives: the application data folder.
QString savedTestPath(int testkind, int testnumber);

// Writes the file completely and then replaces the old one, so a failed save keeps the test
// saved before. On failure returns false with a message that names the file and the reason.
bool saveTest(const SharedRecord& m, const QString& path, QString* error);

// Checks the bytes of a saved test and, only when every value passes, restores them into the
// record, sets the separators and fills the bank. On failure the record is unchanged.
bool restoreSavedBytes(SharedRecord& m, const QByteArray& bytes, QString* error);

// Review Prior Test: reads and checks the file, and only then restores it into the record, sets
// the separators and fills the bank. On failure the record is unchanged.
bool reviewSavedTest(SharedRecord& m, const QString& path, QString* error);
