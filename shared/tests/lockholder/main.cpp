// Holds a write lock on a database for a while, as another user's program
// would: opens the file, changes a row inside a transaction, says LOCKED,
// waits, then commits.
#include "platform/jet/jet.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    try {
        auto db = jet::OpenDatabase(QString::fromLocal8Bit(argv[1]));
        db->BeginTrans();
        db->Execute("update counter set v = v + 10 where id = 1");
        std::printf("LOCKED\n");
        std::fflush(stdout);
        QThread::msleep(static_cast<unsigned long>(QString::fromLocal8Bit(argv[2]).toULong()));
        db->CommitTrans();
        db->Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
