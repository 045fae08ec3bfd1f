// Test helper: opens a database and holds a lock on it until stdin closes
// or a line arrives. Modes: "write" (an open write transaction with one
// change), "exclusive" (the file opened exclusively).
#include "platform/jet/jet.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const std::string mode = argv[2];
    try {
        auto db = jet::OpenDatabase(path, mode == "exclusive");
        if (mode == "write") {
            db->BeginTrans();
            db->Execute("UPDATE people SET age = age + 100");
        }
        std::printf("locked\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        if (mode == "write") db->Rollback();
        db->Close();
    } catch (const rt::Error& e) {
        std::printf("error %ld\n", e.number());
        return 1;
    }
    return 0;
}
