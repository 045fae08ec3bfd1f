// The whole-file check of a submission file of 10,000 assessment records,
// against merely reading the file and cutting each line into its items.
// The dictionary comes from MDS_BIN_DIR (or the build's program folder).
#include "platform/runtime/clock.h"
#include "recordaudit/basmdsload.h"
#include "recordaudit/easyvalidate.h"
#include "recordaudit/mdsvalidate.h"
#include "recordaudit/tests/samplerecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// Also passed to the trailer as kRecords + 2, which is 10,002.
constexpr int kRecords = 10000;

QString binDir() {
    const QString env = qEnvironmentVariable("MDS_BIN_DIR");
    // An unset or empty variable falls back to the build-time default folder.
    return env.isEmpty() ? QStringLiteral(MDS_DEFAULT_BIN_DIR) : env;
}

struct Workload {
    QTemporaryDir dir;
    QString input;
    QString report;
    std::shared_ptr<MDSVarCollection> items;
};

Workload& workload() {
    // Built once, on the first call from main, so loading the dictionary and writing the file
    // happen before any timing.
    static Workload w = [] {
        Workload w;
        MDSValidate v;
        v.LoadCollections(QDir(binDir()).filePath("MDSDICT.MDB"), QString(), binDir());
        w.items = v.MDSVars();
        w.input = w.dir.filePath("submission.txt");
        w.report = w.dir.filePath("report.txt");
        const QStringList names = {"OBRIEN", "SMITH", "GARCIA", "NGUYEN", "JOHNSON"};
        QFile out(w.input);
        // If the file cannot be created, the items are still returned but no input is written.
        if (!out.open(QIODevice::WriteOnly)) return w;
        out.write((sample::Header(*v.HeaderVars()) + "\r\n").toLatin1());
        for (int i = 0; i < kRecords; ++i) {
            // Even values of i give admission records and odd values give quarterly records.
            const sample::Kind kind = i % 2 ? sample::Kind::Quarterly : sample::Kind::Admission;
            const QString rec = sample::Record(*w.items, kind,
                                               {{"AA1C", names.at(i % names.size())},
                                                {"RES_ID", QStringLiteral("R%1").arg(i, 7, 10, QChar('0'))}});
            out.write((rec + "\r\n").toLatin1());
        }
        out.write((sample::Trailer(*v.TrailerVars(), kRecords + 2) + "\r\n").toLatin1());
        return w;
    }();
    return w;
}

void checkFile() {
    Workload& w = workload();
    EasyValidate().Error_Check_MDS_File(w.input, w.report, true, binDir(), false);
}

void readAndSplit() {
    Workload& w = workload();
    QFile in(w.input);
    if (!in.open(QIODevice::ReadOnly)) return;
    const QByteArray data = in.readAll();
    // Splits on LF and chops a trailing CR, undoing the CRLF endings written above. The empty
    // piece after the final LF is also passed to SplitRecordIntoItems.
    for (const QByteArray& raw : data.split('\n')) {
        QString line = QString::fromLatin1(raw);
        if (line.endsWith('\r')) line.chop(1);
        SplitRecordIntoItems(line, *w.items);
    }
}

void BM_CheckFile(benchmark::State& state) {
    for (auto _ : state) checkFile();
    // kIsRate divides the total records over all iterations by the elapsed time, giving records
    // per second.
    state.counters["records_per_s"] =
        benchmark::Counter(double(kRecords) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReadAndSplit(benchmark::State& state) {
    for (auto _ : state) readAndSplit();
    state.counters["records_per_s"] =
        benchmark::Counter(double(kRecords) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadAndSplit)->Unit(benchmark::kMillisecond)->MinTime(1.0);

template <typename F>
double seconds(F&& f, int runs) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) f();
    // Returns the mean wall time of one run, in seconds.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The sample records' dates are checked as of this day.
    rt::ClockGuard clock(
        std::make_shared<rt::FixedClock>(QDateTime(QDate(2004, 2, 1), QTime(9, 0))));
    // This first call builds the workload; a missing dictionary leaves no items, and the program
    // exits with status 1.
    if (!workload().items || workload().items->Count() == 0) {
        std::fprintf(stderr, "no dictionary in %s\n", qPrintable(binDir()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Each task is timed again outside the framework, three runs each, for the summary line. If
    // the check takes 0.5 s and the split takes 0.05 s, the line prints 20000 and 200000 records/s
    // and a ratio of 10.0.
    const double check = seconds(checkFile, 3);
    const double split = seconds(readAndSplit, 3);
    std::printf("whole-file check: %.0f records/s; reading and splitting: %.0f records/s; "
                "check/split time ratio: %.1f\n",
                kRecords / check, kRecords / split, check / split);
    return 0;
}
