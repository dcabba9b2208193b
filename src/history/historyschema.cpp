// The history's schema: the steps that bring a file of any earlier version to this one.

#include "historystore.h"

#include "historydb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

using namespace historydb;

namespace {

// Each step brings a database of version v to v + 1 in one transaction; the last statement
// writes the version it reached. A new file starts at 0.
const QStringList& migrationStep(int from)
{
    static const QStringList steps[historySchemaVersion] = {
        {QStringLiteral("CREATE TABLE attempt (id INTEGER PRIMARY KEY, finished TEXT NOT NULL, testkind INTEGER NOT "
                        "NULL, testnumber INTEGER NOT NULL, skilllevel INTEGER NOT NULL, timepercent INTEGER NOT NULL, "
                        "ability REAL NOT NULL, sectscore INTEGER NOT NULL, percentile INTEGER NOT NULL, qcount "
                        "INTEGER NOT NULL, qnum INTEGER NOT NULL, answered INTEGER NOT NULL, correct INTEGER NOT NULL, "
                        "timeused INTEGER NOT NULL)"),
         QStringLiteral("CREATE INDEX attempt_finished ON attempt(finished)"),
         QStringLiteral("CREATE TABLE answer (attempt INTEGER NOT NULL REFERENCES attempt(id) ON DELETE CASCADE, "
                        "position INTEGER NOT NULL, askedindex INTEGER, yourans INTEGER, rightans INTEGER, tminutes "
                        "INTEGER, tseconds INTEGER, tpratio REAL, PRIMARY KEY (attempt, position))"),
         QStringLiteral("PRAGMA user_version = 1")},
        // The attempt's key: one that waited in the spool is added once, however often it is tried.
        {QStringLiteral("ALTER TABLE attempt ADD COLUMN key TEXT"),
         QStringLiteral("CREATE UNIQUE INDEX attempt_key ON attempt(key)"), QStringLiteral("PRAGMA user_version = 2")},
        // Sections that survive a crash: the journal of each running one, and the mark of an
        // attempt ended after one.
        {QStringLiteral("CREATE TABLE journal (key TEXT PRIMARY KEY, testkind INTEGER NOT NULL, testnumber INTEGER "
                        "NOT NULL, written TEXT NOT NULL, aside INTEGER NOT NULL DEFAULT 0, skilllevel INTEGER NOT "
                        "NULL, timepercent INTEGER NOT NULL, qnum INTEGER NOT NULL, ability REAL NOT NULL, "
                        "bankoffset INTEGER NOT NULL, pacenum INTEGER NOT NULL, pacetenths INTEGER NOT NULL, "
                        "hidecount INTEGER NOT NULL, elapsed REAL NOT NULL, chosen INTEGER, answers TEXT NOT NULL)"),
         QStringLiteral("ALTER TABLE attempt ADD COLUMN interrupted INTEGER NOT NULL DEFAULT 0"),
         QStringLiteral("PRAGMA user_version = 3")},
        // Practice answers, in a table of their own; every attempt's answers counted by type,
        // those recorded before too (the connection has its table of types by now).
        {QStringLiteral("CREATE TABLE practice (id INTEGER PRIMARY KEY, answered TEXT NOT NULL, testkind INTEGER "
                        "NOT NULL, testnumber INTEGER NOT NULL, bankindex INTEGER NOT NULL, yourans INTEGER NOT "
                        "NULL, rightans INTEGER NOT NULL, seconds INTEGER NOT NULL, tpratio REAL NOT NULL)"),
         QStringLiteral("CREATE INDEX practice_item ON practice(testkind, testnumber, bankindex)"),
         QStringLiteral("CREATE TABLE typetally (attempt INTEGER NOT NULL REFERENCES attempt(id) ON DELETE CASCADE, "
                        "type TEXT NOT NULL, asked INTEGER NOT NULL, correct INTEGER NOT NULL, PRIMARY KEY (attempt, "
                        "type)) WITHOUT ROWID"),
         typeTallyInsert(false), QStringLiteral("PRAGMA user_version = 4")},
        // Past Results and Practice read only what they show: each attempt's mean time ratio kept
        // with it (a column sorted as any other, not every answer averaged at each page), one
        // section kind's attempts along an index of their own (its trends), and every answer to
        // an item in the order of its latest (each item's latest found in a step, not by grouping
        // every answer of the test).
        {QStringLiteral("ALTER TABLE attempt ADD COLUMN meanratio REAL"),
         QStringLiteral(
             "UPDATE attempt SET meanratio = (SELECT AVG(tpratio) FROM answer WHERE answer.attempt = attempt.id)"),
         QStringLiteral("CREATE INDEX attempt_kind ON attempt(testkind, finished)"),
         QStringLiteral("CREATE TABLE itemanswer (testkind INTEGER NOT NULL, testnumber INTEGER NOT NULL, bankindex "
                        "INTEGER NOT NULL, at TEXT NOT NULL, source INTEGER NOT NULL, id INTEGER NOT NULL, attempt "
                        "INTEGER REFERENCES attempt(id) ON DELETE CASCADE, correct INTEGER NOT NULL, PRIMARY KEY "
                        "(testkind, testnumber, bankindex, at, source, id)) WITHOUT ROWID"),
         QStringLiteral("CREATE INDEX itemanswer_attempt ON itemanswer(attempt)"), itemAnswersOfAttempts(false),
         itemAnswersOfPractice(false), QStringLiteral("PRAGMA user_version = 5")},
        // Full tests: the sitting each section's attempt belongs to (none before), and the state
        // of each sitting, so that a crash anywhere in one takes it up where it stopped.
        {QStringLiteral("ALTER TABLE attempt ADD COLUMN fulltest TEXT"),
         QStringLiteral("CREATE INDEX attempt_fulltest ON attempt(fulltest) WHERE fulltest IS NOT NULL"),
         QStringLiteral("CREATE TABLE fulltest (id TEXT PRIMARY KEY, testnumber INTEGER NOT NULL, skilllevel INTEGER "
                        "NOT NULL, timepercent INTEGER NOT NULL, started TEXT NOT NULL, written TEXT NOT NULL, stage "
                        "INTEGER NOT NULL, section INTEGER NOT NULL, done INTEGER NOT NULL, sectionkey TEXT, "
                        "breakleft REAL NOT NULL)"),
         QStringLiteral("PRAGMA user_version = 6")},
    };
    return steps[from];
}

}  // namespace

HistoryStore::Opened HistoryStore::createOrMigrate(QSqlError* failure) const
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    const auto failed = [&] { return isDamage(*failure) ? Opened::Damaged : Opened::Unavailable; };
    // Changing the journal needs the file to itself for a moment, and SQLite does not wait for
    // it: while another copy holds it (making the same change, as likely as not) this run keeps
    // the journal the file has, and a later open makes it WAL. A read-only connection keeps it.
    if (!options_.readOnly && !run(q, QStringLiteral("PRAGMA journal_mode=WAL"), failure) &&
        sqliteCode(*failure) != Busy && sqliteCode(*failure) != Locked)
        return failed();
    q.finish();
    if (!run(q, QStringLiteral("PRAGMA foreign_keys=ON"), failure))
        return failed();
    // Before any step: the last counts the answers of earlier attempts by type.
    if (!buildQuestionTypes(db, failure))
        return failed();
    for (;;) {
        std::optional<int> version = readInt(q, QStringLiteral("PRAGMA user_version"), failure);
        if (!version)
            return failed();
        if (*version >= historySchemaVersion)
            return Opened::Yes;
        // One step a transaction that holds the write lock from its start, with the version read
        // again inside it: another copy starting at the same moment may have taken this step.
        if (!run(q, QStringLiteral("BEGIN IMMEDIATE"), failure))
            return failed();
        version = readInt(q, QStringLiteral("PRAGMA user_version"), failure);
        bool done = version.has_value();
        if (done && *version < historySchemaVersion)
            for (const QString& statement : migrationStep(*version))
                if (!(done = run(q, statement, failure)))
                    break;
        if (!done || !run(q, QStringLiteral("COMMIT"), failure)) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            return failed();
        }
    }
}
