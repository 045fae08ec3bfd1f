#pragma once
// Assessment kinds, option codes and status texts of assessment rows, and
// the routines that derive them from the reasons for assessment.
#include <QString>
#include <QStringList>

namespace mds {

// Status of an assessment (ActionRs).
namespace status {
inline const QString InUse = QStringLiteral("0");
inline const QString CompletedDE = QStringLiteral("1");
inline const QString New = QStringLiteral("2");
inline const QString Exported = QStringLiteral("3");
inline const QString Hidden = QStringLiteral("4");
inline const QString ExportReady = QStringLiteral("5");
inline const QString RAPsReview = QStringLiteral("6");
inline const QString Modified = QStringLiteral("7");
inline const QString Inactivated = QStringLiteral("8");
}  // namespace status

// Display text of a status code; empty for a code without one.
QString AssessmentStatusText(const QString& code);

// Option codes of an assessment row.
namespace option {
// mdsFacOp
inline const QString FacesheetFull = QStringLiteral("3");
inline const QString FacesheetAB5Only = QStringLiteral("5");
inline const QString FacesheetNone = QStringLiteral("0");
// mdsTandU
inline const QString TandU = QStringLiteral("*");
inline const QString TOnly = QStringLiteral("T");
inline const QString UOnly = QStringLiteral("U");
// mdsRAPs and mdsSectS
inline const QString Yes = QStringLiteral("*");
// mdsQtype
inline const QString QtypeStandard = QStringLiteral("STD");
inline const QString QtypeRug95 = QStringLiteral("RUG95");
inline const QString QtypeRug97 = QStringLiteral("RUG97");
inline const QString QtypeState = QStringLiteral("STATE");
inline const QString QtypeMpaf = QStringLiteral("MPAF");
}  // namespace option

// A reason for assessment with its dialog text.
struct ReasonText {
    QString code;
    QString text;
};
// Primary reasons (AA8a), in the dialog's order ("01" .. "10", then "00").
const QList<ReasonText>& PrimaryReasons();
// Secondary reasons (AA8b), "1" .. "8".
const QList<ReasonText>& SecondaryReasons();

// Kind of record from the two reasons: "A", "AM", "AO", "Y", "YM", "YO",
// "Q", "QM", "QO", "O", "OM", "OO", "D", "R", or empty. Never fails.
QString RecordTypeFromRFA(const QString& aa8a, const QString& aa8b);

// Assessment type (MDSATYPE) of a kind: "1" to "6"; empty for "X" (kept
// from the inactivated record) and for no kind.
QString AssessmentTypeFromKind(const QString& kind);

// Normalises the facesheet, T/U and RAPs options for the kind.
void SetRecordTypeDefaults(const QString& kind, QString& facOp, QString& tandU, QString& raps);

// Name of the form a quarterly ("Q") or other ("O") assessment uses:
// "Full", "MPAF", "MPAF + Options" or empty.
QString AssessmentFormText(const QString& screens, const QString& quickEntry, const QString& family);

// The grid cell target of DescribeAssessment (the assessment list): the
// current column and the text of the current cell.
class DescribeGrid {
public:
    virtual ~DescribeGrid() = default;
    virtual int col() const = 0;
    virtual void setCol(int col) = 0;
    virtual void setText(const QString& text) = 0;
};

// Appends the one-line description and " (Status=" with the status text
// to text. With write set, the description goes into the grid's current
// cell and the status text into the cell two columns to the right; grid
// failures (and a null grid) are passed over.
void DescribeAssessment(bool write, DescribeGrid* grid, QString& text, const QString& aa8a,
                        const QString& aa8b, const QString& raps, const QString& sectS,
                        const QString& tandU, const QString& status, const QString& qtype,
                        const QString& facOp, bool modification, bool inactivation,
                        const QString& screens, const QString& quickEntry);

// Date test of the attestation and previous-record windows: "M/D/YYYY"
// texts; a ten-character text needs a year of at least 100.
bool IsValidDate(const QString& text);

}  // namespace mds
