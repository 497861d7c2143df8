// The text a drawing's text entity shows: its control codes ("%%d", "%%u", ...) turned into what
// they stand for, cut to a length that any picture can afford.
#pragma once

#include "base/OdString.h"

#include <QString>

/// Control codes of texts, with case ignored: "%%d" degree sign, "%%p" plus-minus sign, "%%c"
/// diameter sign, "%%%" a percent sign, "%%nnn" the character with that (decimal, three-digit)
/// code; the underline, overline and strike-through toggles "%%u", "%%o" and "%%k" are dropped.
/// Any other "%%" stays as it is.
class McTextCodes
{
public:
    /// Characters one text draws at most: a longer one is cut there (a line of that length is
    /// already far wider than any picture).
    static constexpr int kMaxDrawnCharacters = 10000;

    /// The shown text of message, at most kMaxDrawnCharacters long; cut tells whether it was cut.
    static QString shown(const OdString& message, bool& cut);
};
