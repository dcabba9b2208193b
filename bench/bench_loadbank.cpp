// Cost of loadbank. The test screen calls it on every tick of the section clock, so every call
// after the first must be nearly free.
//   build/bench/bench_loadbank [calls]
#include "bank/bank.h"
#include "state/sharedrecord.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const long calls = argc > 1 ? std::atol(argv[1]) : 200000;
    SharedRecord m;
    m.testkind = 3;
    m.testnumber = 1;
    QElapsedTimer t;
    t.start();
    loadbank(m);  // parses the compiled-in content
    const qint64 firstNs = t.nsecsElapsed();

    t.restart();
    for (long i = 0; i < calls; ++i)
        loadbank(m);
    const qint64 loopNs = t.nsecsElapsed();

    std::printf("first call (parse): %.1f us\n", firstNs / 1000.0);
    std::printf("later calls: %.1f ns per call over %ld calls\n", double(loopNs) / calls, calls);
    return 0;
}
