#pragma once
// Complete, valid assessment records over the shipped record layout: an
// admission and a quarterly review of one resident, and the header and
// trailer of a submission file. The check dates assume today is 02/01/2004.
#include "recordaudit/clsheadertrailer.h"
#include "recordaudit/clsmdsvar.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <string>

namespace sample {

// Findings as one text, one per line, for readable test failures.
inline std::string Lines(const QStringList& list) { return list.join('\n').toStdString(); }

enum class Kind { Admission, Quarterly };

inline bool inactiveCode(const QString& status) {
    return status == "S" || status == "B" || status == "I";
}

// The answer a clinician would give where nothing in particular is known:
// "0" (no problem) where the item allows it, else its first code; zeros for
// counts; the box "none of the above" for check lists.
inline QString DefaultAnswer(const clsMDSVar& v) {
    const QString type = v.fld_type.trimmed();
    const QString range = v.range.toUpper();
    if (type == "CHECKLIST") return v.checklistcnt == 1 ? "1" : "0";
    if (range.contains("NUMERIC")) return QString(v.length, QChar('0'));
    if (type == "DATE" || range.contains("TEXT") || range.contains("VALID")) return QString();
    const QStringList codes = v.range.split(',');
    if (codes.contains("0")) return "0";
    for (const QString& c : codes)
        if (!c.isEmpty() && c != "-" && c.toUpper() != "SP") return c;
    return QString();
}

// Item values of the record by location; items absent stay blank.
inline QMap<QString, QString> Values(const MDSVarCollection& items, Kind kind) {
    const bool admission = kind == Kind::Admission;
    QMap<QString, QString> fixed = {
        {"REC_ID", "B0"},          {"REC_TYPE", admission ? "A" : "Q"},
        {"SFTW_ID", "123456789"},  {"SFT_VER", "110"},
        {"FAC_ID", "FAC0001"},     {"RES_ID", "R0000001"},
        {"AA1A", "MARY"},          {"AA1B", "J"},
        {"AA1C", "OBRIEN"},        {"AA2", "2"},
        {"AA3", "19250314"},       {"AA5A", "213456789"},
        {"AA5B", "123456789A"},    {"AA6A", "123456"},
        {"AA6B", "A12345"},        {"AA8A", admission ? "01" : "05"},
        {"AB1", "20040110"},       {"AB4", "12345"},
        {"AB11", "20040110"},      {"A3A", admission ? "20040112" : "20040120"},
        {"I3A", " 250.00"},        {"R2B", admission ? "20040120" : "20040125"},
        {"VB2", "20040122"},       {"VB4", "20040125"},
        {"AC1Y", "0"},             {"AB6", "TEACHER"},
    };
    // Left blank: the record kind leaves these out, or the answers before
    // them close them (no prior record, no skin or pain follow-up, no T/U).
    QSet<QString> blank = {"AA8B", "AA1D", "AA7", "AB8B", "A4A", "A6", "S",
                           "P_REC_DT", "ASMT_LCK", "CARE_LCK", "FAC_DOC_CD"};
    auto blankRange = [&](const QString& from, const QString& to) {
        for (int i = items.Item(from)->ExportOrder; i <= items.Item(to)->ExportOrder; ++i)
            blank.insert(items.Item(i)->location);
    };
    blankRange("AT1", "CNT_FILLER");
    blank.remove("SUB_REQ");
    blankRange("PRIOR_AA1A", "PRIOR_A3B");
    blankRange("J2B", "J3J");
    blankRange("K6A", "K6B");
    blankRange("T1AA", "U18NDC");
    blankRange("VA19A", "VA40B");
    if (!admission) {
        blankRange("AB1", "AC1Y");
        blankRange("VA01A", "VB4");
    }

    QMap<QString, QString> values;
    for (const auto& v : items) {
        if (v->location == "DATA_END") {
            values.insert(v->location, "%");
            continue;
        }
        if (v->location == "CRG_RTN" || v->location == "LN_FD") continue;
        const QString& status = admission ? v->status_a : v->status_q;
        if (inactiveCode(status) || blank.contains(v->location)) continue;
        const QString value = fixed.contains(v->location) ? fixed.value(v->location)
                                                          : DefaultAnswer(*v);
        if (!value.isEmpty()) values.insert(v->location, value);
    }
    return values;
}

// The record text (without its line end) with each value placed in its item.
inline QString Place(const MDSVarCollection& items, const QMap<QString, QString>& values,
                     int width = 1812) {
    QString rec(width, QChar(' '));
    for (auto it = values.begin(); it != values.end(); ++it) {
        const auto& v = items.Item(it.key());
        rec.replace(v->StartPos - 1, qMin<int>(it.value().size(), v->length),
                    it.value().left(v->length));
    }
    return rec;
}

inline QString Record(const MDSVarCollection& items, Kind kind,
                      const QMap<QString, QString>& changes = {}) {
    QMap<QString, QString> values = Values(items, kind);
    for (auto it = changes.begin(); it != changes.end(); ++it) values[it.key()] = it.value();
    return Place(items, values);
}

inline QString HeaderOrTrailer(const HeaderTrailerCollection& items,
                               const QMap<QString, QString>& values) {
    QString rec(1812, QChar(' '));
    for (auto it = values.begin(); it != values.end(); ++it) {
        const auto& v = items.Item(it.key());
        rec.replace(v->start_pos - 1, it.value().size(), it.value());
    }
    return rec;
}

inline QString Header(const HeaderTrailerCollection& items) {
    return HeaderOrTrailer(
        items, {{"REC_ID", "A0"},           {"FED_ID", "123456"},
                {"FAC_ID", "FAC0001"},      {"FAC_NAME", "MAPLE GROVE CARE CENTER"},
                {"FAC_ADDR_1", "12 ELM ST"}, {"FAC_CITY", "SPRINGFIELD"},
                {"FAC_ST", "IL"},           {"FAC_ZIP", "62701"},
                {"FAC_CNTCT", "ANN LEE"},   {"FAC_PHONE", "2175550100"},
                {"AGT_NAME", "MAPLE GROVE"}, {"AGT_ADDR_1", "12 ELM ST"},
                {"AGT_CITY", "SPRINGFIELD"}, {"AGT_ST", "IL"},
                {"AGT_ZIP", "62701"},       {"AGT_CNTCT", "ANN LEE"},
                {"AGT_PHONE", "2175550100"}, {"SFW_ID", "123456789"},
                {"SFW_NAME", "CARE SOFT"},  {"SFW_ADDR_1", "1 MAIN ST"},
                {"SFW_CITY", "CHICAGO"},    {"SFW_ST", "IL"},
                {"SFW_ZIP", "60601"},       {"SFW_CNTCT", "BOB RAY"},
                {"SFW_PHONE", "3125550100"}, {"FILE_DT", "20040201"},
                {"TEST_SW", "1"},           {"DATA_END", "%"}});
}

inline QString Trailer(const HeaderTrailerCollection& items, int count) {
    const int width = items.Item("TOT_REC")->mdslen;
    return HeaderOrTrailer(items, {{"REC_ID", "Z0"},
                                   {"TOT_REC", QString::number(count).rightJustified(width, '0')},
                                   {"DATA_END", "%"}});
}

}  // namespace sample
