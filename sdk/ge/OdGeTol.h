// Tolerances for comparing points and vectors.
#pragma once

/// A pair of tolerances: equalPoint() for distances between points, equalVector() for differences
/// of vectors (and for zero-length and direction tests).
class OdGeTol
{
public:
    /// Both tolerances set to t.
    constexpr explicit OdGeTol(double t = 1e-10) : m_equalPoint(t), m_equalVector(t) {}
    constexpr OdGeTol(double equalPoint, double equalVector)
        : m_equalPoint(equalPoint), m_equalVector(equalVector)
    {
    }

    /// Largest distance at which two points are equal.
    constexpr double equalPoint() const { return m_equalPoint; }
    /// Largest length of the difference of two equal vectors.
    constexpr double equalVector() const { return m_equalVector; }

    void setEqualPoint(double t) { m_equalPoint = t; }
    void setEqualVector(double t) { m_equalVector = t; }

private:
    double m_equalPoint;
    double m_equalVector;
};
