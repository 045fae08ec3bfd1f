// The database layer against raw SQLite on the same work: 100,000 inserts in
// one transaction, 100,000 index seeks, a full scan. Each pair reads and
// writes the same schema and turns values into program values (QString,
// numbers) the same way; the ratios are printed at the end.
#include "platform/jet/jet.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Row count for every benchmark here and the modulus in nameOf. Because 7919 shares no factor with
// 100,000, each i from 0 to kRows-1 gets a distinct name.
constexpr int kRows = 100000;

// Multiplying by 7919 modulo kRows scatters the names so inserts do not arrive in index order. The
// result is zero-padded to six digits: i=1 gives "Resident 007919", and i=13 gives 102947 % 100000
// = "Resident 002947".
QString nameOf(int i) { return QStringLiteral("Resident %1").arg(i * 7919 % kRows, 6, 10, QLatin1Char('0')); }

struct Files {
    QTemporaryDir dir;
    QString path(const char* n) const { return dir.filePath(QString::fromLatin1(n)); }
};

// The function-local static creates the temporary folder once and keeps it until exit, so every
// run's files share one folder.
Files& files() {
    static Files f;
    return f;
}

// The same table the layer creates, for raw SQLite.
const char* kCreate =
    "CREATE TABLE t (\"id\" LONG, \"name\" TEXT(50) COLLATE NOCASE CHECK(length(\"name\") <= 50), \"value\" DOUBLE);"
    "CREATE INDEX \"t.byname\" ON \"t\" (\"name\");";

// Counts DONE and ROW as success as well as OK, because sqlite3_step returns those. Any other code
// prints the connection's message and aborts the whole benchmark.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

sqlite3* openRaw(const QString& p) {
    sqlite3* db = nullptr;
    // One thread per connection, as the layer opens its files.
    check(sqlite3_open_v2(p.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                          nullptr),
          db);
    // The caller owns the handle and must close it with sqlite3_close.
    return db;
}

void rawInsert(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    // BEGIN IMMEDIATE takes the write lock up front, and all rows commit once at the end, as the
    // layer does between BeginTrans and CommitTrans.
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    check(sqlite3_prepare_v2(db, "INSERT INTO t (id, name, value) VALUES (?, ?, ?)", -1, &st, nullptr), db);
    for (int i = 0; i < kRows; ++i) {
        const QByteArray n = nameOf(i).toUtf8();
        sqlite3_bind_int64(st, 1, i);
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because n is destroyed at
        // the end of each loop pass.
        sqlite3_bind_text(st, 2, n.constData(), n.size(), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 3, i * 0.5);
        check(sqlite3_step(st), db);
        // Resetting lets one prepared statement run again for each row; the next pass overwrites
        // all three bindings.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

void layerInsert(jet::Database& db) {
    db.BeginTrans();
    for (int i = 0; i < kRows; ++i)
        db.Execute(QStringLiteral("INSERT INTO t (id, name, value) VALUES (?, ?, ?)"), {i, nameOf(i), i * 0.5});
    db.CommitTrans();
}

void BM_Insert_Raw(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        // Opening the file and creating the table are kept out of the timing, so only the insert
        // loop is measured.
        state.PauseTiming();
        // Each iteration gets a fresh numbered file (raw_insert0, raw_insert1, ...) so it always
        // inserts into an empty table.
        const QString p = files().path("raw_insert") + QString::number(n++);
        sqlite3* db = openRaw(p);
        check(sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr), db);
        state.ResumeTiming();
        rawInsert(db);
        state.PauseTiming();
        sqlite3_close(db);
        // Removing the file stops the folder from collecting one full file per iteration.
        QFile::remove(p);
        state.ResumeTiming();
    }
}

void BM_Insert_Layer(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString p = files().path("layer_insert") + QString::number(n++);
        auto db = jet::CreateDatabase(p);
        // Same columns and byname index as kCreate, so both insert runs write the same schema.
        db->CreateTable("t", {{"id", jet::FieldType::Long}, {"name", jet::FieldType::Text, 50},
                              {"value", jet::FieldType::Double}},
                        {{"byname", {"name"}}});
        state.ResumeTiming();
        layerInsert(*db);
        state.PauseTiming();
        db->Close();
        QFile::remove(p);
        state.ResumeTiming();
    }
}

// One filled file shared by the seek and scan runs.
const QString& filled() {
    // Filled once on the first call and then reused. Every caller calls filled() before its timed
    // loop, so the fill cost is never measured.
    static const QString p = [] {
        const QString path = files().path("FILLED.MDB");
        auto db = jet::CreateDatabase(path);
        db->CreateTable("t", {{"id", jet::FieldType::Long}, {"name", jet::FieldType::Text, 50},
                              {"value", jet::FieldType::Double}},
                        {{"byname", {"name"}}});
        layerInsert(*db);
        return path;
    }();
    return p;
}

void BM_Seek_Raw(benchmark::State& state) {
    sqlite3* db = openRaw(filled());
    sqlite3_stmt* st = nullptr;
    // ORDER BY name, rowid with LIMIT 1 yields the first match in index order. Selecting rowid
    // first shifts the columns: id is 1, name is 2 and value is 3.
    check(sqlite3_prepare_v2(db, "SELECT rowid, * FROM \"t\" WHERE \"name\" = ? ORDER BY \"name\", rowid LIMIT 1", -1,
                             &st, nullptr),
          db);
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRows; ++i) {
            const QByteArray key = nameOf(i).toUtf8();
            sqlite3_bind_text(st, 1, key.constData(), key.size(), SQLITE_TRANSIENT);
            // Every generated key exists in the filled file; a miss would simply add nothing to
            // the sum.
            if (sqlite3_step(st) == SQLITE_ROW) {
                const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                                       sqlite3_column_bytes(st, 2));
                // Summing every column forces each read and the QString conversion to happen;
                // DoNotOptimize below keeps the sum alive.
                sum += static_cast<double>(sqlite3_column_int64(st, 1)) + sqlite3_column_double(st, 3) + name.size();
            }
            sqlite3_reset(st);
        }
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void BM_Seek_Layer(benchmark::State& state) {
    auto db = jet::OpenDatabase(filled());
    auto rs = db->OpenRecordset("t", jet::RecordsetType::Table);
    // Seek works through the chosen index, which is set once outside the timed loop.
    rs->setIndex("byname");
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRows; ++i) {
            rs->Seek("=", nameOf(i));
            // Fields are read by position: 0 is id, 1 is name and 2 is value, the same order as
            // the raw scan's SELECT *.
            if (!rs->NoMatch())
                sum += static_cast<double>(rs->Fields(0).toLong()) + rs->Fields(2).toDouble() +
                       rs->Fields(1).toString().size();
        }
    }
    benchmark::DoNotOptimize(sum);
}

void BM_Scan_Raw(benchmark::State& state) {
    sqlite3* db = openRaw(filled());
    sqlite3_stmt* st = nullptr;
    // Without rowid in the select list, column 0 is id, 1 is name and 2 is value.
    check(sqlite3_prepare_v2(db, "SELECT * FROM \"t\"", -1, &st, nullptr), db);
    double sum = 0;
    for (auto _ : state) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                                   sqlite3_column_bytes(st, 1));
            sum += static_cast<double>(sqlite3_column_int64(st, 0)) + sqlite3_column_double(st, 2) + name.size();
        }
        // Resetting rewinds the statement so the next iteration scans every row again.
        sqlite3_reset(st);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void scanLayer(benchmark::State& state, jet::RecordsetType type) {
    auto db = jet::OpenDatabase(filled());
    double sum = 0;
    for (auto _ : state) {
        // The recordset is reopened on each iteration so every pass starts at the first row; the
        // cost of opening it is timed.
        auto rs = db->OpenRecordset("SELECT * FROM t", type);
        for (; !rs->Eof(); rs->MoveNext())
            sum += static_cast<double>(rs->Fields(0).toLong()) + rs->Fields(2).toDouble() +
                   rs->Fields(1).toString().size();
    }
    benchmark::DoNotOptimize(sum);
}

// A one-pass scan reads forward-only; a snapshot keeps every row in memory
// (shown for reference, not held to the goal).
void BM_Scan_Layer(benchmark::State& state) { scanLayer(state, jet::RecordsetType::ForwardOnly); }
void BM_ScanSnapshot_Layer(benchmark::State& state) { scanLayer(state, jet::RecordsetType::Snapshot); }

BENCHMARK(BM_Insert_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Seek_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Seek_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanSnapshot_Layer)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Stores only runs that have iterations, keyed by benchmark name so main can pair the _Raw and
    // _Layer runs. A later run with the same name overwrites the earlier one. The adjusted time is
    // per iteration, in milliseconds here.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.iterations > 0) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        // Passing the runs on keeps the usual console table.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nlayer / raw SQLite (goal: at most 1.5)\n");
    // Builds names such as BM_Seek_Raw and BM_Seek_Layer. A pair that did not run, for example
    // because a filter left it out, is skipped, as is a raw time of zero, which would divide by
    // zero. A layer time of 30 ms against a raw time of 20 ms prints 1.50x.
    for (const char* work : {"Insert", "Seek", "Scan"}) {
        const auto raw = reporter.times.find(std::string("BM_") + work + "_Raw");
        const auto layer = reporter.times.find(std::string("BM_") + work + "_Layer");
        if (raw == reporter.times.end() || layer == reporter.times.end() || raw->second <= 0) continue;
        std::printf("  %-7s %.2fx\n", work, layer->second / raw->second);
    }
    // The snapshot scan is compared against the same raw scan as the forward-only scan.
    const auto snap = reporter.times.find("BM_ScanSnapshot_Layer");
    const auto raw = reporter.times.find("BM_Scan_Raw");
    if (snap != reporter.times.end() && raw != reporter.times.end() && raw->second > 0)
        std::printf("  (scan into a snapshot: %.2fx)\n", snap->second / raw->second);
    benchmark::Shutdown();
    return 0;
}
