#include "shared/systemtag.h"

#include "platform/jet/jet.h"
#include "platform/runtime/strings.h"
#include "platform/win/win.h"
#include "shared/shareable.h"

#include <functional>

namespace mds {

namespace {

// Repeats a changed-row conflict often enough for any real contention,
// but never loops forever on an engine that keeps reporting it.
constexpr int kMaxConflictRepeats = 100;

const QString kTagColumn = QStringLiteral("Tag");

// Reads the tag of the first row of the statement, lets change() compute
// the new tag and writes it when it differs. A 3197 conflict reads the
// row again and repeats; any other error is thrown.
void editTag(jet::Database& db, const QString& sql, const std::function<QString(const QString&)>& change) {
    for (int attempt = 0;; ++attempt) {
        try {
            auto rs = db.OpenRecordset(sql, jet::RecordsetType::Dynaset);
            if (rs->Eof()) return;
            const QString tag = rs->Fields(kTagColumn).toText();
            const QString changed = change(tag);
            if (changed != tag) {
                rs->Edit();
                rs->SetField(kTagColumn, changed);
                rs->Update();
            }
            rs->Close();
            jet::Idle(jet::dbFreeLocks);
            return;
        } catch (const rt::Error& e) {
            if (e.number() != jet::err::WriteConflict || attempt >= kMaxConflictRepeats) throw;
        }
    }
}

QString withFlag(const QString& tag, const QString& flag, bool on) {
    if (on) return tag.contains(flag) ? tag : tag + flag;
    return tag.contains(flag) ? RemoveListItem(tag, flag, QStringLiteral(";")) : tag;
}

bool nonBlank(const rt::Variant& v) { return !rt::Trim(v.toText()).isEmpty(); }

// The Section S dictionary of the current facility's state, when the
// facility uses Section S and the file exists; "" otherwise.
QString sectionSDictionary(jet::Database& clinical, const QString& dataStorePath) {
    auto rs = clinical.OpenRecordset(QStringLiteral("select * from facility where curfacil=?"),
                                     jet::RecordsetType::Snapshot, {QStringLiteral("*")});
    if (rs->Eof()) return {};
    const QString state = rt::Trim(rs->Fields(QStringLiteral("fac_st")).toText());
    // The state names a file beside the data store, never another folder.
    if (state.isEmpty() || state.contains(u'/')) return {};
    const bool usesSectionS = nonBlank(rs->Fields(QStringLiteral("mdsSectSfull"))) ||
                              nonBlank(rs->Fields(QStringLiteral("mdsSectSquarter"))) ||
                              nonBlank(rs->Fields(QStringLiteral("mdsSectSdisch"))) ||
                              nonBlank(rs->Fields(QStringLiteral("mdsSectSreenter")));
    rs->Close();
    if (!usesSectionS) return {};
    const QString path = AddBackslash(dataStorePath) + QStringLiteral("S") + state + QStringLiteral("DICT.MDB");
    return FileExists(path) ? path : QString();
}

}  // namespace

void SetSystemFlag(jet::Database& dictionary, const QString& flag, bool on,
                   jet::Database* clinicalData, const QString& dataStorePath) {
    try {
        const auto change = [&](const QString& tag) { return withFlag(tag, flag, on); };
        editTag(dictionary, QStringLiteral("select * from system"), change);
        if (flag != u"CHECKONPICKONE;" || !clinicalData) return;

        const QString path = sectionSDictionary(*clinicalData, dataStorePath);
        if (path.isEmpty()) return;
        auto sectionS = jet::OpenDatabase(win::ResolvePath(path));
        try {
            editTag(*sectionS, QStringLiteral("select tag from system"), change);
        } catch (...) {
            sectionS->Close();
            throw;
        }
        sectionS->Close();
    } catch (...) {
        // The tag writers end silently.
    }
}

namespace {

void setValued(jet::Database& dictionary, const QString& keyword, const QString& value) {
    try {
        editTag(dictionary, QStringLiteral("select * from system"), [&](const QString& tag) {
            QString t = tag;
            if (!keyword.isEmpty() && t.contains(keyword)) t = RemoveListItem(t, keyword, QStringLiteral(";"));
            return t + keyword + value + u';';
        });
    } catch (...) {
        // The tag writers end silently.
    }
}

}  // namespace

void SetSystemNumber(jet::Database& dictionary, const QString& keyword, long number) {
    setValued(dictionary, keyword, QString::number(number));
}

void SetSystemValue(jet::Database& dictionary, const QString& keyword, const QString& value) {
    setValued(dictionary, keyword, rt::Trim(value));
}

}  // namespace mds
