// Values of customizable block properties as a person reads and types them: distances in drawing
// units (or with a unit when the drawing's unit is given), angles in degrees, states by name.
#pragma once

#include "database/FxDbBlkElementPropertyDescriptor.h"

#include <QString>

/// Formatting and parsing of one property's values. Numbers go through OdNumberText (no locale).
class McPropertyValue
{
public:
    /// The text of value for a property of unitsType (CFxDbCustBlockReferenceProperty::UnitsType):
    /// angles in degrees, reals in their shortest form without a needless ".0", points as "x,y,z",
    /// texts as they are; empty for a null value.
    static QString text(const OdResBuf* value, OdInt32 unitsType);
    /// A real of a property of unitsType in the unit a person reads: degrees (to nine decimals, so
    /// that 90 degrees reads 90 and not 89.99999999999999) for angles, as it is otherwise.
    static double shown(double value, OdInt32 unitsType);
    /// "distance", "angle", "state", "number", "integer", "point", "text" or "none".
    static QString kindName(const CFxDbBlkElementPropertyDescriptor& descriptor);
    /// What the property accepts, for messages and listings: "one of A, B, C", "from 5 to 20 in
    /// steps of 1", "at least 5", "any distance", ...
    static QString allowedText(const CFxDbBlkElementPropertyDescriptor& descriptor);

    /// The length of one unit named unit ("mm", "cm", "m", "km", "in", "ft", "yd", "mi") in
    /// millimetres; false for another name.
    static bool unitLength(const QString& unit, double& millimetres);

    /// Parses text typed for the property into a value of its type. Distances: a number, or with
    /// drawingUnit set (a name unitLength knows) a number followed by a unit ("1.2m", "48 in").
    /// Angles: degrees, or a number followed by "deg", "°" or "rad". States and other texts: one of
    /// the allowed values (case ignored; the value takes the listed spelling). A list of numbers
    /// takes only its values, a range only values inside it. False with error set ("'wide' is not
    /// a distance; Width takes from 5 to 20 in steps of 1").
    static bool parse(const CFxDbBlkElementPropertyDescriptor& descriptor, const QString& text,
                      const QString& drawingUnit, OdResBufPtr& value, QString& error);
    /// Whether value reads as text when formatted for the property (used to match --where).
    static bool matches(const OdResBuf* value, const CFxDbBlkElementPropertyDescriptor& descriptor, const QString& text,
                        const QString& drawingUnit);
};
