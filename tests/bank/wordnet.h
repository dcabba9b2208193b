#pragma once
// A reader of Princeton WordNet's database files as Debian's wordnet-base installs them, for the
// antonym checks: which words share a sense, and which senses WordNet records as opposites. A word
// list written by hand would catch only the pairs its writer thought of.

#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace wordnet {

inline QString dictDir() { return QStringLiteral("/usr/share/wordnet"); }
inline bool available() { return QFile::exists(dictDir() + QStringLiteral("/index.adj")); }

struct Pointer {
    QString symbol;  // "!" antonym, "&" similar to, "^" also see, "$" verb group, "@" hypernym, ...
    QChar pos;       // n v a s r
    qint64 offset;
};

struct Synset {
    QChar pos;  // the file it came from: n, v, a (adjectives and satellites) or r
    qint64 offset = -1;
    bool satellite = false;
    QStringList words;  // lower case, underscores as blanks, adjective markers such as (p) dropped
    std::vector<Pointer> pointers;
};

class Database {
public:
    Database()
    {
        for (const char* name : {"noun", "verb", "adj", "adv"}) {
            const QString pos = QLatin1String(name);
            QFile f(dictDir() + QStringLiteral("/index.") + pos);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QChar p = fileChar(pos);
            while (!f.atEnd()) {
                const QByteArray line = f.readLine();
                if (line.startsWith(' '))  // the licence at the top
                    continue;
                const QList<QByteArray> t = line.trimmed().split(' ');
                if (t.size() < 4)
                    continue;
                const int senses = t[2].toInt();
                for (int i = t.size() - senses; i < t.size(); ++i)
                    index_[QString::fromLatin1(t[0])].push_back({p, t[i].toLongLong()});
            }
        }
    }

    // Every sense of `word` (a phrase may use blanks), in every part of speech.
    std::vector<const Synset*> senses(const QString& word)
    {
        std::vector<const Synset*> out;
        QString key = word.trimmed().toLower();
        key.replace(QLatin1Char(' '), QLatin1Char('_'));
        for (const auto& [pos, offset] : index_.value(key))
            if (const Synset* s = synset(pos, offset))
                out.push_back(s);
        return out;
    }

    const Synset* synset(QChar pos, qint64 offset)
    {
        const QChar file = pos == QLatin1Char('s') ? QLatin1Char('a') : pos;
        const auto key = std::make_pair(file, offset);
        if (const auto it = cache_.find(key); it != cache_.end())
            return &it->second;
        QFile f(dictDir() + QStringLiteral("/data.") + fileName(file));
        if (!f.open(QIODevice::ReadOnly) || !f.seek(offset))
            return nullptr;
        // data.* lines: offset lex_filenum ss_type w_cnt (word lex_id)* p_cnt (symbol offset pos st)* ... | gloss
        const QList<QByteArray> t = f.readLine().split('|').first().trimmed().split(' ');
        if (t.size() < 4 || t[0].toLongLong() != offset)
            return nullptr;
        Synset s;
        s.pos = file;
        s.offset = offset;
        s.satellite = t[2] == "s";
        const int words = t[3].toInt(nullptr, 16);
        int i = 4;
        for (int w = 0; w < words && i + 1 < t.size(); ++w, i += 2) {
            QString word = QString::fromLatin1(t[i]).toLower();
            if (const int paren = word.indexOf(QLatin1Char('(')); paren > 0)
                word.truncate(paren);
            s.words << word.replace(QLatin1Char('_'), QLatin1Char(' '));
        }
        const int pointers = i < t.size() ? t[i].toInt() : 0;
        ++i;
        for (int p = 0; p < pointers && i + 3 < t.size(); ++p, i += 4)
            s.pointers.push_back({QString::fromLatin1(t[i]), QLatin1Char(t[i + 2].at(0)), t[i + 1].toLongLong()});
        return &cache_.emplace(key, std::move(s)).first->second;
    }

    // The head of an adjective cluster: a satellite's "similar to" target, a head itself.
    const Synset* head(const Synset* s)
    {
        if (!s->satellite)
            return s;
        for (const Pointer& p : s->pointers)
            if (p.symbol == QLatin1String("&"))
                return synset(p.pos, p.offset);
        return s;
    }

    // How WordNet ties `a` to `b` as words of one meaning; empty when it does not.
    QString synonymy(const QString& a, const QString& b)
    {
        const QString wb = b.trimmed().toLower();
        const auto sa = senses(a), sb = senses(b);
        for (const Synset* x : sa)
            if (x->words.contains(wb))
                return QStringLiteral("the two share a sense");
        for (const Synset* x : sa)
            for (const Synset* y : sb) {
                for (const Pointer& p : x->pointers)
                    if (p.offset == y->offset && samePosFile(p.pos, y->pos)) {
                        if (p.symbol == QLatin1String("&"))
                            return QStringLiteral("WordNet lists the senses as similar");
                        if (p.symbol == QLatin1String("$"))
                            return QStringLiteral("the two are in one verb group");
                        if (p.symbol == QLatin1String("^"))
                            return QStringLiteral("WordNet says \"see also\" from one to the other");
                    }
                if (x->pos == QLatin1Char('a') && y->pos == QLatin1Char('a') && (x->satellite || y->satellite)) {
                    const Synset* hx = head(x);
                    const Synset* hy = head(y);
                    if (hx && hy && hx->offset == hy->offset)
                        return QStringLiteral("both stand in the adjective cluster of \"%1\"").arg(hx->words.value(0));
                }
            }
        return {};
    }

    // How WordNet ties `a` to `b` as opposites; empty when it does not.
    QString opposition(const QString& a, const QString& b)
    {
        const QString wb = b.trimmed().toLower();
        const auto sa = senses(a), sb = senses(b);
        for (const Synset* x : sa)
            for (const Pointer& p : x->pointers)
                if (p.symbol == QLatin1String("!"))
                    if (const Synset* y = synset(p.pos, p.offset); y && y->words.contains(wb))
                        return QStringLiteral("WordNet lists them as antonyms");
        // Indirect antonyms: the heads of their adjective clusters are antonyms.
        for (const Synset* x : sa) {
            if (x->pos != QLatin1Char('a'))
                continue;
            const Synset* hx = head(x);
            if (!hx)
                continue;
            for (const Pointer& p : hx->pointers) {
                if (p.symbol != QLatin1String("!"))
                    continue;
                const Synset* opposite = synset(p.pos, p.offset);
                for (const Synset* y : sb)
                    if (opposite && y->pos == QLatin1Char('a') && head(y) && head(y)->offset == opposite->offset)
                        return QStringLiteral("their adjective clusters, \"%1\" and \"%2\", are antonyms")
                            .arg(hx->words.value(0), opposite->words.value(0));
            }
        }
        return {};
    }

private:
    static QChar fileChar(const QString& name) { return name == QLatin1String("adj") ? QLatin1Char('a') : name.at(0); }
    static QString fileName(QChar c)
    {
        switch (c.toLatin1()) {
        case 'n': return QStringLiteral("noun");
        case 'v': return QStringLiteral("verb");
        case 'r': return QStringLiteral("adv");
        default: return QStringLiteral("adj");
        }
    }
    static bool samePosFile(QChar pointerPos, QChar synsetFile)
    {
        return (pointerPos == QLatin1Char('s') ? QLatin1Char('a') : pointerPos) == synsetFile;
    }

    QHash<QString, std::vector<std::pair<QChar, qint64>>> index_;
    std::map<std::pair<QChar, qint64>, Synset> cache_;
};

}  // namespace wordnet
