#pragma once
// Internal to the runtime: the numeric test shared by IsNumeric, CDbl and
// Format. Blanks around the text, an optional sign, digits with at most
// one decimal point, an optional exponent (E or D), or a &H / &O number.
#include <QString>

namespace rt {

bool parseNumericText(const QString& text, double& out);

}  // namespace rt
