// libFuzzer target for the saved-test reader (Review Prior Test).
//
// Any bytes either restore, or are refused with a reason and leave the record as it was. Bytes
// that restore are a saved test: writing the record back and reading it again must give the same
// values and the same bytes. A restored test then goes where a review goes: the answer page and
// every explanation are built from it.
//
// Run through scripts/fuzz.sh; a single input can be replayed with `fuzz_savedtest FILE`.

#include "results/answerpage.h"
#include "results/explanations.h"
#include "results/savedtest.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "state/testkinds.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void violated(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "saved-test property violated: %s %s\n", what, qPrintable(detail));
    std::abort();
}

// The record as it stands on the introduction screen when Review Prior Test is pressed.
SharedRecord beforeReview()
{
    SharedRecord m;
    startProgram(m, BuildConfig{3, 1, 0, 1}, 19200);
    applySkillLevel(m, SkillLevel::Medium);
    return m;
}

// The fields a review writes.
bool sameReviewed(const SharedRecord& a, const SharedRecord& b)
{
    if (a.ability != b.ability || a.qcount != b.qcount || a.qnum != b.qnum || a.parabreak != b.parabreak ||
        a.qtext[31] != b.qtext[31])
        return false;
    for (int i = 1; i <= savedPositions; ++i)
        if (a.askedindex[i] != b.askedindex[i] || a.yourans[i] != b.yourans[i] || a.tminutes[i] != b.tminutes[i] ||
            a.tseconds[i] != b.tseconds[i] || a.tpratio[i] != b.tpratio[i])
            return false;
    return true;
}

bool sameValues(const SavedTest& s, const SharedRecord& m)
{
    if (s.ability != m.ability || s.qcount != m.qcount || s.qnum != m.qnum)
        return false;
    for (int i = 1; i <= savedPositions; ++i) {
        const SavedTest::Record& r = s.records[i];
        if (r.askedindex != m.askedindex[i] || r.yourans != m.yourans[i] || r.tminutes != m.tminutes[i] ||
            r.tseconds != m.tseconds[i] || r.tpratio != m.tpratio[i])
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SharedRecord before = beforeReview();
    const int qcount = kindParams(before.testkind).qcount;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    SharedRecord m = before;
    QString error;
    if (!restoreSavedBytes(m, bytes, &error)) {
        if (error.isEmpty())
            violated("refused without a reason");
        if (!sameReviewed(m, before))
            violated("refused but the record changed:", error);
        return 0;
    }

    // What was read is what was restored.
    QString why;
    const std::optional<SavedTest> read = parseSavedTest(bytes, qcount, &why);
    if (!read || !sameValues(*read, m))
        violated("restored values differ from the values read", why);

    // Written back, it reads again as the same values and writes as the same bytes.
    const QByteArray written = savedTestBytes(m);
    const std::optional<SavedTest> again = parseSavedTest(written, qcount, &why);
    if (!again)
        violated("a restored test, written back, is refused:", why);
    if (!sameValues(*again, m))
        violated("a restored test, written back and read again, has other values");
    SharedRecord second = before;
    restoreSavedTest(second, *again);
    if (savedTestBytes(second) != written)
        violated("a restored test, written back twice, gives other bytes");

    // The review goes on to the answer page and its explanations.
    buildAnswerPage(m);
    for (int n = 1; n <= pageRows; ++n)
        composeExplanation(m, n);
    return 0;
}
