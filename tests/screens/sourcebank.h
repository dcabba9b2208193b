#pragma once
// A record of another section kind, its bank read from the source tree: the build's resources
// carry the banks it runs, and these tests lay out GRE Math and GRE Analytical whatever it carries.

#include "bank/bank.h"
#include "state/sharedrecord.h"
#include "state/startup.h"
#include "state/testkinds.h"

#include <QFile>
#include <QString>

inline BankContent sourceBank(const QString& file)
{
    QFile f(QStringLiteral(CAT_SOURCE_DIR "/src/bank/") + file);
    return f.open(QIODevice::ReadOnly) ? parseBank(f.readAll()) : BankContent{{}, {}, QStringLiteral("unreadable")};
}

inline const BankContent& mathBank()
{
    static const BankContent bank = sourceBank(QStringLiteral("gre_math_1.json"));
    return bank;
}

inline const BankContent& analyticalBank()
{
    static const BankContent bank = sourceBank(QStringLiteral("gre_analytical_1.json"));
    return bank;
}

inline const BankEntry* entryAt(const BankContent& bank, int index)
{
    for (const BankEntry& e : bank.entries)
        if (e.index == index)
            return &e;
    return nullptr;
}

// Test 1 of `testkind` (2 GRE Math, 4 GRE Analytical) at Medium on a screen `twips` wide, its bank
// loaded.
inline void prepareRecord(SharedRecord& m, int testkind, double twips)
{
    startProgram(m, BuildConfig{testkind, 1, 0, 1}, twips);
    applySkillLevel(m, SkillLevel::Medium);
    loadbank(m, testkind == 2 ? mathBank() : analyticalBank());
}
