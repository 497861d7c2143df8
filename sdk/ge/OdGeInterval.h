// Parameter intervals of curves and value ranges, possibly unbounded on either side.
#pragma once

/// A closed interval of reals with its own tolerance (1e-12 unless given). A side without a bound
/// extends to infinity; a default-constructed interval is unbounded on both sides.
class OdGeInterval
{
public:
    static constexpr double kDefaultTolerance = 1e-12;

    /// Unbounded on both sides.
    explicit OdGeInterval(double tol = kDefaultTolerance);
    /// [lower, upper]; the bounds are swapped when given in the wrong order.
    OdGeInterval(double lower, double upper, double tol = kDefaultTolerance);
    /// Bounded on one side only: [bound, +inf) when boundedBelow, else (-inf, bound].
    OdGeInterval(bool boundedBelow, double bound, double tol = kDefaultTolerance);

    double lowerBound() const { return m_lower; }
    double upperBound() const { return m_upper; }
    double tolerance() const { return m_tol; }
    /// The bounds; meaningful only on the bounded sides.
    void getBounds(double& lower, double& upper) const;

    bool isBoundedBelow() const { return m_boundedBelow; }
    bool isBoundedAbove() const { return m_boundedAbove; }
    bool isBounded() const { return m_boundedBelow && m_boundedAbove; }
    bool isUnBounded() const { return !m_boundedBelow || !m_boundedAbove; }
    /// Bounded with a length within the tolerance.
    bool isSingleton() const;
    /// upper - lower; -1 when unbounded.
    double length() const;

    /// [lower, upper], both sides bounded (bounds swapped when in the wrong order).
    OdGeInterval& set(double lower, double upper);
    /// One side bounded, see the constructor.
    OdGeInterval& set(bool boundedBelow, double bound);
    /// Unbounded on both sides.
    OdGeInterval& set();
    OdGeInterval& setLower(double lower);
    OdGeInterval& setUpper(double upper);
    OdGeInterval& setTolerance(double tol);

    /// True when value lies in the interval, extended by the tolerance on the bounded sides.
    bool contains(double value) const;
    /// Same bounds and boundedness, the bounds within the tolerance.
    bool isEqualTo(const OdGeInterval& other) const;
    bool operator==(const OdGeInterval& other) const { return isEqualTo(other); }
    bool operator!=(const OdGeInterval& other) const { return !isEqualTo(other); }

private:
    double m_tol;
    double m_lower = 0.0;
    double m_upper = 0.0;
    bool m_boundedBelow = false;
    bool m_boundedAbove = false;
};
