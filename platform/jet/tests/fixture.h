#pragma once
// A temporary folder with one fresh database for each test.
#include "platform/jet/jet.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace jettest {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = jet::CreateDatabase(path("MDS.MDB"));
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Runs f and returns the engine error number it threw (0 for none).
    template <typename F>
    static long errorOf(F&& f) {
        try {
            f();
        } catch (const rt::Error& e) {
            return e.number();
        }
        return 0;
    }

    // people(id Counter, name Text(20), age Long, flag Boolean, born DateTime,
    // note Memo), unique index "id_name" on name.
    void makePeople() {
        using jet::FieldType;
        db->CreateTable("people",
                        {{"id", FieldType::Counter},
                         {"name", FieldType::Text, 20},
                         {"age", FieldType::Long},
                         {"flag", FieldType::Boolean},
                         {"born", FieldType::DateTime},
                         {"note", FieldType::Memo}},
                        {{"byname", {"name"}, false, true}});
        for (auto [n, a] : {std::pair{"Smith", 40}, {"adams", 30}, {"Baker", 50}})
            db->Execute("INSERT INTO people (name, age, flag) VALUES (?, ?, ?)", {n, a, a > 35});
    }

    QTemporaryDir dir;
    std::shared_ptr<jet::Database> db;
};

}  // namespace jettest
