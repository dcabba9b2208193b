#pragma once
// The journal writer's whole type (private to src/history), for the store's files that start,
// wait on or end it; journalstore.cpp defines it.

#include "historystore.h"
#include "journal.h"

#include <QString>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

// The journals of a running section, written on a thread of their own: a commit waits for the
// disk (tens of milliseconds on a busy one), which the test screen must never do. Only the newest
// journal of a key matters, so one still waiting is replaced by the next. The connection is the
// thread's, made and removed there; the file's WAL lets it write beside the store's.
class HistoryStore::JournalWriter {
public:
    explicit JournalWriter(const QString& path);
    ~JournalWriter();
    void post(const QString& key, const SectionJournal& j);
    void drain();

private:
    void run();

    QString path_, connection_;
    std::unique_ptr<QThread> thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<QString, SectionJournal>> waiting_;
    bool writing_ = false, stopping_ = false;
};
