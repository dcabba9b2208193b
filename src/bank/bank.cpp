/*
 * Reads the question banks built into the program as JSON resources and copies them into the
 * shared record. parseBank checks every entry and passage, and on the first fault returns empty
 * lists with a reason. heldBank keeps the last bank asked for, so asking again for the same test
 * parses nothing. loadbank writes that bank into the record's arrays by index. carriedTests finds
 * which tests the resources hold from folder names alone.
 */
#include "bank.h"

#include "state/sharedrecord.h"
#include "state/testkinds.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QResource>

#include <algorithm>

namespace {

// Every plain newline in the bank's text becomes crlf, so a stem written "a\nb" reaches the record
// as a, crlf, b.
QString withCrLf(QString text)
{
    text.replace(QLatin1Char('\n'), crlf);
    return text;
}

// A plain assignment shares the parsed text; checking first also skips the reference-count
// traffic on every call after the first (bench_loadbank shows the difference).
inline void assign(QString& dst, const QString& src)
{
    // When the record already shares this text, as on a second load of the same held bank, the
    // pointers match and no assignment happens.
    if (dst.constData() != src.constData())
        dst = src;
}

}  // namespace

// Any fault ends the parse at once. fail empties both lists, so a caller gets either a whole bank
// or only an error, never part of one.
BankContent parseBank(const QByteArray& json)
{
    BankContent content;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // A null document means the bytes are not JSON; the message gives Qt's reason and the byte
    // offset. A top-level array is not null: object() then gives an empty object, which the check
    // below refuses.
    if (doc.isNull()) {
        content.error = QStringLiteral("not JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return content;
    }
    const QJsonObject root = doc.object();
    const auto fail = [&content](const QString& why) {
        content.entries.clear();
        content.passages.clear();
        content.error = why;
        return content;
    };
    if (!root.value(QLatin1String("entries")).isArray() || !root.value(QLatin1String("passages")).isObject())
        return fail(QStringLiteral("needs an \"entries\" array and a \"passages\" object"));

    for (const QJsonValue& v : root.value(QLatin1String("entries")).toArray()) {
        const QJsonObject o = v.toObject();
        BankEntry e;
        // A missing or non-numeric index reads as -1 and is refused; the index also names the
        // entry in every later message.
        e.index = o.value(QLatin1String("index")).toInt(-1);
        const QString where = QStringLiteral("entry %1: ").arg(e.index);
        if (e.index < 0 || e.index > bounds::bank)
            return fail(where + QStringLiteral("index outside the bank"));
        const QJsonArray choices = o.value(QLatin1String("choices")).toArray();
        if (choices.size() != 5)
            return fail(where + QStringLiteral("needs five choices"));
        for (int c = 0; c < 5; ++c) {
            if (!choices[c].isString())
                return fail(where + QStringLiteral("choice %1 is not text").arg(c + 1));
            e.choices[c] = withCrLf(choices[c].toString());
        }
        const QString answer = o.value(QLatin1String("answer")).toString();
        if (answer.size() != 1 || answer[0] < QLatin1Char('A') || answer[0] > QLatin1Char('E'))
            return fail(where + QStringLiteral("the answer must be one letter A to E"));
        // The letter becomes a number from 1 to 5, so "C" gives 67 - 65 + 1 = 3.
        e.answer = answer[0].unicode() - 'A' + 1;
        if (!o.value(QLatin1String("stem")).isString() || !o.value(QLatin1String("explanation")).isString())
            return fail(where + QStringLiteral("needs a stem and an explanation"));
        e.stem = withCrLf(o.value(QLatin1String("stem")).toString());
        e.explanation = withCrLf(o.value(QLatin1String("explanation")).toString());
        // stem2 may be absent, which leaves e.stem2 as constructed; if it is present, it must be
        // text.
        if (const QJsonValue stem2 = o.value(QLatin1String("stem2")); !stem2.isUndefined()) {
            if (!stem2.isString())
                return fail(where + QStringLiteral("stem2 is not text"));
            e.stem2 = withCrLf(stem2.toString());
        }
        if (const QJsonValue rated = o.value(QLatin1String("difficulty")); !rated.isUndefined()) {
            const int d = rated.toInt(0);
            if (!rated.isDouble() || d < 1 || d > 5 || d != rated.toDouble())
                return fail(where + QStringLiteral("the difficulty must be a whole number 1 to 5"));
            e.difficulty = d;
        }
        content.entries.push_back(std::move(e));
    }

    const QJsonObject passages = root.value(QLatin1String("passages")).toObject();
    // Keys are strings such as "12". Qt walks them in string order ("10" before "9"), but loadbank
    // places passages by number, so that order does not matter.
    for (auto it = passages.begin(); it != passages.end(); ++it) {
        bool ok = false;
        const int number = it.key().toInt(&ok);
        if (!ok || number < 0 || number > bounds::passages)
            return fail(QStringLiteral("passage \"%1\": not a passage number").arg(it.key()));
        QStringList paragraphs;
        // A paragraph that is not text becomes empty; a value that is not an array gives no
        // paragraphs and is refused below.
        for (const QJsonValue& p : it.value().toArray())
            paragraphs << withCrLf(p.toString());
        if (paragraphs.isEmpty())
            return fail(QStringLiteral("passage %1: no paragraphs").arg(number));
        content.passages.push_back({number, paragraphs.join(crlf)});
    }
    return content;
}

namespace {

// The resources are named by kind and number: ":/bank/gre-verbal/test1.json" (src/CMakeLists.txt).
QString bankPath(int testkind, int testnumber)
{
    return QStringLiteral(":/bank/%1/test%2.json").arg(sectionOption(testkind)).arg(testnumber);
}

// The bank held, parsed when its test is first asked for.
const std::shared_ptr<const BankContent>& heldBank(int testkind, int testnumber)
{
    // One bank is held at a time, and another test replaces it. Callers of bankContent share
    // ownership, so a bank they still hold stays alive after it is replaced.
    static std::shared_ptr<const BankContent> held;
    static int heldKind = -1, heldTest = 0;
    if (held && heldKind == testkind && heldTest == testnumber)
        return held;
    auto content = std::make_shared<BankContent>();
    const QResource resource(bankPath(testkind, testnumber));
    if (!validKind(testkind) || testnumber < 1 || !resource.isValid())
        content->error = QStringLiteral("the question bank of %1 is missing from the program")
                             .arg(validKind(testkind) ? testTitle(testkind, testnumber)
                                                      : QStringLiteral("test %1").arg(testnumber));
    else
        // Stored uncompressed (src/CMakeLists.txt), so this reads it where it lies in the
        // program: no copy, and no decompressor paged in for it.
        *content = parseBank(resource.uncompressedData());
    // A failed bank is held too, with its error, so asking for it again returns the same error
    // without another lookup.
    held = std::move(content);
    heldKind = testkind;
    heldTest = testnumber;
    return held;
}

// A folder of the program's resources, for the names in it. Looking a file up (QFile::exists,
// QResource) reads the first bytes of its data: a page of every bank, and the pages the kernel
// maps around it, held from before the first window on. The folder's list of names reads none.
class ResourceFolder : public QResource {
public:
    using QResource::QResource;
    using QResource::children;
};

}  // namespace

std::vector<CarriedTest> carriedTests()
{
    std::vector<CarriedTest> carried;
    for (const KindProfile& profile : kindProfiles()) {
        const int kind = profile.testkind;
        std::vector<int> numbers;
        for (const QString& name : ResourceFolder(QStringLiteral(":/bank/") + QLatin1String(profile.option)).children()) {
            // "testN.json"
            if (!name.startsWith(QLatin1String("test")) || !name.endsWith(QLatin1String(".json")))
                continue;
            bool number = false;
            // The number lies between "test" and ".json": for "test12.json" (11 characters),
            // mid(4, 2) gives "12". "test.json" leaves nothing, and toInt refuses it.
            const int n = QStringView(name).mid(4, name.size() - 9).toInt(&number);
            if (number && n >= 1)
                numbers.push_back(n);
        }
        // "test1.json" and "test01.json" both give 1, so duplicates are removed. Numbers come in
        // ascending order within each kind, and kinds come in kindProfiles order.
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        for (int n : numbers)
            carried.push_back({kind, n});
    }
    return carried;
}

bool carries(const std::vector<CarriedTest>& carried, int testkind, int testnumber)
{
    return std::find(carried.begin(), carried.end(), CarriedTest{testkind, testnumber}) != carried.end();
}

// This lists the resources on every call; a caller checking many tests can call carriedTests once
// and then use carries.
bool testCarried(int testkind, int testnumber)
{
    return carries(carriedTests(), testkind, testnumber);
}

std::shared_ptr<const BankContent> bankContent(int testkind, int testnumber)
{
    return heldBank(testkind, testnumber);
}

void loadbank(SharedRecord& m)
{
    // A bank with an error has no entries or passages, so this writes nothing into the record.
    loadbank(m, *heldBank(m.testkind, m.testnumber));
}

void loadbank(SharedRecord& m, const BankContent& content)
{
    // Only the indexes the bank lists are written, and others keep what the record held. parseBank
    // checked each index against bounds::bank.
    for (const BankEntry& e : content.entries) {
        assign(m.qtext[e.index], e.stem);
        assign(m.qtext2[e.index], e.stem2);
        assign(m.choicea[e.index], e.choices[0]);
        assign(m.choiceb[e.index], e.choices[1]);
        assign(m.choicec[e.index], e.choices[2]);
        assign(m.choiced[e.index], e.choices[3]);
        assign(m.choicee[e.index], e.choices[4]);
        m.rightans[e.index] = e.answer;
        assign(m.explain[e.index], e.explanation);
        m.difficulty[e.index] = e.difficulty;
    }
    // Passage numbers were checked against bounds::passages in parseBank.
    for (const BankPassage& p : content.passages)
        assign(m.passage[p.number], p.text);
}
